// The picker's moves through its list: what each command does to the first name shown
// (T) and the highlighted row (H).
#pragma once

#include "scenery/picker_input.h"
#include "scenery/picker_state.h"

namespace keldar {

// Applies a moving command; redraw tells whether the list must be drawn again (Up and
// Down only when they changed something, the page and end moves always).
void MovePickerHighlight(PickerState& state, const PickerCommand& command, bool& redraw);

}  // namespace keldar
