// The picker's name table: the directory search into 12-byte slots, their sort, and
// reading a slot back.
#pragma once

#include <string>

#include "scenery/picker_state.h"

namespace keldar {

// Fills the table with every matching name whose directory bit equals the filter, sorted.
void CollectSceneryNames(const std::string& pattern, const int& directory_filter,
                         PickerState& state);
// The 12 characters of slot (from 1), blank-padded.
void SlotName(PickerState& state, const long& slot, std::string& name);
// The name of slot without its trailing blanks.
void TrimmedSlotName(PickerState& state, const long& slot, std::string& name);

}  // namespace keldar
