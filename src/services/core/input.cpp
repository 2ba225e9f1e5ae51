#include "services/core/input.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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

// Takes the pointer reports out of the pending input, counting their presses for the PC's
// event; each report has already moved the pointer. Only keys are left. The input is
// looked through only when a report came since the last time: a pasted burst of keys
// would otherwise be looked through once for every key taken.
void CountReports(Surface& s) {
  if (!s.TakeReportDelivered()) return;
  std::erase_if(s.PendingInput(), [&s](const InputEvent& e) {
    if (e.IsKey()) return false;
    if (e.kind == InputEvent::Kind::MousePress) s.CountPress(e.button);
    return true;
  });
}

// Counts the pending pointer reports; true when a key is left.
bool KeyPending(Surface& s) {
  CountReports(s);
  return !s.PendingInput().empty();
}

// A key with the PC's character and scan code: the one place where a key delivered by a
// back end becomes what the PC's keyboard services report.
InputEvent PcKey(InputEvent key) {
  key.ch &= 0xFF;
  key.scan &= 0xFF;
  // The grey keys of an enhanced keyboard come as character E0h with their scan code.
  if (key.ch == 0xE0 && key.scan != 0) key.ch = 0;
  return key;
}

// The oldest pending key, Key(0, 0) when there is none.
InputEvent TakeKey(Surface& s) {
  if (!KeyPending(s)) return InputEvent::Key(0, 0);
  const InputEvent key = PcKey(s.PendingInput().front());
  s.PendingInput().pop_front();
  return key;
}

// Nothing pending: waits for input up to the next tick, so that a caller polling in a loop
// sleeps instead of spinning. A caller that did nothing since its last empty poll can only
// be waiting for input, so then the wait has no deadline: an idle program does not wake.
void AwaitPollInput(Surface& s) {
  s.AwaitInput(s.QuietSinceEmptyPoll() ? kNoDeadline : TickStart(TickOf(s.Now()) + 1));
}

// The presses counted so far, taken, when the mouse is on; none otherwise.
ButtonPresses TakePresses(Surface& s, bool mouse_on) {
  return mouse_on ? s.TakePresses() : ButtonPresses{};
}

// The oldest key and, with the mouse on, the presses counted so far.
KeyMouseEvent TakeEvent(Surface& s, bool mouse_on) {
  KeyMouseEvent event;
  event.key = TakeKey(s);
  const ButtonPresses presses = TakePresses(s, mouse_on);
  event.left = presses.left;
  event.right = presses.right;
  return event;
}

}  // namespace

void Input::WaitTicks(int ticks) {
  const unsigned count = static_cast<unsigned>(ticks) & 0xFFFF;
  if (count == 0) return;
  surface_.SleepUntil(TickStart(TickOf(surface_.Now()) + count));
}

KeyMouseEvent Input::PollKeyOrMouse(int mouse) {
  Surface& s = surface_;
  const bool mouse_on = MouseOn(s, mouse);
  if (!KeyPending(s) && !(mouse_on && s.PressesPending())) AwaitPollInput(s);
  const KeyMouseEvent event = TakeEvent(s, mouse_on);
  s.NotePoll(event.Any());
  return event;
}

KeyMouseEvent Input::WaitKeyOrMouse(int mouse) {
  Surface& s = surface_;
  const bool mouse_on = MouseOn(s, mouse);
  for (;;) {
    if (KeyPending(s) || (mouse_on && s.PressesPending())) return TakeEvent(s, mouse_on);
    s.AwaitInput(kNoDeadline);
  }
}

std::optional<KeyMouseEvent> Input::WaitKeyOrMouseFor(int mouse, int ticks) {
  Surface& s = surface_;
  const bool mouse_on = MouseOn(s, mouse);
  const Nanos deadline = TickStart(TickOf(s.Now()) + (static_cast<unsigned>(ticks) & 0xFFFF));
  for (;;) {
    if (KeyPending(s) || (mouse_on && s.PressesPending())) return TakeEvent(s, mouse_on);
    if (s.Now() >= deadline) return std::nullopt;
    s.AwaitInput(deadline);
  }
}

InputEvent Input::WaitKey() {
  Surface& s = surface_;
  while (!KeyPending(s)) s.AwaitInput(kNoDeadline);
  return TakeKey(s);
}

std::optional<InputEvent> Input::PollInputEvent(int mouse) {
  Surface& s = surface_;
  const bool mouse_on = MouseOn(s, mouse);
  std::deque<InputEvent>& pending = s.PendingInput();
  if (!mouse_on) CountReports(s);
  if (pending.empty()) {
    AwaitPollInput(s);
    if (!mouse_on) CountReports(s);
  }
  s.NotePoll(!pending.empty());
  if (pending.empty()) return std::nullopt;
  InputEvent event = pending.front();
  pending.pop_front();
  if (event.IsKey()) return PcKey(event);
  event.row = std::clamp(event.row, 1, std::as_const(s).Grid().Rows());
  event.col = std::clamp(event.col, 1, CellGrid::kColumns);
  return event;
}

int Input::MouseReset() {
  surface_.SetPointerVisible(false);
  return surface_.HasMouse() ? 2 : 0;
}

void Input::MouseShow() {
  if (surface_.HasMouse()) surface_.SetPointerVisible(true);
}

void Input::MouseHide() {
  if (surface_.HasMouse()) surface_.SetPointerVisible(false);
}

TextCell Input::MousePos() const {
  const Surface& s = surface_;
  return {std::clamp(s.PointerRow(), limits_.top, std::max(limits_.top, limits_.bottom)),
          std::clamp(s.PointerCol(), limits_.left, std::max(limits_.left, limits_.right))};
}

void Input::MouseMoveTo(int /*row*/, int /*column*/) {}

void Input::MouseLimits(int top, int left, int bottom, int right) {
  limits_ = {top, left, bottom, right};
}

}  // namespace keldar
