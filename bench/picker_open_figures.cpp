// keldar started afresh among many sceneries: its start-up beside find, sort and tail doing
// the same survey, then opening the picker beside find listing the names and beside the
// floor's one pass over the directory, all timed in the same round so that they see the
// same machine, keldar first in every other round.
#include <algorithm>
#include <vector>

#include "commands.h"
#include "figures.h"
#include "process_stats.h"

namespace keldar::bench {

namespace {

constexpr double kTimeoutMs = 60000;
constexpr double kQuietMs = 200;

struct Round {
  double startup_ms = -1, open_ms = -1;
  long peak_kb = -1;
};

// One fresh keldar: fork to the whole menu, then "l" to the whole picker.
Round TimeKeldar(const Programs& programs, const std::string& dir, const MadeScenery& first) {
  Round round;
  const double forked = NowMs();
  const auto term = StartKeldar(programs, dir);
  if (!term->Started()) return round;
  const double shown = WaitFor(
      *term, [&] { return KeldarMenuShown(*term); }, kTimeoutMs);
  if (shown < 0) return round;
  round.startup_ms = shown - forked;
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  const double asked = NowMs();
  term->Send("l");
  const double listed = WaitFor(
      *term, [&] { return PickerShows(*term, first.name, first.size); }, kTimeoutMs);
  if (listed < 0) return round;
  round.open_ms = listed - asked;
  round.peak_kb = PeakKb(term->Pid());
  return round;
}

}  // namespace

PickerOpenRuns MeasurePickerOpen(const Programs& programs, const SceneryDir& scenery, int runs) {
  const std::string& dir = scenery.dir.Path();
  const MadeScenery first = Scratch::SortedSceneries(scenery.count).front();
  const std::string survey = "find . -maxdepth 1 -name '*.SC1' -printf '%s\\n' | sort -n | tail -1";
  PickerOpenRuns result;
  result.runs = runs;
  std::vector<double> startup, surveyed, opened, found, listed;
  // The first round only warms the directory cache and is not counted.
  for (int run = 0; run <= runs; ++run) {
    ThrowIfInterrupted();
    // keldar is gone before the others run, so that nothing of it competes with them; it
    // goes first in every other round.
    Round round;
    const auto time_keldar = [&] { round = TimeKeldar(programs, dir, first); };
    if (run % 2 == 0) time_keldar();
    const double survey_ms = TimeCommand({"sh", "-c", survey}, dir);
    const double find_ms = TimeCommand({"find", ".", "-maxdepth", "1", "-iname", "*.sc1"}, dir);
    const double list_ms = TimeCommand({programs.list_names}, dir);
    if (run % 2 == 1) time_keldar();
    if (round.startup_ms < 0) result.failure = "the menu never showed";
    if (round.startup_ms >= 0 && round.open_ms < 0) result.failure = first.name + " never listed";
    if (round.open_ms >= 0 && round.peak_kb < 0) result.failure = "/proc could not be read";
    if (survey_ms < 0 || find_ms < 0) result.failure = "find failed";
    if (list_ms < 0) result.failure = "the floor's pass failed";
    if (!result.failure.empty()) return result;
    if (run == 0) continue;
    startup.push_back(round.startup_ms);
    surveyed.push_back(survey_ms);
    opened.push_back(round.open_ms);
    found.push_back(find_ms);
    listed.push_back(list_ms);
    result.peak_kb = std::max(result.peak_kb, round.peak_kb);
  }
  result.startup_ms = Median(startup);
  result.survey_ms = Median(surveyed);
  result.open_ms = Median(opened);
  result.find_ms = Median(found);
  result.list_ms = Median(listed);
  result.open_to_list = MedianOfRatios(opened, listed);
  return result;
}

}  // namespace keldar::bench
