// PickSceneryFile: the list window, its loop of commands, and the choice.
#include "scenery/picker.h"

#include "scenery/picker_draw.h"
#include "scenery/picker_input.h"
#include "scenery/picker_moves.h"
#include "scenery/picker_names.h"
#include "scenery/picker_state.h"
#include "services/input.h"
#include "services/speaker.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

constexpr int kListWidth = 14;  // a blank, a 12-character name, a blank

void DrawListWindow(const PickerState& state, const int& bottom, const int& frame_style,
                    const int& title_colour, std::string& title, int& explode) {
  if (state.mouse != 0) MouseHide();
  const int right = state.left + kListWidth - 1;
  int style = frame_style;
  int shadow = -2;
  DrawWindow(state.top, state.left, bottom, right, style, 15, 57, explode, shadow,
             title_colour, title, 0, 0);
  if (state.mouse != 0) MouseShow();
}

// Runs commands until one ends the picker; result is the chosen name or "".
void RunCommands(PickerState& state, std::string& result) {
  for (;;) {
    PickerCommand command = PickerCommand::Cancel;
    ReadPickerCommand(state, command);
    if (command == PickerCommand::Cancel) {
      result.clear();
      return;
    }
    if (command == PickerCommand::Choose) {
      // Its details would show another scenery's sizes, which the load would then write.
      if (state.highlight_unreadable) {
        RingBell();
        continue;
      }
      TrimmedSlotName(state, state.first + state.highlight - 1, result);
      return;
    }
    bool redraw = false;
    MovePickerHighlight(state, command, redraw);
    if (redraw) DrawPickerList(state);
  }
}

}  // namespace

void PickSceneryFile(const std::string& prefix, const int& mouse, std::string& pattern_result,
                     const int& directory_filter, const int& top, const int& left,
                     const int& bottom, const int& frame_style, const int& /*unused_attribute*/,
                     const int& row_attribute, const int& highlight_attribute,
                     const int& title_colour, std::string& title, int& explode,
                     const int& /*unused_flag*/, const int& page, const int& no_retrace) {
  PickerState state;
  state.prefix = prefix;
  state.mouse = mouse;
  state.top = top;
  state.left = left;
  state.rows = bottom - top + 1;
  state.row_attribute = row_attribute;
  state.highlight_attribute = highlight_attribute;
  state.page = page;
  state.no_retrace = no_retrace;

  CollectSceneryNames(pattern_result, directory_filter, state);
  state.first = 1;
  state.highlight = state.count > 0 ? 1 : 0;
  DrawListWindow(state, bottom, frame_style, title_colour, title, explode);
  DrawPickerList(state);
  state.first_click_pending = true;

  if (state.count == 0) {
    pattern_result.clear();
  } else {
    RunCommands(state, pattern_result);
  }
  if (mouse != 0) {
    MouseHide();
    MouseShow();
  }
}

}  // namespace keldar
