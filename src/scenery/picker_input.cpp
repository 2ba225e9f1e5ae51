// One picker command from keys, buttons, the wheel and the pointer's motion.
#include "scenery/picker_input.h"

#include <utility>

#include "services/core/input.h"
#include "services/core/pc_keys.h"

namespace keldar {

namespace {

// The command of a key, nothing for a key without one. A character code other than 0 is
// never a cursor key, whatever its scan code.
std::optional<PickerCommand> KeyCommand(int ch, int scan) {
  switch (ch) {
    case kCharEscape: return PickerCommand::Cancel;
    case kCharEnter: return PickerCommand::Choose;
    case kCharCtrlE: return PickerCommand::Up;
    case kCharCtrlX: return PickerCommand::Down;
    case kCharCtrlR: return PickerCommand::PageUp;
    case kCharCtrlC: return PickerCommand::PageDown;
    case 0: break;
    default: return std::nullopt;
  }
  switch (scan) {
    case kScanUp: return PickerCommand::Up;
    case kScanDown: return PickerCommand::Down;
    case kScanPgUp: return PickerCommand::PageUp;
    case kScanPgDn: return PickerCommand::PageDown;
    case kScanHome: return PickerCommand::Home;
    case kScanEnd: return PickerCommand::End;
    default: return std::nullopt;
  }
}

}  // namespace

PickerInput::PickerInput(Input& input, int mouse, int top, int bottom)
    : input_(input), mouse_(mouse), top_(top), bottom_(bottom) {
  if (mouse_ != 0) pointer_row_ = input_.MousePos().row;
}

PickerAction PickerInput::Next() {
  if (std::exchange(choose_next_, false)) return {PickerCommand::Choose};
  for (;;) {
    // The picker does nothing between its commands: it waits for input alone, without a
    // wake-up at the next tick.
    const InputEvent event = input_.WaitInputEvent(mouse_);
    const std::optional<PickerAction> action = event.IsKey() ? FromKey(event) : FromPointer(event);
    if (action) return *action;
  }
}

// After Ctrl+P, Ctrl+Q is Home and Ctrl+D is End; any other key does nothing.
std::optional<PickerAction> PickerInput::FromKey(const InputEvent& key) {
  if (std::exchange(prefix_pending_, false)) {
    if (key.ch == kCharCtrlQ) return PickerAction{PickerCommand::Home};
    if (key.ch == kCharCtrlD) return PickerAction{PickerCommand::End};
    return std::nullopt;
  }
  if (key.ch == kCharCtrlP) {
    prefix_pending_ = true;
    return std::nullopt;
  }
  if (const std::optional<PickerCommand> command = KeyCommand(key.ch, key.scan)) {
    return PickerAction{*command};
  }
  return std::nullopt;
}

std::optional<PickerAction> PickerInput::FromPointer(const InputEvent& report) {
  switch (report.kind) {
    case InputEvent::Kind::MouseMove: {
      const int from = std::exchange(pointer_row_, report.row);
      if (report.row == from) return std::nullopt;
      if (InWindow(report.row)) return PickerAction{PickerCommand::PointAt, report.row};
      // Off the window only a report that takes the pointer further from the list steps.
      const bool above = report.row < top_;
      if (above ? report.row > from : report.row < from) return std::nullopt;
      return PickerAction{above ? PickerCommand::Up : PickerCommand::Down};
    }
    case InputEvent::Kind::MouseWheel:
      return PickerAction{report.button == InputEvent::kWheelUp ? PickerCommand::Up
                                                                : PickerCommand::Down};
    case InputEvent::Kind::MousePress: {
      // A press completes Ctrl+P as a key without a meaning does.
      if (std::exchange(prefix_pending_, false)) return std::nullopt;
      if (report.button == InputEvent::kRight) return PickerAction{PickerCommand::Cancel};
      if (report.button != InputEvent::kLeft) return std::nullopt;
      pointer_row_ = report.row;
      const bool first = std::exchange(first_click_pending_, false);
      if (InWindow(report.row)) {
        // The highlight goes to the pressed row first, so that a choice is what the user sees.
        choose_next_ = !first;
        return PickerAction{PickerCommand::PointAt, report.row};
      }
      if (first) return std::nullopt;
      return PickerAction{PickerCommand::Choose};
    }
    case InputEvent::Kind::MouseRelease:
    case InputEvent::Kind::Key: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace keldar
