// What the current-settings panel shows, as text for people and scripts: the path, the
// largest STATIC and DYNAMIC sizes, and the record's NAME, STATIC, DYNAMIC and OBJECTS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "record/config_record.h"

namespace keldar {

class Platform;

struct SettingsReport {
  std::string dos_path;  // the directory's DOS path, in code page 437
  std::int32_t largest_static = 0;
  std::int32_t largest_dynamic = 0;
  RecordSettings record;
};

// Surveys the scenery files of the directory and reads its record; the failure when the
// record cannot be read.
DosResult<SettingsReport> ReadSettingsReport(Platform& platform);

// One "LABEL value" line for each item, the labels padded to one width.
std::string SettingsText(const SettingsReport& report);
// The same as one JSON object on one line.
std::string SettingsJson(const SettingsReport& report);

// Code page 437 bytes as a JSON string, quotes included: control bytes (0-31, 127) as
// \u escapes of their values, the others as the characters the screen shows for them.
std::string JsonString(std::string_view cp437);

}  // namespace keldar
