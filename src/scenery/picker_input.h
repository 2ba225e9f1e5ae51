// The picker's input: one command at a time from the keys and the pointer's reports,
// taken in the order they came.
#pragma once

#include <optional>

#include "services/core/input_event.h"

namespace keldar {

class Input;

enum class PickerCommand { Cancel, Choose, Up, Down, PageUp, PageDown, Home, End, PointAt };

struct PickerAction {
  PickerCommand command = PickerCommand::Cancel;
  int row = 0;  // PointAt: the screen row the pointer is on, within the list window
};

// Keys always act. Only a report that changes the pointer's row moves the highlight: onto
// a row of the window it points there; above or below the window, one Up or Down for each
// report that takes the pointer further away. Each wheel notch is an Up or a Down. A left
// press points at its row of the window; the first one after the list appeared does only
// that, a later one then chooses; a right press cancels. Releases, the middle button,
// sideways motion and a resting pointer do nothing.
class PickerInput {
 public:
  // mouse: the caller's mouse switch; top and bottom: the list window's screen rows.
  PickerInput(Input& input, int mouse, int top, int bottom);

  // Polls until the input makes a command.
  PickerAction Next();

 private:
  std::optional<PickerAction> FromKey(const InputEvent& key);
  std::optional<PickerAction> FromPointer(const InputEvent& report);
  bool InWindow(int row) const { return row >= top_ && row <= bottom_; }

  Input& input_;
  const int mouse_;
  const int top_;
  const int bottom_;
  int pointer_row_ = 0;              // the row of the last motion or left press
  bool first_click_pending_ = true;  // until the first left press after the list appeared
  bool prefix_pending_ = false;      // Ctrl+P came: the next key or press completes it
  bool choose_next_ = false;         // a left press pointed at its row and then chooses
};

}  // namespace keldar
