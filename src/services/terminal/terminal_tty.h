// The terminal's modes while keldar runs: raw input (signal and flow-control keys are
// keys, no echo, reads that never block), xterm mouse reporting where the terminal has a
// mouse, and giving all of it back.
#pragma once

#include <termios.h>

#include <string>
#include <utility>

#include "services/core/ticks.h"
#include "services/terminal/terminal_drain.h"
#include "services/terminal/terminal_output.h"

namespace keldar {

// The end of TerminalTty::Enter: raw mode with the bytes that turn mouse reporting on, for
// the caller to send, or the cause why the modes could not be read or set.
struct TtyEntering {
  bool entered = false;
  std::string bytes;
  std::string error;
};

class TerminalTty {
 public:
  // in_fd is read and holds the modes; out is written.
  TerminalTty(int in_fd, const TerminalOutput& out) : in_fd_(in_fd), out_(out) {}
  ~TerminalTty();
  TerminalTty(const TerminalTty&) = delete;
  TerminalTty& operator=(const TerminalTty&) = delete;

  // The last row of what the terminal shows: when the terminal is given back, the cursor
  // goes to the line below it (a 0 leaves the cursor where it is).
  void SetLastRow(int row);
  // Whether mouse reporting is switched on while entered (it is, unless told otherwise),
  // and the bytes that put the terminal's normal character set back at every end; both
  // take effect with the next Enter() or Reapply().
  void SetMouse(bool on) { mouse_ = on; }
  bool Mouse() const { return mouse_; }
  // The bytes that turn mouse reporting on, none without it: for switching it on while
  // entered, where the modes need not be set again.
  std::string MouseBytes() const;
  void SetNormalCharset(std::string bytes) { normal_charset_ = std::move(bytes); }

  // Saves the modes, then switches to raw mode; the bytes turn mouse reporting on where it
  // is used. Entering again gives no bytes.
  TtyEntering Enter();
  // Sets raw mode again, after something else changed it; the mouse bytes to send (none
  // when not entered, or without mouse reporting).
  std::string Reapply();
  // Resets attributes, turns mouse reporting off, shows the cursor with its default shape
  // and puts it below the last row, reads away the input in flight (terminal_drain.h) and
  // puts the saved modes back. Does nothing when not entered. A terminal that has not
  // taken the bytes by the deadline loses what it still holds of earlier output, so that
  // these bytes are the next it reads.
  void Leave(Nanos deadline, const InputInFlight& in_flight);
  bool Entered() const { return entered_; }

 private:
  std::string RestoreBytes() const;

  int in_fd_;
  const TerminalOutput& out_;
  int last_row_ = 0;
  bool mouse_ = true;
  std::string normal_charset_;
  bool entered_ = false;
  termios saved_{};
  termios raw_{};
};

}  // namespace keldar
