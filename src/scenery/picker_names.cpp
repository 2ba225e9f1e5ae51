// The picker's name table.
#include "scenery/picker_names.h"

#include <cstring>
#include <new>

#include "services/core/far_strings.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

// Word 0 of the table is unused: slot 1 starts at byte 2.
constexpr long kSlotBase = 2;
// Room for 500 slots at first; the table doubles whenever a name would not fit, since
// FarSetString writes wherever it is told.
constexpr std::size_t kFirstTableBytes = 3001 * 2;

}  // namespace

void SceneryNameTable::MakeRoomForSlot(long slot) {
  const auto needed = static_cast<std::size_t>(kSlotBase + slot * kSlotLength);
  if (size_ >= needed) return;
  std::size_t size = size_ == 0 ? kFirstTableBytes : size_;
  while (size < needed) size *= 2;
  // Only written slots are ever read, so the new room is left as it comes.
  void* grown = std::realloc(table_.get(), size);
  if (grown == nullptr) throw std::bad_alloc();
  table_.release();
  table_.reset(static_cast<unsigned char*>(grown));
  if (size_ == 0) std::memset(table_.get(), ' ', kSlotBase);
  size_ = size;
}

void SceneryNameTable::Collect(const std::string& pattern, const int& directory_filter) {
  table_.reset();
  size_ = 0;
  MakeRoomForSlot(1);
  count_ = 0;
  int error = 0;
  FindFirst(pattern, 0, error);
  while (error == 0) {
    std::string name(kSlotLength, ' ');
    int length = 0;
    int directory_bit = 0;
    FoundName(name, length);
    FoundDirectoryBit(directory_bit);
    if (directory_bit == directory_filter && name.substr(0, length) != ".") {
      ++count_;
      MakeRoomForSlot(count_);
      FarSetString(FarBlock(table_.get(), size_), kSlotBase, count_, name);
    }
    FindNext(error);
  }
  SortFarRecords(FarBlock(table_.get(), size_), kSlotBase, kSlotLength, 1, kSlotLength, count_);
}

std::string SceneryNameTable::Slot(const long& slot) const {
  std::string name(kSlotLength, ' ');
  FarGetString(FarBlock(table_.get(), size_), kSlotBase, slot, name);
  return name;
}

std::string SceneryNameTable::Name(const long& slot) const {
  std::string name = Slot(slot);
  int length = 0;
  TrimString(name, 2, length);
  name.resize(static_cast<std::size_t>(length));
  return name;
}

}  // namespace keldar
