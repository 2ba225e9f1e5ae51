// The end of a session that the program cannot answer: a signal, the terminal gone or too
// small and the user done waiting, a test script run out, or another program started in
// this one's place.
#pragma once

#include <exception>

namespace keldar {

// Thrown out of a wait (or out of a successful program start on a surface that cannot
// replace the process) when the session cannot go on. It unwinds to the entry point;
// nothing is written while it travels: no file is open while the program waits for input,
// and an update of the record that it cuts short (LOAD's notice waits between two writes)
// is undone as it unwinds.
class SessionEnded : public std::exception {
 public:
  enum class Reason {
    Signal,            // a signal asked the program to end; Signal() holds its number
    InputClosed,       // the terminal went away
    TerminalTooSmall,  // the user ended the program while the terminal was too small for it
    ScriptEnded,       // a test script ran out while the program waited for input
    ProcessReplaced,   // another program was started in place of this one
  };
  explicit SessionEnded(Reason reason, int signal = 0) : reason_(reason), signal_(signal) {}
  Reason Why() const { return reason_; }
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return "session ended"; }

 private:
  Reason reason_;
  int signal_;
};

}  // namespace keldar
