// Terminal output on a pseudo-terminal pair: a descriptor of its own that never blocks,
// the shared one left alone (or put back), and each way a write that waits can end.
#include "services/terminal/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

bool NonBlocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

class TerminalOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    if (master >= 0) close(master);
    close(slave);
  }
  // Writes until the terminal has had no room for a while.
  static void Fill(int fd) {
    const std::string block(4096, 'x');
    for (;;) {
      if (write(fd, block.data(), block.size()) > 0) continue;
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 50) == 0) return;
    }
  }

  int master = -1;
  int slave = -1;
};

dev_t DeviceOf(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? st.st_rdev : 0;
}

// The pair is not this process's controlling terminal: /dev/tty, where it opens at all,
// is another terminal, which must not be taken for this one.
TEST_F(TerminalOutputTest, OpensTheTerminalAgainAndLeavesTheSharedDescriptorAlone) {
  TerminalOutput output(slave);
  EXPECT_NE(output.Fd(), slave);
  EXPECT_TRUE(isatty(output.Fd()));
  EXPECT_EQ(DeviceOf(output.Fd()), DeviceOf(slave));
  EXPECT_TRUE(NonBlocking(output.Fd()));
  EXPECT_FALSE(NonBlocking(slave));
  EXPECT_EQ(output.FlagsToRestore(), -1);
  EXPECT_NE(fcntl(output.Fd(), F_GETFD) & FD_CLOEXEC, 0);
}

// In a session whose controlling terminal it is (as a shell starts keldar), the terminal
// is opened again as /dev/tty: writes reach it, and the shared descriptor is left alone.
TEST_F(TerminalOutputTest, OpensTheControllingTerminalAgain) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(2);
    TerminalOutput output(slave);
    struct stat tty {};
    const bool reopened = output.Fd() != slave && NonBlocking(output.Fd()) && !NonBlocking(slave) &&
                          stat("/dev/tty", &tty) == 0 && DeviceOf(output.Fd()) == tty.st_rdev;
    const bool written = write(output.Fd(), "seen", 4) == 4;
    _exit(reopened && written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  char got[8] = {};
  pollfd p{master, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_EQ(read(master, got, sizeof got), 4);
  EXPECT_EQ(std::string(got), "seen");
}

TEST_F(TerminalOutputTest, WhereItCannotReopenItPutsTheFlagsBack) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int flags = fcntl(fds[1], F_GETFL);
  {
    TerminalOutput output(fds[1]);
    EXPECT_EQ(output.Fd(), fds[1]);
    EXPECT_TRUE(NonBlocking(fds[1]));
    EXPECT_EQ(output.FlagsToRestore(), flags);
    output.Release();
    EXPECT_EQ(fcntl(fds[1], F_GETFL), flags);
    EXPECT_EQ(output.FlagsToRestore(), -1);
  }
  EXPECT_EQ(fcntl(fds[1], F_GETFL), flags);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(TerminalOutputTest, WriteOutEndsEachWayItCan) {
  TerminalOutput output(slave);
  Written written = WriteOut(output.Fd(), "hello", -1, kNoDeadline);
  EXPECT_EQ(written.end, WriteEnd::Done);
  EXPECT_TRUE(written.rest.empty());

  Fill(output.Fd());
  const std::string more = "more";
  // The deadline passes while the terminal has no room.
  const auto start = std::chrono::steady_clock::now();
  written = WriteOut(output.Fd(), more, -1, MonotonicNow() + 100'000'000);
  EXPECT_EQ(written.end, WriteEnd::TimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(written.rest, more);
  // A readable wake descriptor ends the wait at once, without a deadline.
  int wake[2];
  ASSERT_EQ(pipe(wake), 0);
  ASSERT_EQ(write(wake[1], "w", 1), 1);
  written = WriteOut(output.Fd(), more, wake[0], kNoDeadline);
  EXPECT_EQ(written.end, WriteEnd::Woken);
  EXPECT_EQ(written.rest, more);
  close(wake[0]);
  close(wake[1]);
  // The terminal goes away.
  close(master);
  master = -1;
  written = WriteOut(output.Fd(), more, -1, kNoDeadline);
  EXPECT_EQ(written.end, WriteEnd::Failed);
  EXPECT_EQ(written.rest, more);
}

}  // namespace
}  // namespace keldar
