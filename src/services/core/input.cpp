#include "services/core/input.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "services/core/surface.h"

namespace keldar {
namespace {

// A tick lasts 10^13 / 182065 ns (18.2065 ticks per second). Ticks are counted in exact
// integers, so that the tick a boundary starts is always the tick found at that time;
// rounding in floating point would let a boundary fall into the tick before it.
constexpr std::int64_t kNanosPerPeriod = 10'000'000'000'000;  // 182065 ticks
constexpr std::int64_t kTicksPerPeriod = 182'065;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t TickOf(Nanos t) {
  const std::int64_t periods = FloorDiv(t, kNanosPerPeriod);
  const std::int64_t rest = t - periods * kNanosPerPeriod;
  return periods * kTicksPerPeriod + rest * kTicksPerPeriod / kNanosPerPeriod;
}

// The first nanosecond of a tick.
Nanos TickStart(std::int64_t tick) {
  const std::int64_t periods = FloorDiv(tick, kTicksPerPeriod);
  const std::int64_t rest = tick - periods * kTicksPerPeriod;
  return periods * kNanosPerPeriod +
         (rest * kNanosPerPeriod + kTicksPerPeriod - 1) / kTicksPerPeriod;
}

bool MouseOn(const Surface& s, int mouse) { return mouse != 0 && s.HasMouse(); }

// A key with the PC's character and scan code: the one place where a key delivered by a
// back end becomes what the PC's keyboard services report.
InputEvent PcKey(InputEvent key) {
  key.ch &= 0xFF;
  key.scan &= 0xFF;
  // The grey keys of an enhanced keyboard come as character E0h with their scan code.
  if (key.ch == 0xE0 && key.scan != 0) key.ch = 0;
  return key;
}

}  // namespace

void Input::Await(Nanos deadline) {
  for (const InputEvent& event : surface_.AwaitInput(deadline)) Deliver(event);
}

void Input::Deliver(const InputEvent& event) {
  pending_.push_back(event);
  if (event.IsKey()) return;
  report_delivered_ = true;
  const Surface& s = surface_;
  pointer_ = {std::clamp(event.row, 1, s.Memory().Rows()),
              std::clamp(event.col, 1, CellGrid::kColumns)};
}

// Takes the pointer reports out of the pending input, counting their presses for the PC's
// event; each report has already moved the pointer. Only keys are left. The input is
// looked through only when a report came since the last time: a pasted burst of keys
// would otherwise be looked through once for every key taken.
void Input::CountReports() {
  if (!std::exchange(report_delivered_, false)) return;
  std::erase_if(pending_, [this](const InputEvent& e) {
    if (e.IsKey()) return false;
    if (e.kind == InputEvent::Kind::MousePress) {
      if (e.button == InputEvent::kLeft) ++presses_.left;
      if (e.button == InputEvent::kRight) ++presses_.right;
    }
    return true;
  });
}

// Counts the pending pointer reports; true when a key is left.
bool Input::KeyPending() {
  CountReports();
  return !pending_.empty();
}

// A key, or with the mouse on, a press counted and not yet reported.
bool Input::InputPending(bool mouse_on) {
  return KeyPending() || (mouse_on && (presses_.left > 0 || presses_.right > 0));
}

// The oldest pending key, Key(0, 0) when there is none.
InputEvent Input::TakeKey() {
  if (!KeyPending()) return InputEvent::Key(0, 0);
  const InputEvent key = PcKey(pending_.front());
  pending_.pop_front();
  return key;
}

// The oldest key and, with the mouse on, the presses counted so far.
KeyMouseEvent Input::TakeEvent(bool mouse_on) {
  KeyMouseEvent event;
  event.key = TakeKey();
  if (mouse_on) {
    const ButtonPresses presses = std::exchange(presses_, ButtonPresses{});
    event.left = presses.left;
    event.right = presses.right;
  }
  return event;
}

