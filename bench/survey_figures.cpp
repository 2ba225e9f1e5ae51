// The survey of the scenery sizes: keldar --show beside the floor's scan of the same
// directory (one getdents64 pass, fstatat on the matching names), the two taking turns,
// judged by the median of the rounds' ratios. Both must find the same largest sizes.
#include <vector>

#include "commands.h"
#include "figures.h"

namespace keldar::bench {

namespace {

constexpr double kMaxToFloor = 1.1;

// The lines of what --show prints that the floor prints as well.
std::string Largest(const std::string& printed) {
  std::string lines;
  std::size_t at = 0;
  while (at < printed.size()) {
    const std::size_t end = printed.find('\n', at);
    const std::string line = printed.substr(at, end - at);
    if (line.rfind("LARGEST ", 0) == 0) lines += line + "\n";
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

}  // namespace

void SurveyFigure(const Programs& programs, const SceneryDir& scenery, int runs, Report& report) {
  const std::string& dir = scenery.dir.Path();
  const std::vector<std::string> keldar = {programs.keldar, "--show"};
  const std::vector<std::string> floor = {programs.scan_sizes};
  // Looked at once, which warms the directory cache for the rounds that count.
  const auto shown = CommandOutput(keldar, dir);
  const auto scanned = CommandOutput(floor, dir);
  if (!shown || !scanned || Largest(*shown).empty() || Largest(*shown) != Largest(*scanned)) {
    report.Fail(
        Format("the survey of %d names: keldar --show and the floor's scan do not find "
               "the same largest sizes",
               scenery.count));
    return;
  }
  std::vector<double> keldar_ms, floor_ms;
  for (int run = 0; run < runs; ++run) {
    ThrowIfInterrupted();
    // Each goes first in every other round.
    double k = -1, f = -1;
    if (run % 2 == 0) {
      k = TimeCommand(keldar, dir);
      f = TimeCommand(floor, dir);
    } else {
      f = TimeCommand(floor, dir);
      k = TimeCommand(keldar, dir);
    }
    if (k < 0 || f < 0) {
      report.Fail(Format("the survey of %d names: %s failed", scenery.count,
                         k < 0 ? "keldar --show" : "the floor's scan"));
      return;
    }
    keldar_ms.push_back(k);
    floor_ms.push_back(f);
  }
  const double ratio = MedianOfRatios(keldar_ms, floor_ms);
  report.Check(
      ratio <= kMaxToFloor,
      Format("the survey of %d names (%d rounds): keldar --show %.1f ms, floor: "
             "getdents64 + fstatat on the matches %.1f ms; median ratio of the rounds "
             "%.2f (bound <= %.1f)",
             scenery.count, runs, Median(keldar_ms), Median(floor_ms), ratio, kMaxToFloor));
}

}  // namespace keldar::bench
