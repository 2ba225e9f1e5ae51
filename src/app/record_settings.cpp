/*
 * Turns the record's fields into whole numbers and a name without its fill, and predicts what a
 * change leaves in them. Each predicted value is encoded as a memory word and decoded again, so it
 * matches what a later read gives. PlanLoad works out the values and LoadedSettings puts the name
 * and OBJECTS with them; only RecordOpensForWriting touches a file.
 */
#include "app/record_settings.h"

#include "record/record_format.h"
#include "services/platform.h"

namespace keldar {

namespace {

// The name field is filled out with blanks; they are no part of the name.
std::string Trimmed(const std::string& field) {
  const std::size_t end = field.find_last_not_of(' ');
  // A field of nothing but blanks gives an empty name. "FS4.SC1" followed by blanks ends at index
  // 6, so 7 characters stay.
  return field.substr(0, end == std::string::npos ? 0 : end + 1);
}

}  // namespace

ShownSettings SettingsOf(const RecordSettings& fields) {
  return {Trimmed(fields.name), fields.static_memory, fields.dynamic_memory, fields.objects_active};
}

long WrittenWordValue(long value) {
  // The word as the write rule writes it, read back by the read rule.
  return ReadMemoryWord(MemoryBytes(value).substr(0, 2));
}

bool LoadValues::StaticSaturated() const { return static_needed > kLargestWordValue; }
// A kept DYNAMIC is the record's own value, not a need cut down to fit, so it never counts as
// saturated.
bool LoadValues::DynamicSaturated() const {
  return !dynamic_kept && dynamic_needed > kLargestWordValue;
}

LoadValues PlanLoad(const SceneryFileSizes& sizes, long current_dynamic) {
  LoadValues values;
  values.static_needed = RaisedSize(sizes.static_size);
  values.static_written = WrittenWordValue(values.static_needed);
  values.dynamic_kept = !sizes.has_dynamic;
  // Without a dynamic file the current value takes the place of the need, so dynamic_written is
  // filled in either way.
  values.dynamic_needed = sizes.has_dynamic ? RaisedSize(sizes.dynamic_size) : current_dynamic;
  values.dynamic_written = WrittenWordValue(values.dynamic_needed);
  return values;
}

ShownSettings LoadedSettings(const std::string& name, const LoadValues& values) {
  return {Trimmed(NameField(name)), values.static_written, values.dynamic_written,
          WrittenWordValue(kLoadedObjects)};
}

DosResult<bool> RecordOpensForWriting(Platform& platform) {
  const DosResult<int> opened = platform.dos.FileOpenRegular(kConfigFileName, kAccessReadWrite);
  if (!opened) return DosResult<bool>::FailureOf(opened);
  platform.dos.FileClose(*opened);
  return true;
}

}  // namespace keldar
