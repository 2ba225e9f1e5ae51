// A stretch of work that no signal may cut short: an update of a file that must end whole
// (its undo included) once it has begun.
#pragma once

#include <signal.h>

namespace keldar {

// Blocks every ending signal and SIGTSTP in the calling thread while it lives. One that
// arrives meanwhile waits, and when the hold ends it is acted on at once by whatever
// disposition is in force: the terminal's handlers, or the default that ends (or stops)
// the process. The threads keldar starts block these signals for their whole life, so a
// signal sent to the process waits for this thread.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace keldar
