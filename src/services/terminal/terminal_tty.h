// The terminal's modes while keldar runs: raw input (signal and flow-control keys are
// keys, no echo, reads that never block), xterm mouse reporting, and giving all of it back.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace keldar {

class TerminalTty {
 public:
  // in_fd is read and holds the modes; out_fd is written.
  TerminalTty(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}
  ~TerminalTty() { Leave(); }
  TerminalTty(const TerminalTty&) = delete;
  TerminalTty& operator=(const TerminalTty&) = delete;

  int InFd() const { return in_fd_; }
  int OutFd() const { return out_fd_; }

  // The row the cursor is put on when the terminal is given back: the line below it
  // (a 0 leaves the cursor where it is).
  void SetLastRow(int row) { last_row_ = row; }

  // Saves the modes, then switches to raw mode and mouse reporting. false with the cause
  // in error when the modes cannot be read or set.
  bool Enter(std::string& error);
  // Sets raw mode and mouse reporting again, after something else changed them.
  void Reapply();
  // Resets attributes, turns mouse reporting off, shows the cursor with its default shape,
  // drains input still in flight, puts the saved modes back and the cursor below the last
  // row. Does nothing when not entered.
  void Leave();
  bool Entered() const { return entered_; }

 private:
  std::string RestoreBytes() const;
  void DrainInput();

  int in_fd_;
  int out_fd_;
  int last_row_ = 0;
  bool entered_ = false;
  termios saved_{};
  termios raw_{};
};

// Writes all of data, waiting while the terminal is busy. false when the write failed.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace keldar
