// The picker's input: one command from the keyboard, the mouse buttons and the pointer.
#pragma once

namespace keldar {

enum class PickerCommand { Cancel, Choose, Up, Down, PageUp, PageDown, Home, End };

// Polls until an event makes a command. mouse is the caller's mouse switch; highlight_row
// the screen row of the highlight. A key wins over the pointer: the pointer resting above
// or below the highlight makes an Up or a Down only in a poll that brought no key. The
// first left press after the list appeared only clears first_click_pending.
PickerCommand ReadPickerCommand(const int& mouse, const int& highlight_row,
                                bool& first_click_pending);

}  // namespace keldar
