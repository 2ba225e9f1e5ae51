// Reading away what the terminal still sends at the end, on a pseudo-terminal pair in raw
// mode: what the drain waits for, what it leaves for the shell, and how long it takes.
#include "services/terminal/terminal_drain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

using Millis = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class TerminalDrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
  }
  void TearDown() override {
    if (sender.joinable()) sender.join();
    close(master);
    close(slave);
  }
  // The terminal sends these bytes now, or after a while.
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    pollfd p{slave, POLLIN, 0};
    poll(&p, 1, 1000);
  }
  void SendLater(Millis after, std::string bytes) {
    sender = std::thread([this, after, bytes] {
      std::this_thread::sleep_for(after);
      [[maybe_unused]] ssize_t n = write(master, bytes.data(), bytes.size());
    });
  }
  // Drains, and returns how long it took.
  Millis Drain(const InputInFlight& in_flight) {
    const auto start = Clock::now();
    DrainInFlight(slave, in_flight);
    return std::chrono::duration_cast<Millis>(Clock::now() - start);
  }
  // What the shell would read after the drain, once everything sent has come.
  std::string LeftForTheShell() {
    if (sender.joinable()) sender.join();
    std::this_thread::sleep_for(Millis(20));
    std::string left;
    char buf[256];
    ssize_t n;
    while ((n = read(slave, buf, sizeof buf)) > 0) left.append(buf, size_t(n));
    return left;
  }
  static Nanos In(Millis time) { return MonotonicNow() + time.count() * 1'000'000; }

  int master = -1;
  int slave = -1;
  std::thread sender;
};

const std::string kMotion = "\x1b[<35;10;5M";
const std::string kRelease = "\x1b[<2;10;5m";
const std::string kAnswers = "\x1b[>41;330;0c\x1b[?64;1;2c";

TEST_F(TerminalDrainTest, NothingInFlightReturnsAtOnceAndLeavesTypedKeysForTheShell) {
  Send("ls\r");
  EXPECT_LT(Drain({}), Millis(20));
  EXPECT_EQ(LeftForTheShell(), "ls\r");
}

TEST_F(TerminalDrainTest, ReportsAlreadyThereGoAfterAPause) {
  Send(kMotion + kMotion);
  const Millis took = Drain({.mouse_reports = true});
  EXPECT_GE(took, Millis(45));
  EXPECT_LT(took, Millis(200));
  EXPECT_EQ(LeftForTheShell(), "");
}

// A click's release comes a while after its press: the drain waits for it when a button is
// down, and only then.
TEST_F(TerminalDrainTest, AReleaseOnItsWayIsWaitedForWhenAButtonIsDown) {
  SendLater(Millis(250), kRelease);
  const Millis took = Drain({.mouse_reports = true, .release_due_by = In(Millis(1000))});
  EXPECT_GE(took, Millis(240));
  EXPECT_LT(took, Millis(700));
  EXPECT_EQ(LeftForTheShell(), "");
}

TEST_F(TerminalDrainTest, WithNoButtonDownALateReportIsNotWaitedFor) {
  SendLater(Millis(250), kRelease);
  EXPECT_LT(Drain({.mouse_reports = true}), Millis(200));
  EXPECT_EQ(LeftForTheShell(), kRelease);
}

// Where the terminal saw reporting go off before the button went up, no release comes.
TEST_F(TerminalDrainTest, AReleaseThatDoesNotComeIsWaitedForUntilItsTime) {
  const Millis took = Drain({.mouse_reports = true, .release_due_by = In(Millis(300))});
  EXPECT_GE(took, Millis(290));
  EXPECT_LT(took, Millis(600));
}

// The answer to the start's question, on a slow link: it comes after the end began, and is
// read away rather than left for the shell.
TEST_F(TerminalDrainTest, AnAnswerOwedIsWaitedForUntilItComes) {
  SendLater(Millis(300), kAnswers);
  const Millis took = Drain({.answer_due_by = In(Millis(3000))});
  EXPECT_GE(took, Millis(290));
  EXPECT_LT(took, Millis(800));
  EXPECT_EQ(LeftForTheShell(), "");
}

TEST_F(TerminalDrainTest, AnAnswerOwedIsWaitedForNoLongerThanItsTime) {
  const Millis took = Drain({.answer_due_by = In(Millis(300))});
  EXPECT_GE(took, Millis(290));
  EXPECT_LT(took, Millis(600));
}

// Only the primary answer ends the wait: it is the last one the terminal sends.
TEST_F(TerminalDrainTest, TheSecondaryAnswerAloneDoesNotEndTheWait) {
  SendLater(Millis(100), "\x1b[>41;330;0c");
  const Millis took = Drain({.answer_due_by = In(Millis(400))});
  EXPECT_GE(took, Millis(390));
  EXPECT_EQ(LeftForTheShell(), "");
}

TEST_F(TerminalDrainTest, AStreamOfReportsThatDoesNotStopIsReadForASecond) {
  std::atomic<bool> stop = false;
  sender = std::thread([this, &stop] {
    while (!stop) {
      [[maybe_unused]] ssize_t n = write(master, kMotion.data(), kMotion.size());
      std::this_thread::sleep_for(Millis(10));
    }
  });
  const Millis took = Drain({.mouse_reports = true});
  stop = true;
  sender.join();
  EXPECT_GE(took, Millis(990));
  EXPECT_LT(took, Millis(1200));
}

}  // namespace
}  // namespace keldar
