// The picker's list rows.
#include "scenery/picker_draw.h"

#include <string>

#include "scenery/picker_details.h"
#include "scenery/picker_names.h"
#include "services/input.h"
#include "services/video.h"

namespace keldar {

void DrawPickerList(PickerState& state) {
  for (int i = 1; i <= state.rows; ++i) {
    std::string name(kSlotLength, ' ');
    const long slot = state.first + i - 1;
    if (slot <= state.count) SlotName(state, slot, name);
    const int row = state.top + i - 1;
    int attribute = state.row_attribute;
    if (i == state.highlight) {
      attribute = state.highlight_attribute;
      state.highlight_row = row;
      // Column 0 lies off the screen; the pointer then rests at the left edge.
      if (state.mouse != 0) MouseMoveTo(row, 0);
    }
    PrintAt(" " + name + " ", row, state.left, attribute, state.page, state.no_retrace);
  }
  DrawPickerDetails(state);
}

}  // namespace keldar
