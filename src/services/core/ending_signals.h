// The signals whose default action ends the process and that can arrive from outside at
// any moment: the ones the terminal answers through its pipe, and the ones an update of a
// file holds back until it is done.
#pragma once

#include <signal.h>

namespace keldar {

// The real-time signals (SIGRTMIN to SIGRTMAX) join these; see ForEachEndingSignal.
inline constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1,
                                         SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF,
                                         SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,    SIGSTKFLT};

// Calls f for every ending signal, the real-time ones included.
template <typename F>
void ForEachEndingSignal(F f) {
  for (int signo : kEndingSignals) f(signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) f(signo);
}

}  // namespace keldar
