#include "app/settings_report.h"

#include <cstdio>
#include <utility>

#include "scenery/size_survey.h"
#include "services/core/cp437.h"
#include "services/platform.h"

namespace keldar {

namespace {

// The name field is filled out with blanks; they are no part of the name.
std::string_view NameOf(const RecordSettings& record) {
  std::string_view name = record.name;
  const std::size_t end = name.find_last_not_of(' ');
  return name.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

std::string Line(const char* label, const std::string& value) {
  std::string line = label;
  line.resize(17, ' ');
  return line + value + "\n";
}

}  // namespace

DosResult<SettingsReport> ReadSettingsReport(Platform& platform) {
  SettingsReport report;
  report.dos_path = platform.directory.DosPath();
  const SurveyResult survey = SurveySceneryFiles(platform.dos);
  report.largest_static = survey.largest_static;
  report.largest_dynamic = survey.largest_dynamic;
  DosResult<RecordSettings> record = ReadConfigRecord(platform);
  if (!record) return DosResult<SettingsReport>::FailureOf(record);
  report.record = std::move(*record);
  return report;
}

std::string SettingsText(const SettingsReport& report) {
  const RecordSettings& r = report.record;
  return Line("PATH", Cp437ToUtf8(report.dos_path)) +
         Line("LARGEST STATIC", std::to_string(report.largest_static)) +
         Line("LARGEST DYNAMIC", std::to_string(report.largest_dynamic)) +
         Line("NAME", Cp437ToUtf8(NameOf(r))) + Line("STATIC", std::to_string(r.static_memory)) +
         Line("DYNAMIC", std::to_string(r.dynamic_memory)) +
         Line("OBJECTS", std::to_string(r.objects_active));
}

std::string SettingsJson(const SettingsReport& report) {
  const RecordSettings& r = report.record;
  return "{\"path\": " + JsonString(report.dos_path) +
         ", \"largest_static\": " + std::to_string(report.largest_static) +
         ", \"largest_dynamic\": " + std::to_string(report.largest_dynamic) +
         ", \"name\": " + JsonString(NameOf(r)) +
         ", \"static\": " + std::to_string(r.static_memory) +
         ", \"dynamic\": " + std::to_string(r.dynamic_memory) +
         ", \"objects\": " + std::to_string(r.objects_active) + "}\n";
}

std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else if (byte < 0x80) {
      out += c;
    } else {
      out += Utf8Of(Cp437ToUnicode(byte));
    }
  }
  return out + "\"";
}

}  // namespace keldar
