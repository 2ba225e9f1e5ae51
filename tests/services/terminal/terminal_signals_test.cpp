// The signals of a terminal program reach its wait through the pipe, in the order they
// came, once the set has caught them (until then they wait, held back); one set is
// installed at a time, and its end puts the dispositions and the mask back.
#include "services/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <vector>

#include "services/core/signal_hold.h"

namespace keldar {
namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// Whether signo is blocked in this thread.
bool Blocked(int signo) {
  sigset_t mask;
  sigemptyset(&mask);
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signo) == 1;
}

TEST(TerminalSignals, CaughtSignalsComeThroughThePipeInOrder) {
  SignalsInstalling installing = TerminalSignals::Install();
  ASSERT_NE(installing.signals, nullptr) << installing.error;
  EXPECT_EQ(installing.error, "");
  TerminalSignals& signals = *installing.signals;
  signals.CatchHeld();
  EXPECT_FALSE(Readable(signals.Fd()));
  EXPECT_EQ(signals.Take(), std::vector<int>{});

  raise(SIGWINCH);
  raise(SIGUSR1);
  raise(SIGWINCH);
  EXPECT_TRUE(Readable(signals.Fd()));
  EXPECT_EQ(signals.Take(), (std::vector<int>{SIGWINCH, SIGUSR1, SIGWINCH}));
  EXPECT_FALSE(Readable(signals.Fd()));
  EXPECT_EQ(signals.Take(), std::vector<int>{});
}

// Until CatchHeld, a signal waits blocked, with its disposition as it was; then it comes
// through the pipe, as does one that came meanwhile.
TEST(TerminalSignals, SignalsAreHeldBackUntilCaughtAndThenCome) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR1, nullptr, &before), 0);
  ASSERT_FALSE(Blocked(SIGUSR1));
  SignalsInstalling installing = TerminalSignals::Install();
  ASSERT_NE(installing.signals, nullptr) << installing.error;
  TerminalSignals& signals = *installing.signals;
  struct sigaction held {};
  ASSERT_EQ(sigaction(SIGUSR1, nullptr, &held), 0);
  EXPECT_EQ(held.sa_handler, before.sa_handler);
  EXPECT_TRUE(Blocked(SIGUSR1));
  EXPECT_TRUE(Blocked(SIGWINCH));
  EXPECT_TRUE(Blocked(SIGRTMAX));
  // The faults are caught at once, and never blocked.
  struct sigaction fault {};
  ASSERT_EQ(sigaction(SIGSEGV, nullptr, &fault), 0);
  EXPECT_NE(fault.sa_handler, SIG_DFL);
  EXPECT_FALSE(Blocked(SIGSEGV));

  raise(SIGUSR1);
  EXPECT_FALSE(Readable(signals.Fd()));
  signals.CatchHeld();
  EXPECT_FALSE(Blocked(SIGUSR1));
  EXPECT_TRUE(Readable(signals.Fd()));
  EXPECT_EQ(signals.Take(), std::vector<int>{SIGUSR1});
  signals.CatchHeld();  // once is enough
  raise(SIGWINCH);
  EXPECT_EQ(signals.Take(), std::vector<int>{SIGWINCH});
}

// A set that ends while it still holds signals back unblocks them: one that came takes
// the course it would have taken without the set.
TEST(TerminalSignals, AnEndWhileHoldingGivesTheSignalsBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR2, &ignore, &before), 0);
  {
    SignalsInstalling installing = TerminalSignals::Install();
    ASSERT_NE(installing.signals, nullptr) << installing.error;
    raise(SIGUSR2);
  }
  EXPECT_FALSE(Blocked(SIGUSR2));
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(sigpending(&pending), 0);
  EXPECT_FALSE(sigismember(&pending, SIGUSR2));
  sigaction(SIGUSR2, &before, nullptr);
}

// An update's hold inside the set's: the signal waits for both to end, whichever ends
// last; an update once the signals are caught holds them back alone.
TEST(TerminalSignals, ASignalDuringAnUpdateComesOnceEveryHoldHasEnded) {
  for (const int signo : {SIGTERM, SIGUSR1, SIGTSTP, SIGRTMIN + 1}) {
    SCOPED_TRACE(signo);
    SignalsInstalling installing = TerminalSignals::Install();
    ASSERT_NE(installing.signals, nullptr) << installing.error;
    TerminalSignals& signals = *installing.signals;
    {
      const SignalHold hold;
      raise(signo);
    }
    EXPECT_TRUE(Blocked(signo));
    EXPECT_FALSE(Readable(signals.Fd()));
    signals.CatchHeld();
    EXPECT_EQ(signals.Take(), std::vector<int>{signo});
    {
      const SignalHold hold;
      raise(signo);
      EXPECT_FALSE(Readable(signals.Fd()));
    }
    EXPECT_FALSE(Blocked(signo));
    EXPECT_EQ(signals.Take(), std::vector<int>{signo});
  }
}

TEST(TerminalSignals, OneSetAtATimeAndItsEndPutsTheDispositionsBack) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR2, nullptr, &before), 0);
  {
    SignalsInstalling first = TerminalSignals::Install();
    ASSERT_NE(first.signals, nullptr) << first.error;
    first.signals->CatchHeld();
    const SignalsInstalling second = TerminalSignals::Install();
    EXPECT_EQ(second.signals, nullptr);
    EXPECT_EQ(second.error, "signal handling is already installed");
    struct sigaction during {};
    ASSERT_EQ(sigaction(SIGUSR2, nullptr, &during), 0);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGUSR2, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // With the first set gone, another may be installed.
  const SignalsInstalling again = TerminalSignals::Install();
  EXPECT_NE(again.signals, nullptr) << again.error;
}

TEST(TerminalSignals, SignalsThatEndTheProgramAndThoseThatDoNot) {
  for (int signo : {SIGWINCH, SIGTSTP, SIGCONT}) EXPECT_FALSE(EndsProgram(signo)) << signo;
  for (int signo : {SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGPIPE, SIGRTMIN}) {
    EXPECT_TRUE(EndsProgram(signo)) << signo;
  }
}

}  // namespace
}  // namespace keldar
