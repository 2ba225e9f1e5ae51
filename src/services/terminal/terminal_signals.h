// The signals a terminal program must answer, brought to its input wait through a
// self-pipe, and a last-moment terminal restore for the signals that crash the program.
#pragma once

#include <signal.h>
#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keldar {

class TerminalSignals;

// The signals caught, or the cause why they could not be.
struct SignalsInstalling {
  std::unique_ptr<TerminalSignals> signals;
  std::string error;
};

class TerminalSignals {
 public:
  // Catches every signal whose default action ends the process and SIGWINCH, SIGTSTP and
  // SIGCONT: the asynchronous ones write their number into the pipe, nothing else; the
  // faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) restore the terminal
  // as armed and die of the signal at once, since the program cannot go on. The faults are
  // caught at once; the others are held back (blocked in this thread) until CatchHeld, so
  // that making the pipe and catching them one by one need not come before the first
  // screen: one that comes meanwhile waits, and reaches the pipe then. One set may be
  // installed at a time; no set, and the cause, when that fails.
  static SignalsInstalling Install();
  // Makes the pipe and catches the signals held back since Install (idempotent); those that
  // came meanwhile are in the pipe when it returns. Where no pipe can be made, they stay
  // held back until Uninstall. It puts back the mask found at Install, so it is not
  // called inside a SignalHold (an update of a file), whose signals it would let go: the
  // surface calls it from its own waits, which no update spans.
  void CatchHeld();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The pipe's reading end: readable while caught signals wait to be taken; -1 before
  // CatchHeld has made it.
  int Fd() const { return read_fd_; }
  // The signals caught since the last call, in arrival order.
  std::vector<int> Take();
  // Puts back the dispositions and the signal mask found at Install (idempotent). A signal
  // still held back then takes its course.
  void Uninstall();
  // Stops the process as SIGTSTP would have without the handler; returns once continued.
  void StopProcess();

 private:
  TerminalSignals() = default;
  void Hold();
  // Sets the action, keeping what it replaces; a signal that cannot be caught (none of
  // these can fail) keeps its disposition.
  void Catch(int signo, const struct sigaction& action);

  int read_fd_ = -1;
  int write_fd_ = -1;
  bool installed_ = false;
  bool holding_ = false;
  sigset_t mask_before_{};
  struct Saved {
    int signo;
    struct sigaction action;
  };
  std::vector<Saved> saved_;
};

// True for a caught signal that asks the program to end (all but SIGWINCH, SIGTSTP and
// SIGCONT); the program then ends by that signal once the terminal is given back.
bool EndsProgram(int signo);

// Blocks the pipe's signals in the calling thread while it lives, so that the threads
// started meanwhile (which inherit the mask) leave them to this one. The faults stay
// open: they belong to the thread that causes them.
class PipeSignalsBlocked {
 public:
  PipeSignalsBlocked();
  ~PipeSignalsBlocked();
  PipeSignalsBlocked(const PipeSignalsBlocked&) = delete;
  PipeSignalsBlocked& operator=(const PipeSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// What the crash handler writes to out_fd (which must not block), the modes it puts back
// on tty_fd and the status flags it puts back on out_fd (-1: none). Everything is copied,
// so that the handler touches only its own memory.
void ArmCrashRestore(int out_fd, int tty_fd, const termios& modes, std::string_view bytes,
                     int out_flags);
void DisarmCrashRestore();

}  // namespace keldar
