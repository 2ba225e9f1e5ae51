// The record's settings as whole numbers, and the values a change leaves in them as the
// record reads them back. This is the one place where the record's own types meet the
// modes without the screen.
#pragma once

#include <string>

#include "record/config_record.h"
#include "scenery/scenery_files.h"
#include "services/dos/dos_result.h"

namespace keldar {

class Platform;

struct ShownSettings {
  std::string name;  // the name field without the blanks that fill it out, code page 437
  long static_memory = 0;
  long dynamic_memory = 0;
  long objects = 0;
  bool operator==(const ShownSettings&) const = default;
};

ShownSettings SettingsOf(const RecordSettings& fields);

// What a memory word reads back as once a value is written into it: the write rule
// saturates every value into 1 to 65,536.
long WrittenWordValue(long value);

// What LOAD writes for a scenery's STATIC and DYNAMIC: what the scenery needs (each size
// raised by ten per cent) and what the memory word then holds.
struct LoadValues {
  long static_needed = 0;
  long static_written = 0;
  long dynamic_needed = 0;
  long dynamic_written = 0;
  bool dynamic_kept = false;  // no dynamic file: DYNAMIC keeps its value
  bool StaticSaturated() const;
  bool DynamicSaturated() const;
};

// Plans LOAD of a scenery of these sizes over a record whose DYNAMIC is current_dynamic.
LoadValues PlanLoad(const SceneryFileSizes& sizes, long current_dynamic);

// What LOAD writes into the record, as the record reads afterwards: the scenery's DOS
// name and its values.
ShownSettings LoadedSettings(const std::string& name, const LoadValues& values);

// Tells whether the record opens for reading and writing as an update opens it. It is
// opened and closed at once, with no read, lock or write. True, or the open's failure.

DosResult<bool> RecordOpensForWriting(Platform& platform);

}  // namespace keldar
