// Measuring a program in a pseudo-terminal: a monotonic clock, waits that look at the
// screen as soon as output arrives, screen snapshots compared cell by cell, and medians.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/pty_terminal.h"

namespace keldar::bench {

using testing::PtyTerminal;

// Milliseconds on CLOCK_MONOTONIC.
double NowMs();

// Thrown by the waits once SIGINT, SIGTERM, SIGHUP or SIGPIPE reached the bench, so that
// every scratch directory and child is cleaned up on the way out.
struct Interrupted {};
void CatchInterrupts();
void ThrowIfInterrupted();

// Reads the output as it comes until ready() holds, asleep while none comes; the predicate
// is looked at again only when new output came. Returns the time it first held, or a negative value
// when the timeout passed first.
double WaitFor(PtyTerminal& term, const std::function<bool()>& ready, double timeout_ms);

// Pumps until no output came for quiet_ms (or the timeout passed); true when quiet.
bool WaitIdle(PtyTerminal& term, double quiet_ms, double timeout_ms);

// Every cell of the screen: character, colours and blink.
struct Cell {
  char32_t ch;
  int fg;
  int bg;
  bool blink;
  bool operator==(const Cell&) const = default;
};
using Snapshot = std::vector<Cell>;
Snapshot Snap(const PtyTerminal& term, int rows, int cols);
int ChangedCells(const Snapshot& before, const Snapshot& after);

double Median(std::vector<double> values);
// The median of the ratios a[i] / b[i] of pairs measured together, so that a machine busy
// during some pairs weighs on both sides of those pairs only; 0 without pairs.
double MedianOfRatios(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace keldar::bench
