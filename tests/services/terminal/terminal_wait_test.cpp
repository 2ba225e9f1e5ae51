// Waiting until a deadline: a deadline that passes while the wait is worked out is a wait of
// nothing, never a failure that callers would take for the terminal gone.
#include "services/terminal/terminal_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace keldar {
namespace {

TEST(PollUntil, ADeadlineAtHandOrPastTimesOutWithNothingReady) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pollfd p{pipe_fds[0], POLLIN, 0};
  // Deadlines a few nanoseconds ahead pass now and then between looking at the clock and
  // working out the wait; each must still come back as nothing ready.
  int failures = 0;
  for (int i = 0; i < 20'000; ++i) {
    const Nanos deadline = MonotonicNow() + (i % 400) * 5 - 500;
    if (PollUntil(&p, 1, deadline) != 0) ++failures;
  }
  EXPECT_EQ(failures, 0);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace keldar
