// The terminal modes on a pseudo-terminal pair: raw mode and mouse reporting on entry, and
// on leaving the restore bytes, the drain of input in flight and the saved modes back.
#include "services/terminal/terminal_tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>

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

TEST_F(TerminalTtyTest, EnterSetsRawModeAndMouseReporting) {
  TerminalTty tty(slave, slave);
  std::string error;
  ASSERT_TRUE(tty.Enter(error)) << error;
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 0);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(Sent(), "\x1b[?1003h\x1b[?1006h");
}

TEST_F(TerminalTtyTest, LeaveRestoresAndDrainsUntilTheCursorReport) {
  TerminalTty tty(slave, slave);
  tty.SetLastRow(25);
  std::string error;
  ASSERT_TRUE(tty.Enter(error));
  Sent();
  // A late mouse report, then the terminal's answer to the position request.
  Type("\x1b[<35;10;5M\x1b[<0;10;5M\x1b[26;1R");
  const auto start = std::chrono::steady_clock::now();
  tty.Leave();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(Sent(), "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?25h\x1b[0 q\x1b[25;1H\r\n\x1b[6n");
  EXPECT_FALSE(InputLeft());
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_FALSE(tty.Entered());
  // Leaving again sends nothing.
  tty.Leave();
  EXPECT_EQ(Sent(), "");
}

TEST_F(TerminalTtyTest, DrainGivesUpWhenTheTerminalDoesNotAnswer) {
  TerminalTty tty(slave, slave);
  std::string error;
  ASSERT_TRUE(tty.Enter(error));
  Type("\x1b[<35;10;5M");
  const auto start = std::chrono::steady_clock::now();
  tty.Leave();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(190));
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_FALSE(InputLeft());
}

TEST_F(TerminalTtyTest, ReapplyAfterAnotherProgramChangedTheModes) {
  TerminalTty tty(slave, slave);
  std::string error;
  ASSERT_TRUE(tty.Enter(error));
  Sent();
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &before), 0);
  tty.Reapply();
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(Sent(), "\x1b[?1003h\x1b[?1006h");
}

TEST_F(TerminalTtyTest, EnterFailsOnSomethingThatIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalTty tty(fds[0], fds[1]);
  std::string error;
  EXPECT_FALSE(tty.Enter(error));
  EXPECT_NE(error.find("terminal"), std::string::npos) << error;
  EXPECT_FALSE(tty.Entered());
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace keldar
