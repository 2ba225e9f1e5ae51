// The picker's list rows: one blank, a 12-character name and one blank per row, the
// highlighted row in its own attribute, then the details of the highlighted scenery.
#pragma once

#include "scenery/picker_state.h"

namespace keldar {

// Draws every list row; with a mouse the pointer is put on the highlighted row.
void DrawPickerList(PickerState& state);

}  // namespace keldar
