// The terminal side's clock and its one way of waiting: poll() on file descriptors until a
// deadline of the monotonic clock.
#pragma once

#include <poll.h>

#include "services/core/ticks.h"

namespace keldar {

// Nanoseconds of the monotonic clock.
Nanos MonotonicNow();

// Waits until one of the descriptors is ready or the deadline passes (kNoDeadline: no
// timeout). Returns poll()'s result; a signal's interruption counts as 0, nothing ready,
// so that callers look at their signal pipe and the clock again.
int PollUntil(pollfd* fds, nfds_t count, Nanos deadline);

}  // namespace keldar
