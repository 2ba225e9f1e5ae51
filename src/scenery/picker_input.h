// One picker command from the keyboard, the mouse buttons and the pointer's row.
#pragma once

#include "scenery/picker_state.h"

namespace keldar {

enum class PickerCommand { Cancel, Choose, Up, Down, PageUp, PageDown, Home, End };

// Polls until an event makes a command. A key wins over the pointer: the pointer resting
// above or below the highlight makes an Up or a Down only in a poll that brought no key.
// The first left press after the list appeared is ignored.
void ReadPickerCommand(PickerState& state, PickerCommand& command);

}  // namespace keldar
