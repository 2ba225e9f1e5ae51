#include "probe.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace keldar::bench {

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }
}  // namespace

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void CatchInterrupts() {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // A reader that goes away early (bench | head) ends the bench the same orderly way.
  // Caught rather than ignored, so that the programs started keep their default.
  sigaction(SIGPIPE, &sa, nullptr);
}

void ThrowIfInterrupted() {
  if (interrupted) throw Interrupted{};
}

double WaitFor(PtyTerminal& term, const std::function<bool()>& ready, double timeout_ms) {
  const double end = NowMs() + timeout_ms;
  std::size_t seen = static_cast<std::size_t>(-1);
  term.AwaitOutput(PtyTerminal::Millis(0));
  for (;;) {
    ThrowIfInterrupted();
    if (term.Output().size() != seen) {
      // The screen is as it is from the moment the bytes were taken in, not from when
      // the predicate is done reading it.
      const double taken = NowMs();
      seen = term.Output().size();
      if (ready()) return taken;
    }
    if (NowMs() >= end) return -1;
    // Asleep until output comes: a bench that spins would keep a program it just started
    // off its own CPU.
    term.AwaitOutput(PtyTerminal::Millis(10));
  }
}

bool WaitIdle(PtyTerminal& term, double quiet_ms, double timeout_ms) {
  const double end = NowMs() + timeout_ms;
  std::size_t seen = term.Output().size();
  double last = NowMs();
  for (;;) {
    ThrowIfInterrupted();
    term.Pump(PtyTerminal::Millis(5));
    const double now = NowMs();
    if (term.Output().size() != seen) {
      seen = term.Output().size();
      last = now;
    } else if (now - last >= quiet_ms) {
      return true;
    }
    if (now >= end) return false;
  }
}

Snapshot Snap(const PtyTerminal& term, int rows, int cols) {
  Snapshot cells;
  cells.reserve(static_cast<std::size_t>(rows * cols));
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      cells.push_back({term.CharAt(r, c), term.FgAt(r, c), term.BgAt(r, c), term.BlinkAt(r, c)});
    }
  }
  return cells;
}

int ChangedCells(const Snapshot& before, const Snapshot& after) {
  int changed = 0;
  const std::size_t n = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!(before[i] == after[i])) ++changed;
  }
  return changed + static_cast<int>(std::max(before.size(), after.size()) - n);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double MedianOfRatios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

}  // namespace keldar::bench
