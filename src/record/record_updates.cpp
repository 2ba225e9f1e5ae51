#include "record/record_updates.h"

#include "record/record_format.h"
#include "scenery/size_rules.h"

namespace keldar {

namespace {

// What the writes cover: the name field, and the three memory words written as four bytes
// each (23 to 30).
constexpr RecordSpan kNameSpan{kNamePosition, kNameLength};
constexpr RecordSpan kMemorySpan{kStaticPosition, 8};

// One write of a sequence; a failure is noted in the update.
bool WriteField(RecordWriter& record, const long& position, const std::string& bytes,
                RecordUpdate& update) {
  if (record.Write(position, bytes, update.error)) return true;
  update.failed_position = position;
  return false;
}

}  // namespace

RecordUpdate WriteMemoryValues(const std::string& dir_path, const RecordValues& values,
                               const Tone& cannot_open_tone) {
  RecordUpdate update;
  RecordWriter record(dir_path, cannot_open_tone, {kMemorySpan});
  update.opened = record.IsOpen();
  if (!update.opened) return update;
  // Each word is written as four bytes, so the ascending order of the writes decides
  // what the file finally holds: the next write covers the upper half of the one before.
  update.written =
      WriteField(record, kStaticPosition, MemoryBytes(values.StaticMemory), update) &&
      WriteField(record, kDynamicPosition, MemoryBytes(values.DynamicMemory), update) &&
      WriteField(record, kObjectsPosition, MemoryBytes(values.ObjectsActive), update);
  return update;
}

RecordUpdate WriteSceneryChoice(const std::string& dir_path, const std::string& name,
                                const SceneryFileSizes& sizes, RecordValues& values,
                                const std::function<void()>& keep_dynamic_notice) {
  RecordUpdate update;
  RecordWriter record(dir_path, kLoadCannotOpenTone, {kNameSpan, kMemorySpan});
  update.opened = record.IsOpen();
  if (!update.opened) return update;
  values.DynamicMemory = static_cast<float>(RaisedSize(static_cast<double>(sizes.dynamic_size)));
  values.StaticMemory = static_cast<float>(RaisedSize(static_cast<double>(sizes.static_size)));

  if (!WriteField(record, kNamePosition, NameField(name), update)) return update;
  if (!WriteField(record, kStaticPosition, MemoryBytes(values.StaticMemory), update)) {
    return update;
  }
  if (!sizes.has_dynamic) {
    if (keep_dynamic_notice) keep_dynamic_notice();
    values.DynamicMemory = values.CurrentDynamic;
  }
  if (!WriteField(record, kDynamicPosition, MemoryBytes(values.DynamicMemory), update)) {
    return update;
  }
  values.ObjectsActive = 20;
  update.written = WriteField(record, kObjectsPosition, MemoryBytes(values.ObjectsActive), update);
  return update;
}

}  // namespace keldar
