// One picker command from keys, buttons, the wheel and the pointer's motion.
#include "scenery/picker_input.h"

#include <utility>

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "services/core/surface.h"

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

}  // namespace

PickerInput::PickerInput(const int& mouse, const int& top, const int& bottom)
    : mouse_(mouse), top_(top), bottom_(bottom) {
  if (mouse_ == 0) return;
  int column = 0;
  MousePos(pointer_row_, column);
}

PickerAction PickerInput::Next() {
  if (std::exchange(choose_next_, false)) return {PickerCommand::Choose};
  for (;;) {
    InputEvent input;
    // Sleeps up to one tick when nothing is pending, so this loop never spins.
    if (!PollInputEvent(mouse_, input)) continue;
    PickerAction action;
    const bool acts = input.kind == InputEvent::Kind::Key ? FromKey(input.ch, input.scan, action)
                                                          : FromPointer(input, action);
    if (acts) return action;
  }
}

// After Ctrl+P, Ctrl+Q is Home and Ctrl+D is End; any other key does nothing.
bool PickerInput::FromKey(const int& ch, const int& scan, PickerAction& action) {
  if (std::exchange(prefix_pending_, false)) {
    if (ch == kCharCtrlQ) action.command = PickerCommand::Home;
    if (ch == kCharCtrlD) action.command = PickerCommand::End;
    return ch == kCharCtrlQ || ch == kCharCtrlD;
  }
  if (ch == kCharCtrlP) {
    prefix_pending_ = true;
    return false;
  }
  return KeyCommand(ch, scan, action.command);
}

bool PickerInput::FromPointer(const InputEvent& report, PickerAction& action) {
  switch (report.kind) {
    case InputEvent::Kind::MouseMove: {
      const int from = std::exchange(pointer_row_, report.row);
      if (report.row == from) return false;
      if (InWindow(report.row)) {
        action = {PickerCommand::PointAt, report.row};
        return true;
      }
      // Off the window only a report that takes the pointer further from the list steps.
      const bool above = report.row < top_;
      if (above ? report.row > from : report.row < from) return false;
      action.command = above ? PickerCommand::Up : PickerCommand::Down;
      return true;
    }
    case InputEvent::Kind::MouseWheel:
      action.command =
          report.button == InputEvent::kWheelUp ? PickerCommand::Up : PickerCommand::Down;
      return true;
    case InputEvent::Kind::MousePress: {
      // A press completes Ctrl+P as a key without a meaning does.
      if (std::exchange(prefix_pending_, false)) return false;
      if (report.button == InputEvent::kRight) {
        action.command = PickerCommand::Cancel;
        return true;
      }
      if (report.button != InputEvent::kLeft) return false;
      pointer_row_ = report.row;
      const bool first = std::exchange(first_click_pending_, false);
      if (InWindow(report.row)) {
        // The highlight goes to the pressed row first, so that a choice is what the user sees.
        choose_next_ = !first;
        action = {PickerCommand::PointAt, report.row};
        return true;
      }
      if (first) return false;
      action.command = PickerCommand::Choose;
      return true;
    }
    case InputEvent::Kind::MouseRelease:
    case InputEvent::Kind::Key: return false;
  }
  return false;
}

}  // namespace keldar
