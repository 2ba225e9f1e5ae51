// Among 100,000 and 1,000,000 sceneries: start-up, opening the picker and the survey, each
// beside its floor and references; and the picker's peak memory among 1,000,000.

#include "figures.h"

namespace keldar::bench {

namespace {

constexpr int kMany = 100000;
constexpr int kMost = 1000000;
constexpr int kRounds = 30;
// Binds only among 100,000 names; among 1,000,000 the start-up ratio is reported without a bound.
constexpr double kMaxStartupRatio = 2.0;
constexpr double kMaxOpenToList = 1.3;
// A name of the picker's table: twelve characters.
constexpr double kNameBytes = 12;
constexpr double kMaxTableMultiple = 2.0;

// Compares the two medians themselves, so a tie misses the bound; both sizes go through it.
void CheckOpen(Report& report, int count, const PickerOpenRuns& runs) {
  report.Check(runs.open_ms < runs.find_ms,
               Format("opening the picker among %d names (median of %d): keldar %.1f ms, "
                      "find -iname %.1f ms, ratio %.2f (bound < 1)",
                      count, runs.runs, runs.open_ms, runs.find_ms, runs.open_ms / runs.find_ms));
}

// The ratio printed is the median of the rounds' own ratios, so it need not equal the quotient of
// the two times beside it. No bound is named here: the caller adds it where the line is checked.
std::string OpenToListLine(int count, const PickerOpenRuns& runs) {
  return Format(
      "opening the picker among %d names (%d rounds): keldar %.1f ms, floor: one getdents64 "
      "pass %.1f ms; median ratio of the rounds %.2f",
      count, runs.runs, runs.open_ms, runs.list_ms, runs.open_to_list);
}

std::string StartupLine(int count, const PickerOpenRuns& runs) {
  return Format(
      "start-up among %d names (median of %d): keldar %.1f ms, find|sort|tail %.1f ms, "
      "ratio %.2f",
      count, runs.runs, runs.startup_ms, runs.survey_ms, runs.startup_ms / runs.survey_ms);
}

}  // namespace

void LargeDirectoryFigures(const Programs& programs, SceneryDirs& dirs, Report& report) {
  {
    const SceneryDir many = dirs.Get(kMany);
    const PickerOpenRuns runs = MeasurePickerOpen(programs, many, kRounds);
    // The times are read only when the runs succeeded. A failure here does not skip the survey
    // below, which takes its own measurements.
    if (!runs.failure.empty()) {
      report.Fail(Format("start-up and picker among %d names: %s", kMany, runs.failure.c_str()));
    } else {
      report.Check(runs.startup_ms / runs.survey_ms < kMaxStartupRatio,
                   StartupLine(kMany, runs) + Format(" (bound < %.0f)", kMaxStartupRatio));
      CheckOpen(report, kMany, runs);
      report.Info(OpenToListLine(kMany, runs));
    }
    SurveyFigure(programs, many, kRounds, report);
  }
  const SceneryDir most = dirs.Get(kMost);
  const PickerOpenRuns runs = MeasurePickerOpen(programs, most, kRounds);
  if (!runs.failure.empty()) {
    report.Fail(Format("start-up and picker among %d names: %s", kMost, runs.failure.c_str()));
  } else {
    report.Info(StartupLine(kMost, runs));
    CheckOpen(report, kMost, runs);
    report.Check(runs.open_to_list <= kMaxOpenToList,
                 OpenToListLine(kMost, runs) + Format(" (bound <= %.1f)", kMaxOpenToList));
    // 12 bytes for each of 1,000,000 names make 12.0 MB, so the peak may reach 24.0 MB.
    const double table_mb = kNameBytes * kMost / 1e6;
    // The peak comes in KiB and is turned into the decimal megabytes of the table, or the two
    // could not be compared: 23,437 KiB is just under 24.0 MB and passes, 23,438 KiB is just over
    // and misses.
    const double peak_mb = static_cast<double>(runs.peak_kb) * 1024 / 1e6;
    report.Check(peak_mb <= kMaxTableMultiple * table_mb,
                 Format("picker peak memory (VmHWM) among %d names: %.1f MB, name table %.1f MB, "
                        "%.2f times the table (bound <= %.0f)",
                        kMost, peak_mb, table_mb, peak_mb / table_mb, kMaxTableMultiple));
  }
  SurveyFigure(programs, most, kRounds, report);
}

}  // namespace keldar::bench
