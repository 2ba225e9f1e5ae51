// One picker command from keys, buttons and the pointer.
#include "scenery/picker_input.h"

#include "services/core/input.h"
#include "services/core/pc_keys.h"

namespace keldar {

namespace {

// The command of a key, false for a key without one. A character code other than 0 is
// never a cursor key, whatever its scan code.
bool KeyCommand(const int& key, const int& scan, PickerCommand& command) {
  switch (key) {
    case kCharEscape: command = PickerCommand::Cancel; return true;
    case kCharEnter: command = PickerCommand::Choose; return true;
    case kCharCtrlE: command = PickerCommand::Up; return true;
    case kCharCtrlX: command = PickerCommand::Down; return true;
    case kCharCtrlR: command = PickerCommand::PageUp; return true;
    case kCharCtrlC: command = PickerCommand::PageDown; return true;
    case 0: break;
    default: return false;
  }
  switch (scan) {
    case kScanUp: command = PickerCommand::Up; return true;
    case kScanDown: command = PickerCommand::Down; return true;
    case kScanPgUp: command = PickerCommand::PageUp; return true;
    case kScanPgDn: command = PickerCommand::PageDown; return true;
    case kScanHome: command = PickerCommand::Home; return true;
    case kScanEnd: command = PickerCommand::End; return true;
    default: return false;
  }
}

// The second event after Ctrl+P: Ctrl+Q is Home, Ctrl+D is End, anything else nothing.
bool PrefixCommand(const int& mouse, PickerCommand& command) {
  int key = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrMouse(mouse, key, scan, left, right);
  if (key == kCharCtrlQ) {
    command = PickerCommand::Home;
    return true;
  }
  if (key == kCharCtrlD) {
    command = PickerCommand::End;
    return true;
  }
  return false;
}

}  // namespace

PickerCommand ReadPickerCommand(const int& mouse, const int& highlight_row,
                                bool& first_click_pending) {
  PickerCommand command = PickerCommand::Cancel;
  for (;;) {
    int key = 0, scan = 0, left = 0, right = 0;
    // Sleeps up to one tick when nothing is pending, so this loop never spins.
    PollKeyOrMouse(mouse, key, scan, left, right);
    bool pointer_moved = false;
    if (mouse != 0) {
      int row = 0, column = 0;
      MousePos(row, column);
      if (key == 0 && scan == 0 && row != highlight_row) {
        scan = highlight_row < row ? kScanDown : kScanUp;
        pointer_moved = true;
      }
    }
    if (left > 0) {
      if (first_click_pending) {
        key = 0;
        first_click_pending = false;
      } else {
        key = kCharEnter;
      }
    }
    if (right > 0) key = kCharEscape;
    if (key == 0 && scan == 0 && !pointer_moved) continue;
    if (key == kCharCtrlP) {
      if (PrefixCommand(mouse, command)) return command;
      continue;
    }
    if (KeyCommand(key, scan, command)) return command;
  }
}

}  // namespace keldar
