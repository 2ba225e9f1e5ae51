// The picker's name table.
#include "scenery/picker_names.h"

#include "services/dos_files.h"
#include "services/far_strings.h"

namespace keldar {

namespace {

// Room for 500 slots at first; the table doubles whenever a name would not fit, since
// FarSetString writes wherever it is told.
constexpr std::size_t kFirstTableBytes = 3001 * 2;

void MakeRoomForSlot(PickerState& state, const long& slot) {
  const auto needed = static_cast<std::size_t>(kSlotBase + slot * kSlotLength);
  std::size_t size = state.table.size();
  if (size >= needed) return;
  if (size == 0) size = kFirstTableBytes;
  while (size < needed) size *= 2;
  state.table.resize(size, 32);
}

}  // namespace

void CollectSceneryNames(const std::string& pattern, const int& directory_filter,
                         PickerState& state) {
  state.table.clear();
  MakeRoomForSlot(state, 1);
  state.count = 0;
  int error = 0;
  FindFirst(pattern, 0, error);
  while (error == 0) {
    std::string name(kSlotLength, ' ');
    int length = 0;
    int attribute = 0;
    FoundName(name, length);
    FoundAttr(attribute);
    if ((attribute & 16) == directory_filter && name.substr(0, length) != ".") {
      ++state.count;
      MakeRoomForSlot(state, state.count);
      FarSetString(FarBlock(state.table), kSlotBase, state.count, name);
    }
    FindNext(error);
  }
  SortFarRecords(FarBlock(state.table), kSlotBase, kSlotLength, 1, kSlotLength, state.count);
}

void SlotName(PickerState& state, const long& slot, std::string& name) {
  name.assign(kSlotLength, ' ');
  FarGetString(FarBlock(state.table), kSlotBase, slot, name);
}

void TrimmedSlotName(PickerState& state, const long& slot, std::string& name) {
  SlotName(state, slot, name);
  int length = 0;
  TrimString(name, 2, length);
  name.resize(static_cast<std::size_t>(length));
}

}  // namespace keldar
