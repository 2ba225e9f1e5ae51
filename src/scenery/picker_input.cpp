// One picker command from keys, buttons and the pointer.
#include "scenery/picker_input.h"

#include "services/input.h"
#include "services/pc_keys.h"

namespace keldar {

namespace {

constexpr int kCtrlC = 3, kCtrlD = 4, kCtrlE = 5, kEnter = 13, kCtrlP = 16, kCtrlQ = 17,
              kCtrlR = 18, kCtrlX = 24, kEscape = 27;

// The command of a key, false for a key without one. A character code other than 0 is
// never a cursor key, whatever its scan code.
bool KeyCommand(const int& key, const int& scan, PickerCommand& command) {
  switch (key) {
    case kEscape: command = PickerCommand::Cancel; return true;
    case kEnter: command = PickerCommand::Choose; return true;
    case kCtrlE: command = PickerCommand::Up; return true;
    case kCtrlX: command = PickerCommand::Down; return true;
    case kCtrlR: command = PickerCommand::PageUp; return true;
    case kCtrlC: command = PickerCommand::PageDown; return true;
    case 0: break;
    default: return false;
  }
  switch (scan) {
    case scan::kUp: command = PickerCommand::Up; return true;
    case scan::kDown: command = PickerCommand::Down; return true;
    case scan::kPgUp: command = PickerCommand::PageUp; return true;
    case scan::kPgDn: command = PickerCommand::PageDown; return true;
    case scan::kHome: command = PickerCommand::Home; return true;
    case scan::kEnd: command = PickerCommand::End; return true;
    default: return false;
  }
}

// The second event after Ctrl+P: Ctrl+Q is Home, Ctrl+D is End, anything else nothing.
bool PrefixCommand(const PickerState& state, PickerCommand& command) {
  int key = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrMouse(state.mouse, key, scan, left, right);
  if (key == kCtrlQ) {
    command = PickerCommand::Home;
    return true;
  }
  if (key == kCtrlD) {
    command = PickerCommand::End;
    return true;
  }
  return false;
}

}  // namespace

void ReadPickerCommand(PickerState& state, PickerCommand& command) {
  for (;;) {
    int key = 0, scan = 0, left = 0, right = 0;
    // Sleeps up to one tick when nothing is pending, so this loop never spins.
    PollKeyOrMouse(state.mouse, key, scan, left, right);
    bool pointer_moved = false;
    if (state.mouse != 0) {
      int row = 0, column = 0;
      MousePos(row, column);
      if (key == 0 && scan == 0 && row != state.highlight_row) {
        scan = state.highlight_row < row ? scan::kDown : scan::kUp;
        pointer_moved = true;
      }
    }
    if (left > 0) {
      if (state.first_click_pending) {
        key = 0;
        state.first_click_pending = false;
      } else {
        key = kEnter;
      }
    }
    if (right > 0) key = kEscape;
    if (key == 0 && scan == 0 && !pointer_moved) continue;
    if (key == kCtrlP) {
      if (PrefixCommand(state, command)) return;
      continue;
    }
    if (KeyCommand(key, scan, command)) return;
  }
}

}  // namespace keldar
