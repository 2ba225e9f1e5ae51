// The picker's name table.
#include "scenery/picker_names.h"

#include "services/core/far_strings.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

// Word 0 of the table is unused: slot 1 starts at byte 2.
constexpr long kSlotBase = 2;
// Room for 500 slots at first; the table doubles whenever a name would not fit, since
// FarSetString writes wherever it is told.
constexpr std::size_t kFirstTableBytes = 3001 * 2;
constexpr int kDirectoryBit = 16;

}  // namespace

void SceneryNameTable::MakeRoomForSlot(long slot) {
  const auto needed = static_cast<std::size_t>(kSlotBase + slot * kSlotLength);
  std::size_t size = table_.size();
  if (size >= needed) return;
  if (size == 0) size = kFirstTableBytes;
  while (size < needed) size *= 2;
  table_.resize(size, 32);
}

void SceneryNameTable::Collect(const std::string& pattern, const int& directory_filter) {
  table_.clear();
  MakeRoomForSlot(1);
  count_ = 0;
  int error = 0;
  FindFirst(pattern, 0, error);
  while (error == 0) {
    std::string name(kSlotLength, ' ');
    int length = 0;
    int attribute = 0;
    FoundName(name, length);
    FoundAttr(attribute);
    if ((attribute & kDirectoryBit) == directory_filter && name.substr(0, length) != ".") {
      ++count_;
      MakeRoomForSlot(count_);
      FarSetString(FarBlock(table_), kSlotBase, count_, name);
    }
    FindNext(error);
  }
  SortFarRecords(FarBlock(table_), kSlotBase, kSlotLength, 1, kSlotLength, count_);
}

std::string SceneryNameTable::Slot(const long& slot) const {
  std::string name(kSlotLength, ' ');
  FarGetString(FarBlock(table_), kSlotBase, slot, name);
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
