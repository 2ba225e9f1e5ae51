// The picker's moves through its list.
#include "scenery/picker_moves.h"

#include <algorithm>

namespace keldar {

namespace {

// T for the last page: N - R + 1, but never before the first name.
long LastPageFirst(const PickerState& state) {
  // With 25 names in 10 rows this gives 16; 4 names would give -5, so 1 is taken.
  return std::max(1L, state.count - state.rows + 1);
}

}  // namespace

void MovePickerHighlight(PickerState& state, const PickerCommand& command, bool& redraw) {
  const long rows = state.rows;
  redraw = true;
  switch (command) {
    case PickerCommand::Up:
      if (state.highlight > 1) {
        --state.highlight;
      } else if (state.first > 1) {
        --state.first;
      } else {
        redraw = false;
      }
      break;
    case PickerCommand::Down:
      // The highlight stops at the last name of a short list; on a full page the list scrolls
      // under it instead.
      if (state.highlight < state.rows && state.first + state.highlight - 1 < state.count) {
        ++state.highlight;
      } else if (state.first + rows - 1 < state.count) {
        ++state.first;
      } else {
        redraw = false;
      }
      break;
    case PickerCommand::PageUp:
      state.first = state.first > rows ? state.first - rows : 1;
      break;
    case PickerCommand::PageDown:
      // A whole page is taken only if names remain beyond the next one: with R 10 and N 25, T goes
      // from 1 to 11, then to 16.
      if (state.first + 2 * rows - 1 < state.count) {
        state.first += rows;
      } else {
        state.first = LastPageFirst(state);
      }
      // H may not point past name N; an empty table keeps H at 0.
      if (state.first + state.highlight - 1 >= state.count) {
        state.highlight = static_cast<int>(state.count - state.first + 1);
      }
      break;
    case PickerCommand::Home:
      state.first = 1;
      state.highlight = 1;
      break;
    case PickerCommand::End:
      state.first = LastPageFirst(state);
      // The highlight takes the last page's top row, not the last name.
      state.highlight = 1;
      break;
    case PickerCommand::Cancel:
    case PickerCommand::Choose:
      redraw = false;
      break;
  }
}

}  // namespace keldar
