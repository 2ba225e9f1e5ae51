// keldar --list beside keldar --show among 100,000 names: the list reads the text and the
// sizes of every scenery and looks for the files the picker leaves out, and may take at
// most a fifth longer than the survey --show makes of the same directory. The two take
// turns, each round in another order, and are judged by the median of the rounds' ratios.
#include <string>
#include <vector>

#include "commands.h"
#include "figures.h"

namespace keldar::bench {

namespace {

constexpr int kNames = 100000;
constexpr int kRounds = 30;
constexpr double kMaxToShow = 1.2;

// The lines of a listing that are sceneries: those between the heading and the first
// empty line.
long SceneryLines(const std::string& listed) {
  long lines = 0;
  std::size_t at = listed.find('\n');
  while (at != std::string::npos && at + 1 < listed.size() && listed[at + 1] != '\n') {
    ++lines;
    at = listed.find('\n', at + 1);
  }
  return lines;
}

}  // namespace

void ListingFigures(const Programs& programs, SceneryDirs& dirs, Report& report) {
  const SceneryDir many = dirs.Get(kNames);
  const std::string& dir = many.dir.Path();
  const std::vector<std::string> list = {programs.keldar, "--list"};
  const std::vector<std::string> show = {programs.keldar, "--show"};
  // Looked at once, which warms the directory cache for the rounds that count.
  const auto listed = CommandOutput(list, dir);
  if (!listed || SceneryLines(*listed) != kNames || !CommandOutput(show, dir)) {
    report.Fail(Format("--list of %d names: keldar does not list every scenery", kNames));
    return;
  }
  std::vector<double> list_ms, show_ms;
  for (int round = 0; round < kRounds; ++round) {
    ThrowIfInterrupted();
    double l = -1, s = -1;
    if (round % 2 == 0) {
      l = TimeCommand(list, dir);
      s = TimeCommand(show, dir);
    } else {
      s = TimeCommand(show, dir);
      l = TimeCommand(list, dir);
    }
    if (l < 0 || s < 0) {
      report.Fail(
          Format("--list of %d names: keldar %s failed", kNames, l < 0 ? "--list" : "--show"));
      return;
    }
    list_ms.push_back(l);
    show_ms.push_back(s);
  }
  const double ratio = MedianOfRatios(list_ms, show_ms);
  report.Check(ratio <= kMaxToShow,
               Format("keldar --list of %d names (%d rounds): %.1f ms, keldar --show of them "
                      "%.1f ms; median ratio of the rounds %.2f (bound <= %.1f)",
                      kNames, kRounds, Median(list_ms), Median(show_ms), ratio, kMaxToShow));
}

}  // namespace keldar::bench
