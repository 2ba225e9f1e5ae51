// What names in lower case cost in memory: among 200,000 sceneries named a0000000.sc1 and
// among the same named A0000000.SC1, the peak resident memory of keldar --show, of keldar
// at its menu and of keldar with its picker open. A lower-case name is the same DOS name
// and should cost next to nothing more; the figure is the difference per name.
#include <vector>

#include "commands.h"
#include "figures.h"
#include "process_stats.h"

namespace keldar::bench {

namespace {

constexpr int kCount = 200000;
constexpr int kRounds = 3;
constexpr double kMaxBytesPerName = 4;
constexpr double kTimeoutMs = 60000;
constexpr double kQuietMs = 200;

enum Stage { kShow, kMenu, kPicker, kStages };
const char* const kStageNames[kStages] = {"keldar --show", "keldar at its menu",
                                          "keldar with the picker open"};

// The peak memory in KiB at each stage, from one round in a directory; empty with a
// failure.
std::vector<long> PeaksIn(const Programs& programs, const SceneryDir& scenery,
                          std::string& failure) {
  const std::string& dir = scenery.dir.Path();
  const long shown_kb = PeakKbOfCommand({programs.keldar, "--show"}, dir);
  if (shown_kb < 0) {
    failure = "keldar --show failed";
    return {};
  }
  const auto term = StartKeldar(programs, dir);
  if (!term->Started() || WaitFor(
                              *term, [&] { return KeldarMenuShown(*term); }, kTimeoutMs) < 0) {
    failure = "the menu never showed";
    return {};
  }
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  const long menu_kb = PeakKb(term->Pid());
  const MadeScenery first = Scratch::SortedSceneries(1).front();
  term->Send("l");
  if (WaitFor(
          *term, [&] { return PickerShows(*term, first.name, first.size); }, kTimeoutMs) < 0) {
    failure = "the picker never showed " + first.name;
    return {};
  }
  const long picker_kb = PeakKb(term->Pid());
  if (menu_kb < 0 || picker_kb < 0) {
    failure = "/proc could not be read";
    return {};
  }
  return {shown_kb, menu_kb, picker_kb};
}

}  // namespace

void MemoryFigures(const Programs& programs, SceneryDirs& dirs, Report& report) {
  const SceneryDir upper = dirs.Get(kCount, NameCase::Upper);
  const SceneryDir lower = dirs.Get(kCount, NameCase::Lower);
  std::vector<double> upper_kb[kStages], lower_kb[kStages];
  for (int round = 0; round < kRounds; ++round) {
    ThrowIfInterrupted();
    std::string failure;
    // Each case goes first in every other round.
    const bool upper_first = round % 2 == 0;
    const std::vector<long> first = PeaksIn(programs, upper_first ? upper : lower, failure);
    const std::vector<long> second = PeaksIn(programs, upper_first ? lower : upper, failure);
    if (!failure.empty()) {
      report.Fail(Format("peak memory among %d names: %s", kCount, failure.c_str()));
      return;
    }
    for (int stage = 0; stage < kStages; ++stage) {
      const auto at = static_cast<std::size_t>(stage);
      upper_kb[stage].push_back(static_cast<double>(upper_first ? first[at] : second[at]));
      lower_kb[stage].push_back(static_cast<double>(upper_first ? second[at] : first[at]));
    }
  }
  for (int stage = 0; stage < kStages; ++stage) {
    const double upper_peak = Median(upper_kb[stage]), lower_peak = Median(lower_kb[stage]);
    const double per_name = (lower_peak - upper_peak) * 1024 / kCount;
    report.Check(per_name <= kMaxBytesPerName,
                 Format("peak memory among %d names (median of %d), %s: lower-case names %.2f "
                        "MB, upper-case %.2f MB; %+.1f B per name (bound <= %.0f)",
                        kCount, kRounds, kStageNames[stage], lower_peak * 1024 / 1e6,
                        upper_peak * 1024 / 1e6, per_name, kMaxBytesPerName));
  }
}

}  // namespace keldar::bench
