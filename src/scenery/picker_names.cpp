// The picker's name table.
#include "scenery/picker_names.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "services/core/far_strings.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

// Word 0 of the table is unused: slot 1 starts at byte 2.
constexpr long kSlotBase = 2;
constexpr int kDirectoryBit = 16;
// Room for 500 slots at first; the table doubles whenever the next name would not fit.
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

SceneryNameTable SceneryNameTable::Collect(DosFiles& dos, std::string_view pattern,
                                           int directory_filter, std::string_view also_known) {
  SceneryNameTable table;
  table.MakeRoomForSlot(1);
  std::vector<std::string> patterns{std::string(pattern)};
  if (!also_known.empty()) patterns.emplace_back(also_known);
  dos.SearchPatterns(patterns, 0, false, [&](const FoundFile& found) {
    if (found.pattern != 0 || (found.attribute & kDirectoryBit) != directory_filter ||
        found.name == ".") {
      return;
    }
    ++table.count_;
    table.MakeRoomForSlot(table.count_);
    unsigned char* slot = table.table_.get() + kSlotBase + (table.count_ - 1) * kSlotLength;
    const std::size_t length = std::min<std::size_t>(found.name.size(), kSlotLength);
    std::memcpy(slot, found.name.data(), length);
    std::memset(slot + length, ' ', kSlotLength - length);
  });
  SortFarRecords(FarBlock(table.table_.get(), table.size_), kSlotBase, kSlotLength, 1, kSlotLength,
                 table.count_);
  return table;
}

std::string SceneryNameTable::Slot(long slot) const {
  return FarGetString(ConstFarBlock(table_.get(), size_), kSlotBase, slot, kSlotLength);
}

std::string SceneryNameTable::Name(long slot) const {
  const Trimmed name = TrimString(Slot(slot), 2);
  return name.text.substr(0, static_cast<std::size_t>(name.length));
}

}  // namespace keldar
