// The signals of a terminal program reach its wait through the pipe, in the order they
// came; one set is installed at a time, and its end puts the dispositions back.
#include "services/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <vector>

namespace keldar {
namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

TEST(TerminalSignals, CaughtSignalsComeThroughThePipeInOrder) {
  SignalsInstalling installing = TerminalSignals::Install();
  ASSERT_NE(installing.signals, nullptr) << installing.error;
  EXPECT_EQ(installing.error, "");
  TerminalSignals& signals = *installing.signals;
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

TEST(TerminalSignals, OneSetAtATimeAndItsEndPutsTheDispositionsBack) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR2, nullptr, &before), 0);
  {
    SignalsInstalling first = TerminalSignals::Install();
    ASSERT_NE(first.signals, nullptr) << first.error;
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
