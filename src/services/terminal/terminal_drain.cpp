#include "services/terminal/terminal_drain.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "services/terminal/input_decoder.h"
#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

// A terminal sends the reports of a moving pointer a few milliseconds apart; a pause this
// long tells that their stream has ended.
constexpr Nanos kReportPause = 50'000'000;
// The longest stream of reports read, for a terminal that goes on sending them.
constexpr Nanos kReportsWait = 1'000'000'000;

}  // namespace

void DrainInFlight(int in_fd, const InputInFlight& in_flight) {
  if (!in_flight.mouse_reports && in_flight.answer_due_by == 0) return;
  const Nanos start = MonotonicNow();
  bool released = !in_flight.mouse_reports || in_flight.release_due_by == 0;
  bool answered = in_flight.answer_due_by == 0;
  Nanos last_read = start;
  // The release and the answer are told by the decoder: the bytes are read as keys.
  InputDecoder decoder;
  for (;;) {
    Nanos until =
        in_flight.mouse_reports ? std::min(last_read + kReportPause, start + kReportsWait) : start;
    if (!released) until = std::max(until, in_flight.release_due_by);
    if (!answered) until = std::max(until, in_flight.answer_due_by);
    if (MonotonicNow() >= until) return;
    pollfd p{in_fd, POLLIN, 0};
    const int r = PollUntil(&p, 1, until);
    if (r < 0 || (r > 0 && (p.revents & POLLIN) == 0)) return;
    if (r == 0) continue;
    unsigned char buf[256];
    const ssize_t n = read(in_fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    last_read = MonotonicNow();
    for (const InputEvent& e : decoder.Feed(buf, static_cast<std::size_t>(n))) {
      released |= e.kind == InputEvent::Kind::MouseRelease;
    }
    answered |= decoder.TakeAnswers().primary;
  }
}

}  // namespace keldar
