/*
 * Gathers the directory's path, its largest scenery sizes and its record into one SettingsReport,
 * and renders that as padded text lines or a single JSON object. ReadSettingsReport is the only
 * step that goes to the disk; the rest build strings from what they are given, so a dry run can
 * pass in a report with planned values. Text output converts names to the locale's character set,
 * while JSON output hands them to JsonString unconverted.
 */
#include "app/settings_report.h"

#include <utility>

#include "app/json_text.h"
#include "scenery/size_survey.h"
#include "services/core/shown_text.h"
#include "services/platform.h"

namespace keldar {

namespace {

// "LABEL" padded to the value column, the value and the line's end.
std::string LabelledLine(const char* label, const std::string& value) {
  std::string line = label;
  // The longest label, "LARGEST DYNAMIC", has 15 characters and so keeps two blanks before its
  // value. A label of more than 17 would be cut off here.
  line.resize(17, ' ');
  return line + value + "\n";
}

std::string OldToNew(const std::string& old, const std::string& now) { return old + " -> " + now; }

}  // namespace

DosResult<SettingsReport> ReadSettingsReport(Platform& platform) {
  SettingsReport report;
  report.dos_path = platform.directory.DosPath();
  const SurveyResult survey = SurveySceneryFiles(platform.dos);
  report.largest_static = survey.largest_static;
  report.largest_dynamic = survey.largest_dynamic;
  const DosResult<RecordSettings> record = ReadConfigRecord(platform);
  // The failure carries the error and its cause on to the caller's message; the sizes already
  // surveyed are dropped.
  if (!record) return DosResult<SettingsReport>::FailureOf(record);
  report.record = SettingsOf(*record);
  return report;
}

std::string SettingsText(const SettingsReport& report, const ShownText& shown) {
  const ShownSettings& r = report.record;
  return LabelledLine("PATH", shown.FromCp437(report.dos_path)) +
         LabelledLine("LARGEST STATIC", std::to_string(report.largest_static)) +
         LabelledLine("LARGEST DYNAMIC", std::to_string(report.largest_dynamic)) +
         LabelledLine("NAME", shown.FromCp437(r.name)) +
         LabelledLine("STATIC", std::to_string(r.static_memory)) +
         LabelledLine("DYNAMIC", std::to_string(r.dynamic_memory)) +
         LabelledLine("OBJECTS", std::to_string(r.objects));
}

// Without braces the same members serve twice in SettingsJson: at the top level for the current
// fields and inside "old" for the earlier ones.
std::string SettingsJsonMembers(const ShownSettings& r) {
  return "\"name\": " + JsonString(r.name) + ", \"static\": " + std::to_string(r.static_memory) +
         ", \"dynamic\": " + std::to_string(r.dynamic_memory) +
         ", \"objects\": " + std::to_string(r.objects);
}

std::string SettingsJson(const SettingsReport& report, const std::optional<ShownSettings>& old,
                         bool dry_run) {
  std::string json = "{\"path\": " + JsonString(report.dos_path) +
                     ", \"largest_static\": " + std::to_string(report.largest_static) +
                     ", \"largest_dynamic\": " + std::to_string(report.largest_dynamic) + ", " +
                     SettingsJsonMembers(report.record);
  // Each optional part brings its own leading comma, which works because the members before it are
  // always there. With STATIC going from 100 to 200, "static": 200 stands at the top level and
  // "static": 100 inside "old".
  if (old) json += ", \"old\": {" + SettingsJsonMembers(*old) + "}";
  if (dry_run) json += ", \"dry_run\": true";
  return json + "}\n";
}

// Unchanged fields get a line too: STATIC going from 300 to 400 shows "300 -> 400", and one that
// stays at 300 shows "300 -> 300".
std::string ChangeText(const ShownSettings& old, const ShownSettings& now, const ShownText& shown) {
  return LabelledLine("NAME", OldToNew(shown.FromCp437(old.name), shown.FromCp437(now.name))) +
         LabelledLine("STATIC", OldToNew(std::to_string(old.static_memory),
                                         std::to_string(now.static_memory))) +
         LabelledLine("DYNAMIC", OldToNew(std::to_string(old.dynamic_memory),
                                          std::to_string(now.dynamic_memory))) +
         LabelledLine("OBJECTS",
                      OldToNew(std::to_string(old.objects), std::to_string(now.objects)));
}

}  // namespace keldar
