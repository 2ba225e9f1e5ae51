// The signals a terminal program must answer, brought to its input wait through a
// self-pipe, and a last-moment terminal restore for the signals that crash the program.
#pragma once

#include <termios.h>

#include <csignal>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keldar {

class TerminalSignals {
 public:
  // Catches SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP and SIGCONT (each writes its
  // number into the pipe, nothing else) and SIGSEGV, SIGABRT, SIGBUS, SIGFPE (restore the
  // terminal as armed, then die of the signal). One set may be installed at a time; null
  // with the cause in error when that fails.
  static std::unique_ptr<TerminalSignals> Install(std::string& error);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The pipe's reading end: readable while caught signals wait to be taken.
  int Fd() const { return read_fd_; }
  // Appends the signals caught since the last call, in arrival order.
  void Take(std::vector<int>& signals);
  // Puts back the dispositions found at Install (idempotent).
  void Uninstall();
  // Stops the process as SIGTSTP would have without the handler; returns once continued.
  void StopProcess();

 private:
  TerminalSignals(int read_fd, int write_fd);
  bool Catch(std::string& error);

  int read_fd_;
  int write_fd_;
  bool installed_ = false;
  struct Saved {
    int signo;
    struct sigaction action;
  };
  std::vector<Saved> saved_;
};

// What the crash handler writes to out_fd and the modes it puts back on tty_fd. Everything
// is copied, so that the handler touches only its own memory.
void ArmCrashRestore(int out_fd, int tty_fd, const termios& modes, std::string_view bytes);
void DisarmCrashRestore();

}  // namespace keldar
