#include "services/terminal/terminal_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

constexpr int kOpenFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

// The controlling terminal opened again when fd is it, else -1: fd's terminal is the
// controlling one of this process's session, and a session has but one.
int ReopenControlling(int fd) {
  pid_t fd_session = 0;
  if (ioctl(fd, TIOCGSID, &fd_session) != 0) return -1;
  const int again = open("/dev/tty", kOpenFlags);
  if (again < 0) return -1;
  pid_t session = 0;
  if (ioctl(again, TIOCGSID, &session) != 0 || session != fd_session) {
    close(again);
    return -1;
  }
  return again;
}

// The terminal of fd opened again through its link in /proc, or -1.
int ReopenLinked(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int again = open(path.c_str(), kOpenFlags);
  if (again < 0) return -1;
  struct stat was {};
  struct stat is {};
  if (fstat(fd, &was) != 0 || fstat(again, &is) != 0 || !isatty(again) ||
      was.st_rdev != is.st_rdev) {
    close(again);
    return -1;
  }
  return again;
}

// The same terminal opened again, or -1. Mostly it is the controlling terminal, which
// /dev/tty opens at a fifth of what the descriptor's link in /proc costs a new process.
int Reopen(int fd) {
  const int again = ReopenControlling(fd);
  return again >= 0 ? again : ReopenLinked(fd);
}

}  // namespace

TerminalOutput::TerminalOutput(int fd) {
  fd_ = Reopen(fd);
  if (fd_ >= 0) {
    own_ = true;
    return;
  }
  fd_ = fd;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
    restore_flags_ = flags;
  }
}

TerminalOutput::~TerminalOutput() {
  Release();
  if (own_) close(fd_);
}

void TerminalOutput::Release() {
  if (restore_flags_ >= 0) fcntl(fd_, F_SETFL, restore_flags_);
  restore_flags_ = -1;
}

Written WriteOut(int fd, std::string_view data, int wake_fd, Nanos deadline) {
  const auto end = [&data](WriteEnd how) { return Written{how, data}; };
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return end(WriteEnd::Failed);
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_fd, POLLIN, 0}};
    const int r = PollUntil(fds, wake_fd >= 0 ? 2 : 1, deadline);
    if (r < 0) return end(WriteEnd::Failed);
    if (wake_fd >= 0 && (fds[1].revents & POLLIN)) return end(WriteEnd::Woken);
    if (r == 0 && deadline != kNoDeadline && MonotonicNow() >= deadline) {
      return end(WriteEnd::TimedOut);
    }
  }
  return end(WriteEnd::Done);
}

}  // namespace keldar
