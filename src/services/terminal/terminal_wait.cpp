#include "services/terminal/terminal_wait.h"

#include <cerrno>
#include <ctime>

namespace keldar {

Nanos MonotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Nanos(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int PollUntil(pollfd* fds, nfds_t count, Nanos deadline) {
  for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
  timespec timeout{};
  const timespec* limit = nullptr;
  if (deadline != kNoDeadline) {
    // One reading of the clock: a deadline passing between two readings would make the
    // wait negative, which ppoll refuses.
    const Nanos now = MonotonicNow();
    const Nanos wait = deadline > now ? deadline - now : 0;
    timeout = {static_cast<time_t>(wait / 1'000'000'000), static_cast<long>(wait % 1'000'000'000)};
    limit = &timeout;
  }
  const int r = ppoll(fds, count, limit, nullptr);
  return r < 0 && errno == EINTR ? 0 : r;
}

}  // namespace keldar
