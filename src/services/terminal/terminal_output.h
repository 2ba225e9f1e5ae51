// The terminal's output side: writes that never block, so that a terminal that stops
// reading can hold up neither a signal nor the end of the program.
#pragma once

#include <string_view>

#include "services/core/ticks.h"

namespace keldar {

// A descriptor of the terminal for writing without blocking. The terminal is opened once
// more, so that O_NONBLOCK is this program's alone: the shell shares the descriptors it
// passed on and must get them back as they were, even after a SIGKILL. Where it cannot be
// opened again, the given descriptor itself is used, with O_NONBLOCK until Release().
class TerminalOutput {
 public:
  explicit TerminalOutput(int fd);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  int Fd() const { return fd_; }
  // The status flags to put back on Fd() at the very end, or -1 when there are none.
  int FlagsToRestore() const { return restore_flags_; }
  // Puts the given descriptor's flags back (idempotent): for what is written at the very
  // end and for a program started in this one's place. Fd() still works.
  void Release();

 private:
  int fd_ = -1;
  bool own_ = false;
  int restore_flags_ = -1;
};

// How a WriteOut() ended.
enum class WriteEnd {
  Done,      // everything was written
  Woken,     // wake_fd became readable while the terminal had no room
  TimedOut,  // the deadline passed while the terminal had no room
  Failed,    // the terminal refused the write (it went away)
};

struct Written {
  WriteEnd end = WriteEnd::Done;
  // The back of the data that is not written yet (empty when Done).
  std::string_view rest;
};

// Writes data to a non-blocking descriptor. While the terminal has no room it waits in
// one poll for room, for wake_fd (-1: none) and for the deadline (kNoDeadline: none).
Written WriteOut(int fd, std::string_view data, int wake_fd, Nanos deadline);

}  // namespace keldar
