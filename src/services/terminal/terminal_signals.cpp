#include "services/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace keldar {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// The handlers' view: plain values, written before the handlers can see them.
volatile sig_atomic_t pipe_write_fd = -1;

struct CrashRestore {
  int out_fd = -1;
  int tty_fd = -1;
  termios modes{};
  char bytes[256] = {};
  std::size_t size = 0;
};
CrashRestore crash_restore;
volatile sig_atomic_t crash_armed = 0;

void OnSignal(int signo) {
  const int saved_errno = errno;
  const int fd = pipe_write_fd;
  if (fd >= 0) {
    const unsigned char b = static_cast<unsigned char>(signo);
    // A full pipe already holds enough wake-ups; the byte may be dropped.
    [[maybe_unused]] ssize_t n = write(fd, &b, 1);
  }
  errno = saved_errno;
}

void OnCrash(int signo) {
  if (crash_armed) {
    crash_armed = 0;
    [[maybe_unused]] ssize_t n =
        write(crash_restore.out_fd, crash_restore.bytes, crash_restore.size);
    tcsetattr(crash_restore.tty_fd, TCSANOW, &crash_restore.modes);
  }
  // The handler was installed with SA_RESETHAND: the signal now takes its default course,
  // at once or when this handler returns.
  raise(signo);
}

}  // namespace

void ArmCrashRestore(int out_fd, int tty_fd, const termios& modes, std::string_view bytes) {
  crash_armed = 0;
  crash_restore.out_fd = out_fd;
  crash_restore.tty_fd = tty_fd;
  crash_restore.modes = modes;
  crash_restore.size = std::min(bytes.size(), sizeof crash_restore.bytes);
  std::memcpy(crash_restore.bytes, bytes.data(), crash_restore.size);
  crash_armed = 1;
}

void DisarmCrashRestore() { crash_armed = 0; }

TerminalSignals::TerminalSignals(int read_fd, int write_fd)
    : read_fd_(read_fd), write_fd_(write_fd) {}

std::unique_ptr<TerminalSignals> TerminalSignals::Install(std::string& error) {
  if (pipe_write_fd >= 0) {
    error = "signal handling is already installed";
    return nullptr;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<TerminalSignals> s(new TerminalSignals(fds[0], fds[1]));
  if (!s->Catch(error)) return nullptr;
  return s;
}

bool TerminalSignals::Catch(std::string& error) {
  pipe_write_fd = write_fd_;
  installed_ = true;
  for (int signo : kCaught) {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    Saved saved{signo, {}};
    if (sigaction(signo, &sa, &saved.action) != 0) {
      error = std::string("cannot catch a signal: ") + std::strerror(errno);
      Uninstall();
      return false;
    }
    saved_.push_back(saved);
  }
  for (int signo : kCrashes) {
    struct sigaction sa {};
    sa.sa_handler = OnCrash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    Saved saved{signo, {}};
    if (sigaction(signo, &sa, &saved.action) == 0) saved_.push_back(saved);
  }
  return true;
}

TerminalSignals::~TerminalSignals() {
  Uninstall();
  close(read_fd_);
  close(write_fd_);
}

void TerminalSignals::Uninstall() {
  if (!installed_) return;
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    sigaction(it->signo, &it->action, nullptr);
  }
  saved_.clear();
  DisarmCrashRestore();
  pipe_write_fd = -1;
  installed_ = false;
}

void TerminalSignals::Take(std::vector<int>& signals) {
  unsigned char buf[64];
  for (;;) {
    const ssize_t n = read(read_fd_, buf, sizeof buf);
    if (n > 0) {
      signals.insert(signals.end(), buf, buf + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

void TerminalSignals::StopProcess() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t old;
  pthread_sigmask(SIG_UNBLOCK, &tstp, &old);
  raise(SIGTSTP);  // returns when continued (at once in an orphaned process group)
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace keldar
