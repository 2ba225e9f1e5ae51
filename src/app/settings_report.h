// What the current-settings panel shows, as text for people and scripts: the path, the
// largest STATIC and DYNAMIC sizes, and the record's NAME, STATIC, DYNAMIC and OBJECTS;
// and what a change does to the record's fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/record_settings.h"
#include "services/dos/dos_result.h"

namespace keldar {

class Platform;
class ShownText;

struct SettingsReport {
  std::string dos_path;  // the directory's DOS path, in code page 437
  std::int32_t largest_static = 0;
  std::int32_t largest_dynamic = 0;
  ShownSettings record;
};

// Surveys the directory's scenery files and reads its record; fails when the record cannot
// be read.

DosResult<SettingsReport> ReadSettingsReport(Platform& platform);

// One "LABEL value" line for each item, the labels padded to one width, the path and the
// name in the locale's character set.
std::string SettingsText(const SettingsReport& report, const ShownText& shown);
// The same as one JSON object on one line. After a change, the record's fields before it
// go with them ("old"), and a change only shown says so ("dry_run").
std::string SettingsJson(const SettingsReport& report, const std::optional<ShownSettings>& old = {},
                         bool dry_run = false);

// The record's fields as the members of a JSON object, without its braces.
std::string SettingsJsonMembers(const ShownSettings& settings);

// Each field of the record before and after a change, one "LABEL old -> new" line each.
std::string ChangeText(const ShownSettings& old, const ShownSettings& now, const ShownText& shown);

}  // namespace keldar
