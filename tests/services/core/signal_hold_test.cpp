#include "services/core/signal_hold.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include "services/core/ending_signals.h"

namespace keldar {
namespace {

volatile sig_atomic_t caught = 0;
void Count(int) { caught = caught + 1; }

// A signal raised during the hold waits for its end and is then acted on at once; the
// signals blocked before the hold stay blocked after it.
TEST(SignalHold, ASignalWaitsForTheEndOfTheHold) {
  for (const int signo : {SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGUSR1, SIGRTMIN, SIGTSTP}) {
    SCOPED_TRACE(signo);
    struct sigaction count {};
    count.sa_handler = Count;
    sigemptyset(&count.sa_mask);
    struct sigaction saved {};
    sigaction(signo, &count, &saved);
    caught = 0;
    {
      const SignalHold hold;
      raise(signo);
      EXPECT_EQ(caught, 0);
    }
    EXPECT_EQ(caught, 1);
    sigaction(signo, &saved, nullptr);
  }
}

TEST(SignalHold, LeavesTheMaskAsItFoundIt) {
  sigset_t usr2;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &usr2, &before);
  { const SignalHold hold; }
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, &before, &after);
  EXPECT_EQ(sigismember(&after, SIGUSR2), 1);
  EXPECT_EQ(sigismember(&after, SIGTERM), sigismember(&before, SIGTERM));
  EXPECT_EQ(sigismember(&after, SIGWINCH), 0);
}

}  // namespace
}  // namespace keldar
