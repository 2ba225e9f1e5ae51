// Start-up to the first whole screen: keldar's menu against dialog's yes/no prompt, run
// alternately so that both see the same machine.
#include <vector>

#include "figures.h"
#include "scratch.h"

namespace keldar::bench {

namespace {

constexpr int kRuns = 20;
constexpr double kTimeoutMs = 5000;

// Milliseconds from the fork to the whole first screen; negative when it never came.
double TimeToScreen(std::unique_ptr<PtyTerminal> (*start)(const Programs&, const std::string&),
                    bool (*shown)(const PtyTerminal&), const Programs& programs,
                    const std::string& cwd) {
  const double forked = NowMs();
  const auto term = start(programs, cwd);
  if (!term->Started()) return -1;
  const double done = WaitFor(
      *term, [&] { return shown(*term); }, kTimeoutMs);
  return done < 0 ? -1 : done - forked;
}

}  // namespace

void StartupFigure(const Programs& programs, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  std::vector<double> keldar, dialog;
  for (int run = 0; run < kRuns; ++run) {
    const double k = TimeToScreen(StartKeldar, KeldarMenuShown, programs, dir.Path());
    const double d = TimeToScreen(StartDialog, DialogPromptShown, programs, dir.Path());
    if (k < 0 || d < 0) {
      report.Fail(Format("start-up to menu: %s never showed its whole first screen",
                         k < 0 ? "keldar" : "dialog"));
      return;
    }
    keldar.push_back(k);
    dialog.push_back(d);
  }
  const double km = Median(keldar), dm = Median(dialog);
  const double ratio = km / dm;
  report.Check(ratio <= 1.0,
               Format("start-up to menu (median of %d): keldar %.1f ms, dialog %.1f ms, "
                      "ratio %.2f (bound <= 1)",
                      kRuns, km, dm, ratio));
}

}  // namespace keldar::bench