// Nothing pending: waits for input up to the next tick, so that a caller polling in a loop
// sleeps instead of spinning. A caller that did nothing since its last empty poll can only
// be waiting for input, so then the wait has no deadline: an idle program does not wake.
void Input::AwaitPollInput() {
  const bool quiet = empty_poll_at_ == surface_.Activity();
  Await(quiet ? kNoDeadline : TickStart(TickOf(surface_.Now()) + 1));
}

void Input::NotePoll(bool found) { empty_poll_at_ = found ? kNoEmptyPoll : surface_.Activity(); }

void Input::WaitTicks(int ticks) {
  const unsigned count = static_cast<unsigned>(ticks) & 0xFFFF;
  if (count == 0) return;
  surface_.SleepUntil(TickStart(TickOf(surface_.Now()) + count));
}

KeyMouseEvent Input::PollKeyOrMouse(int mouse) {
  const bool mouse_on = MouseOn(surface_, mouse);
  if (!InputPending(mouse_on)) AwaitPollInput();
  const KeyMouseEvent event = TakeEvent(mouse_on);
  NotePoll(event.Any());
  return event;
}

KeyMouseEvent Input::WaitKeyOrMouse(int mouse) {
  const bool mouse_on = MouseOn(surface_, mouse);
  while (!InputPending(mouse_on)) Await(kNoDeadline);
  return TakeEvent(mouse_on);
}

std::optional<KeyMouseEvent> Input::WaitKeyOrMouseFor(int mouse, int ticks) {
  const bool mouse_on = MouseOn(surface_, mouse);
  const Nanos deadline =
      TickStart(TickOf(surface_.Now()) + (static_cast<unsigned>(ticks) & 0xFFFF));
  for (;;) {
    if (InputPending(mouse_on)) return TakeEvent(mouse_on);
    if (surface_.Now() >= deadline) return std::nullopt;
    Await(deadline);
  }
}

InputEvent Input::WaitKey() {
  while (!KeyPending()) Await(kNoDeadline);
  return TakeKey();
}

std::optional<InputEvent> Input::PollInputEvent(int mouse) {
  const bool mouse_on = MouseOn(surface_, mouse);
  if (!mouse_on) CountReports();
  if (pending_.empty()) {
    AwaitPollInput();
    if (!mouse_on) CountReports();
  }
  NotePoll(!pending_.empty());
  return TakeInputEvent();
}

InputEvent Input::WaitInputEvent(int mouse) {
  const bool mouse_on = MouseOn(surface_, mouse);
  for (;;) {
    if (!mouse_on) CountReports();
    if (std::optional<InputEvent> event = TakeInputEvent()) {
      NotePoll(true);
      return *event;
    }
    Await(kNoDeadline);
  }
}

std::optional<InputEvent> Input::TakeInputEvent() {
  if (pending_.empty()) return std::nullopt;
  InputEvent event = pending_.front();
  pending_.pop_front();
  if (event.IsKey()) return PcKey(event);
  const Surface& s = surface_;
  event.row = std::clamp(event.row, 1, s.Memory().Rows());
  event.col = std::clamp(event.col, 1, CellGrid::kColumns);
  return event;
}

int Input::MouseReset() {
  pointer_visible_ = false;
  return surface_.HasMouse() ? 2 : 0;
}

void Input::MouseShow() {
  if (surface_.HasMouse()) pointer_visible_ = true;
}

void Input::MouseHide() {
  if (surface_.HasMouse()) pointer_visible_ = false;
}

TextCell Input::MousePos() const {
  return {std::clamp(pointer_.row, limits_.top, std::max(limits_.top, limits_.bottom)),
          std::clamp(pointer_.column, limits_.left, std::max(limits_.left, limits_.right))};
}

void Input::MouseMoveTo(int /*row*/, int /*column*/) {}

void Input::MouseLimits(int top, int left, int bottom, int right) {
  limits_ = {top, left, bottom, right};
}

}  // namespace keldar
