// The terminal modes on a pseudo-terminal pair: raw mode and mouse reporting on entry, and
// on leaving the restore bytes, the drain of input in flight (terminal_drain_test.cpp has
// its cases) and the saved modes back, in bounded time even when the terminal reads
// nothing.
#include "services/terminal/terminal_tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

class TerminalTtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    ASSERT_EQ(tcgetattr(slave, &before), 0);
  }
  void TearDown() override {
    close(master);
    close(slave);
  }
  // What the tty wrote to the terminal so far.
  std::string Sent() {
    std::string out;
    char buf[1024];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    return out;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    // Let the line discipline pass the bytes on.
    pollfd p{slave, POLLIN, 0};
    poll(&p, 1, 1000);
  }
  bool InputLeft() {
    pollfd p{slave, POLLIN, 0};
    return poll(&p, 1, 50) > 0;
  }

  int master = -1;
  int slave = -1;
  termios before{};
};

constexpr Nanos kSecond = 1'000'000'000;
const std::string kRestore = "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?25h\x1b[0 q";

TEST_F(TerminalTtyTest, EnterSetsRawModeAndMouseReporting) {
  TerminalOutput output(slave);
  TerminalTty tty(slave, output);
  const TtyEntering entering = tty.Enter();
  ASSERT_TRUE(entering.entered) << entering.error;
  EXPECT_EQ(entering.error, "");
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 0);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  // The mouse bytes are the caller's to send.
  EXPECT_EQ(entering.bytes, "\x1b[?1003h\x1b[?1006h");
  EXPECT_EQ(Sent(), "");
  // Entering again changes nothing and gives no bytes.
  const TtyEntering again = tty.Enter();
  EXPECT_TRUE(again.entered);
  EXPECT_EQ(again.bytes, "");
}

TEST_F(TerminalTtyTest, LeaveRestoresAndDrainsWithoutAskingTheTerminal) {
  TerminalOutput output(slave);
  TerminalTty tty(slave, output);
  tty.SetLastRow(24);
  ASSERT_TRUE(tty.Enter().entered);
  // Mouse reports that were on their way when reporting went off.
  Type("\x1b[<35;10;5M\x1b[<0;10;5M");
  const auto start = std::chrono::steady_clock::now();
  tty.Leave(MonotonicNow() + kSecond, {.mouse_reports = true});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  // The cursor goes below the last row; no request is sent whose answer could come late.
  EXPECT_EQ(Sent(), kRestore + "\x1b[24;1H\r\n");
  EXPECT_FALSE(InputLeft());
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_FALSE(tty.Entered());
  // Leaving again sends nothing.
  tty.Leave(MonotonicNow() + kSecond, {.mouse_reports = true});
  EXPECT_EQ(Sent(), "");
}

// The last row follows what the terminal shows (a notice instead of the grid), and so
// does the restore of a crash.
TEST_F(TerminalTtyTest, TheCursorGoesBelowTheLastRowSetWhileEntered) {
  TerminalOutput output(slave);
  TerminalTty tty(slave, output);
  tty.SetLastRow(25);
  ASSERT_TRUE(tty.Enter().entered);
  tty.SetLastRow(12);
  tty.Leave(MonotonicNow() + kSecond, {});
  EXPECT_EQ(Sent(), kRestore + "\x1b[12;1H\r\n");
}

TEST_F(TerminalTtyTest, ReapplyAfterAnotherProgramChangedTheModes) {
  TerminalOutput output(slave);
  TerminalTty tty(slave, output);
  ASSERT_TRUE(tty.Enter().entered);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &before), 0);
  const std::string bytes = tty.Reapply();
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(bytes, "\x1b[?1003h\x1b[?1006h");
  // Once left, there is nothing to apply again.
  tty.Leave(MonotonicNow() + kSecond, {.mouse_reports = true});
  EXPECT_EQ(tty.Reapply(), "");
}

TEST_F(TerminalTtyTest, WithoutAMouseNoReportingAndTheNormalCharacterSetAtTheEnd) {
  TerminalOutput output(slave);
  TerminalTty tty(slave, output);
  tty.SetMouse(false);
  tty.SetNormalCharset("\x0f");
  const TtyEntering entering = tty.Enter();
  ASSERT_TRUE(entering.entered) << entering.error;
  EXPECT_EQ(entering.bytes, "");
  EXPECT_EQ(tty.Reapply(), "");
  EXPECT_FALSE(tty.Mouse());
  tty.Leave(MonotonicNow() + kSecond, {});
  EXPECT_EQ(Sent(), "\x1b[0m\x0f\x1b[?1006l\x1b[?1003l\x1b[?25h\x1b[0 q");
}

TEST_F(TerminalTtyTest, LeavingATerminalThatReadsNothingDropsItsBacklogInBoundedTime) {
  TerminalOutput output(slave);
  TerminalTty tty(slave, output);
  ASSERT_TRUE(tty.Enter().entered);
  // Screen output until the terminal has had no room for a while.
  const std::string screen(4096, 'x');
  std::size_t queued = 0;
  for (;;) {
    const ssize_t n = write(output.Fd(), screen.data(), screen.size());
    if (n > 0) {
      queued += std::size_t(n);
      continue;
    }
    ASSERT_EQ(errno, EAGAIN);
    pollfd p{output.Fd(), POLLOUT, 0};
    if (poll(&p, 1, 50) == 0) break;
  }
  ASSERT_GT(queued, 2 * screen.size());
  const auto start = std::chrono::steady_clock::now();
  tty.Leave(MonotonicNow() + kSecond / 10, {.mouse_reports = true});
  const auto took = std::chrono::steady_clock::now() - start;
  // The deadline, then the drain's pause for reports in flight.
  EXPECT_LT(took, std::chrono::milliseconds(700));
  // What the terminal reads next gives it back: of the backlog, no more is left before it
  // than the terminal had taken in already.
  const std::string sent = Sent();
  const std::string& end = kRestore;
  ASSERT_GE(sent.size(), end.size());
  EXPECT_EQ(sent.substr(sent.size() - end.size()), end);
  EXPECT_LE(sent.size() - end.size(), std::size_t{4096}) << "of " << queued << " queued";
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST_F(TerminalTtyTest, EnterFailsOnSomethingThatIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalOutput output(fds[1]);
  TerminalTty tty(fds[0], output);
  const TtyEntering entering = tty.Enter();
  EXPECT_FALSE(entering.entered);
  EXPECT_NE(entering.error.find("terminal"), std::string::npos) << entering.error;
  EXPECT_EQ(entering.bytes, "");
  EXPECT_FALSE(tty.Entered());
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace keldar
