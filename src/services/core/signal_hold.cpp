/*
 * Adds signals to the calling thread's blocked set for the length of a scope.
 */
#include "services/core/signal_hold.h"

#include <pthread.h>

#include "services/core/ending_signals.h"

namespace keldar {

SignalHold::SignalHold() {
  sigset_t held;
  sigemptyset(&held);
  ForEachEndingSignal([&](int signo) { sigaddset(&held, signo); });
  sigaddset(&held, SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

// Restoring the saved mask, not unblocking, lets an inner hold end while an outer one still
// blocks.
SignalHold::~SignalHold() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace keldar
