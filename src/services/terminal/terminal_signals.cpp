#include "services/terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "services/core/ending_signals.h"

namespace keldar {
namespace {

// Signals that only change the session: a resize, a stop from the terminal, a continue.
constexpr int kSessionSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// Faults: raised by the failing instruction or by abort(); the program cannot go on.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

// Calls f for every signal that goes through the pipe.
template <typename F>
void ForEachPipeSignal(F f) {
  for (int signo : kSessionSignals) f(signo);
  ForEachEndingSignal(f);
}

sigset_t PipeSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  ForEachPipeSignal([&](int signo) { sigaddset(&set, signo); });
  return set;
}

// What the signal handlers reach. A handler is called with the signal's number only, so
// what it needs must lie where it can find it without an argument: these are the one
// program-wide state of keldar, plain values written before the handlers can see them.
// The write end of the installed set's pipe: -1 while none is installed, kPipeToCome while
// one is installed and holds its signals back, before its pipe is made.
constexpr int kPipeToCome = -2;
volatile sig_atomic_t pipe_write_fd = -1;

struct CrashRestore {
  int out_fd = -1;
  int tty_fd = -1;
  int out_flags = -1;
  termios modes{};
  char bytes[256] = {};
  std::size_t size = 0;
};
// What the crash handler puts back, and whether it is armed to.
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
    const CrashRestore& r = crash_restore;
    // The terminal may have stopped reading: whatever it has not taken yet is dropped, so
    // that the restoring bytes are the next it reads.
    if (write(r.out_fd, r.bytes, r.size) != static_cast<ssize_t>(r.size)) {
      tcflush(r.out_fd, TCOFLUSH);
      [[maybe_unused]] ssize_t n = write(r.out_fd, r.bytes, r.size);
    }
    if (r.out_flags >= 0) fcntl(r.out_fd, F_SETFL, r.out_flags);
    tcsetattr(r.tty_fd, TCSANOW, &r.modes);
  }
  // The handler was installed with SA_RESETHAND: the signal now takes its default course,
  // at once or when this handler returns.
  raise(signo);
}

}  // namespace

bool EndsProgram(int signo) {
  return std::find(std::begin(kSessionSignals), std::end(kSessionSignals), signo) ==
         std::end(kSessionSignals);
}

PipeSignalsBlocked::PipeSignalsBlocked() {
  const sigset_t block = PipeSignalSet();
  pthread_sigmask(SIG_BLOCK, &block, &saved_);
}

PipeSignalsBlocked::~PipeSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

void ArmCrashRestore(int out_fd, int tty_fd, const termios& modes, std::string_view bytes,
                     int out_flags) {
  crash_armed = 0;
  crash_restore.out_fd = out_fd;
  crash_restore.tty_fd = tty_fd;
  crash_restore.out_flags = out_flags;
  crash_restore.modes = modes;
  crash_restore.size = std::min(bytes.size(), sizeof crash_restore.bytes);
  std::memcpy(crash_restore.bytes, bytes.data(), crash_restore.size);
  crash_armed = 1;
}

void DisarmCrashRestore() { crash_armed = 0; }

SignalsInstalling TerminalSignals::Install() {
  if (pipe_write_fd != -1) return {nullptr, "signal handling is already installed"};
  std::unique_ptr<TerminalSignals> s(new TerminalSignals());
  s->Hold();
  return {std::move(s), ""};
}

// The faults are caught at once: they cannot wait. The pipe's signals are held back by one
// change of the mask, until CatchHeld, which makes the pipe too.
void TerminalSignals::Hold() {
  pipe_write_fd = kPipeToCome;
  installed_ = true;
  const sigset_t held = PipeSignalSet();
  pthread_sigmask(SIG_BLOCK, &held, &mask_before_);
  holding_ = true;
  saved_.reserve(std::size(kFaults));
  struct sigaction to_crash {};
  to_crash.sa_handler = OnCrash;
  sigemptyset(&to_crash.sa_mask);
  to_crash.sa_flags = SA_RESETHAND;
  for (int signo : kFaults) Catch(signo, to_crash);
}

// One pass: the action is built once, the room for what the signals had before is made
// at once, and each signal costs its one sigaction.
void TerminalSignals::CatchHeld() {
  if (!holding_) return;
  // Without a pipe (no descriptor left) the signals stay held back, and take their course
  // once the set is uninstalled.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  pipe_write_fd = write_fd_;
  saved_.reserve(saved_.size() + std::size(kSessionSignals) + std::size(kEndingSignals) +
                 static_cast<std::size_t>(SIGRTMAX - SIGRTMIN + 1));
  struct sigaction to_pipe {};
  to_pipe.sa_handler = OnSignal;
  sigfillset(&to_pipe.sa_mask);
  to_pipe.sa_flags = SA_RESTART;
  ForEachPipeSignal([&](int signo) { Catch(signo, to_pipe); });
  // What came meanwhile reaches the handlers now, and so the pipe.
  pthread_sigmask(SIG_SETMASK, &mask_before_, nullptr);
  holding_ = false;
}

void TerminalSignals::Catch(int signo, const struct sigaction& action) {
  Saved& saved = saved_.emplace_back(Saved{signo, {}});
  if (sigaction(signo, &action, &saved.action) != 0) saved_.pop_back();
}

TerminalSignals::~TerminalSignals() {
  Uninstall();
  if (read_fd_ >= 0) close(read_fd_);
  if (write_fd_ >= 0) close(write_fd_);
}

void TerminalSignals::Uninstall() {
  if (!installed_) return;
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    sigaction(it->signo, &it->action, nullptr);
  }
  saved_.clear();
  // A signal still held back now takes the course it would have taken without this set.
  if (holding_) pthread_sigmask(SIG_SETMASK, &mask_before_, nullptr);
  holding_ = false;
  DisarmCrashRestore();
  pipe_write_fd = -1;
  installed_ = false;
}

std::vector<int> TerminalSignals::Take() {
  std::vector<int> signals;
  if (read_fd_ < 0) return signals;
  unsigned char buf[64];
  for (;;) {
    const ssize_t n = read(read_fd_, buf, sizeof buf);
    if (n > 0) {
      signals.insert(signals.end(), buf, buf + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return signals;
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
