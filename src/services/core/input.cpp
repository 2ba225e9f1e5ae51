#include "services/core/input.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "services/core/surface.h"

namespace keldar {
namespace {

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

void TakeKey(Surface& s, int& ch, int& scan) {
  ch = 0;
  scan = 0;
  if (s.PendingKeys().empty()) return;
  const InputEvent key = s.PendingKeys().front();
  s.PendingKeys().pop_front();
  ch = key.ch & 0xFF;
  scan = key.scan & 0xFF;
  // The grey keys of an enhanced keyboard come as character E0h with their scan code.
  if (ch == 0xE0 && scan != 0) ch = 0;
}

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
  // Nothing pending: wait for input up to the next tick, so that a caller polling in a
  // loop sleeps instead of spinning. A caller that did nothing since its last empty poll
  // can only be waiting for input, so then the wait has no deadline: an idle program
  // does not wake at all.
  if (s.PendingKeys().empty() && !(mouse_on && PressesPending(s))) {
    s.AwaitInput(s.QuietSinceEmptyPoll() ? kNoDeadline : TickStart(TickOf(s.Now()) + 1));
  }
  TakeKey(s, ch, scan);
  TakePresses(s, mouse_on, left, right);
  s.NotePoll(ch != 0 || scan != 0 || left != 0 || right != 0);
}

void WaitKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right) {
  Surface& s = ActiveSurface();
  const bool mouse_on = MouseOn(s, mouse);
  for (;;) {
    if (!s.PendingKeys().empty()) {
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
    s.AwaitInput(kNoDeadline);
  }
}

void WaitKey(int& ch, int& scan) {
  Surface& s = ActiveSurface();
  while (s.PendingKeys().empty()) s.AwaitInput(kNoDeadline);
  TakeKey(s, ch, scan);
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

void MouseMoveTo(const int& row, const int& column) { ActiveSurface().MovePointer(row, column); }

void MouseLimits(const int& top, const int& left, const int& bottom, const int& right) {
  limits = {top, left, bottom, right};
}

bool InsertState() { return insert_on; }
void SetInsertState(bool on) { insert_on = on; }

}  // namespace keldar
