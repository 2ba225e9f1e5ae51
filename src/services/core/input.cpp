#include "services/core/input.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "services/core/surface.h"

namespace keldar {
namespace {

constexpr Nanos kLongWait = 10'000'000'000;  // a wait for a key wakes up this often at most

bool insert_on = false;
struct Limits {
  int top = 1, left = 1, bottom = 1000, right = 1000;
} limits;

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

bool MouseOn(Surface& s, int mouse) { return mouse != 0 && s.HasMouse(); }

bool PressesPending(Surface& s) { return s.LeftPresses() > 0 || s.RightPresses() > 0; }

// Takes the pointer reports out of the pending input, counting their presses for the PC's
// event; each report has already moved the pointer. Only keys are left.
void CountReports(Surface& s) {
  std::erase_if(s.PendingInput(), [&s](const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key) return false;
    if (e.kind == InputEvent::Kind::MousePress) {
      if (e.button == InputEvent::kLeft) ++s.LeftPresses();
      if (e.button == InputEvent::kRight) ++s.RightPresses();
    }
    return true;
  });
}

// Counts the pending pointer reports; true when a key is left.
bool KeyPending(Surface& s) {
  CountReports(s);
  return !s.PendingInput().empty();
}

// A key with the PC's character and scan code.
InputEvent PcKey(InputEvent key) {
  key.ch &= 0xFF;
  key.scan &= 0xFF;
  // The grey keys of an enhanced keyboard come as character E0h with their scan code.
  if (key.ch == 0xE0 && key.scan != 0) key.ch = 0;
  return key;
}

void TakeKey(Surface& s, int& ch, int& scan) {
  ch = 0;
  scan = 0;
  if (!KeyPending(s)) return;
  const InputEvent key = PcKey(s.PendingInput().front());
  s.PendingInput().pop_front();
  ch = key.ch;
  scan = key.scan;
}

// Nothing pending: waits for input up to the next tick, so that a caller polling in a loop
// sleeps instead of spinning.
void AwaitPollInput(Surface& s) { s.AwaitInput(TickStart(TickOf(s.Now()) + 1)); }

void TakePresses(Surface& s, bool mouse_on, int& left, int& right) {
  left = 0;
  right = 0;
  if (!mouse_on) return;
  left = std::exchange(s.LeftPresses(), 0);
  right = std::exchange(s.RightPresses(), 0);
}

}  // namespace

void WaitTicks(const int& ticks) {
  const unsigned count = static_cast<unsigned>(ticks) & 0xFFFF;
  if (count == 0) return;
  Surface& s = ActiveSurface();
  s.SleepUntil(TickStart(TickOf(s.Now()) + count));
}

void PollKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right) {
  Surface& s = ActiveSurface();
  const bool mouse_on = MouseOn(s, mouse);
  if (!KeyPending(s) && !(mouse_on && PressesPending(s))) AwaitPollInput(s);
  TakeKey(s, ch, scan);
  TakePresses(s, mouse_on, left, right);
}

void WaitKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right) {
  Surface& s = ActiveSurface();
  const bool mouse_on = MouseOn(s, mouse);
  for (;;) {
    if (KeyPending(s)) {
      TakeKey(s, ch, scan);
      TakePresses(s, mouse_on, left, right);
      return;
    }
    if (mouse_on && PressesPending(s)) {
      ch = 0;
      scan = 0;
      TakePresses(s, mouse_on, left, right);
      return;
    }
    s.AwaitInput(s.Now() + kLongWait);
  }
}

bool WaitKeyOrMouseFor(const int& mouse, const int& ticks, int& ch, int& scan, int& left,
                       int& right) {
  Surface& s = ActiveSurface();
  const bool mouse_on = MouseOn(s, mouse);
  const Nanos deadline = TickStart(TickOf(s.Now()) + (static_cast<unsigned>(ticks) & 0xFFFF));
  for (;;) {
    if (KeyPending(s) || (mouse_on && PressesPending(s))) {
      TakeKey(s, ch, scan);
      TakePresses(s, mouse_on, left, right);
      return true;
    }
    if (s.Now() >= deadline) {
      ch = scan = left = right = 0;
      return false;
    }
    s.AwaitInput(deadline);
  }
}

void WaitKey(int& ch, int& scan) {
  Surface& s = ActiveSurface();
  while (!KeyPending(s)) s.AwaitInput(s.Now() + kLongWait);
  TakeKey(s, ch, scan);
}

bool PollInputEvent(const int& mouse, InputEvent& event) {
  Surface& s = ActiveSurface();
  const bool mouse_on = MouseOn(s, mouse);
  std::deque<InputEvent>& pending = s.PendingInput();
  if (!mouse_on) CountReports(s);
  if (pending.empty()) {
    AwaitPollInput(s);
    if (!mouse_on) CountReports(s);
    if (pending.empty()) return false;
  }
  event = pending.front();
  pending.pop_front();
  if (event.kind == InputEvent::Kind::Key) {
    event = PcKey(event);
  } else {
    event.row = std::clamp(event.row, 1, s.Grid().Rows());
    event.col = std::clamp(event.col, 1, CellGrid::kColumns);
  }
  return true;
}

void MouseReset(int& buttons) {
  Surface& s = ActiveSurface();
  buttons = s.HasMouse() ? 2 : 0;
  s.SetPointerVisible(false);
}

void MouseShow() {
  Surface& s = ActiveSurface();
  if (s.HasMouse()) s.SetPointerVisible(true);
}

void MouseHide() {
  Surface& s = ActiveSurface();
  if (s.HasMouse()) s.SetPointerVisible(false);
}

void MousePos(int& row, int& column) {
  Surface& s = ActiveSurface();
  row = std::clamp(s.PointerRow(), limits.top, std::max(limits.top, limits.bottom));
  column = std::clamp(s.PointerCol(), limits.left, std::max(limits.left, limits.right));
}

void MouseMoveTo(const int& /*row*/, const int& /*column*/) {}

void MouseLimits(const int& top, const int& left, const int& bottom, const int& right) {
  limits = {top, left, bottom, right};
}

bool InsertState() { return insert_on; }
void SetInsertState(bool on) { insert_on = on; }

}  // namespace keldar
