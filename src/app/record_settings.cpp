#include "app/record_settings.h"

#include "record/record_format.h"
#include "scenery/size_rules.h"
#include "services/platform.h"

namespace keldar {

namespace {

// The name field is filled out with blanks; they are no part of the name.
std::string Trimmed(const std::string& field) {
  const std::size_t end = field.find_last_not_of(' ');
  return field.substr(0, end == std::string::npos ? 0 : end + 1);
}

}  // namespace

RecordSettings SettingsOf(const RecordFields& fields) {
  return {Trimmed(fields.name), static_cast<long>(fields.static_memory),
          static_cast<long>(fields.dynamic_memory), static_cast<long>(fields.objects_active)};
}

long WrittenWordValue(long value) {
  // The word as the write rule writes it, read back by the read rule.
  return static_cast<long>(ReadMemoryWord(MemoryBytes(static_cast<float>(value)).substr(0, 2)));
}

bool LoadValues::StaticSaturated() const { return static_needed > kLargestWordValue; }
bool LoadValues::DynamicSaturated() const {
  return !dynamic_kept && dynamic_needed > kLargestWordValue;
}

LoadValues PlanLoad(const SceneryFileSizes& sizes, long current_dynamic) {
  LoadValues values;
  values.static_needed = RaisedSize(static_cast<double>(sizes.static_size));
  values.static_written = WrittenWordValue(values.static_needed);
  values.dynamic_kept = !sizes.has_dynamic;
  values.dynamic_needed =
      sizes.has_dynamic ? RaisedSize(static_cast<double>(sizes.dynamic_size)) : current_dynamic;
  values.dynamic_written = WrittenWordValue(values.dynamic_needed);
  return values;
}

RecordSettings LoadedSettings(const std::string& name, const LoadValues& values) {
  return {Trimmed(NameField(name)), values.static_written, values.dynamic_written,
          WrittenWordValue(kLoadedObjects)};
}

DosResult<bool> RecordOpensForWriting(Platform& platform) {
  const DosResult<int> opened =
      platform.dos.FileOpen(kConfigFileName, kAccessReadWrite, kShareCompatibility);
  if (!opened) return DosResult<bool>::FailureOf(opened);
  platform.dos.FileClose(*opened);
  return true;
}

}  // namespace keldar
