#include "record/record_updates.h"

#include <string>

#include "record/config_record.h"
#include "record/record_format.h"
#include "record/tones.h"
#include "scenery/size_rules.h"

namespace keldar {

namespace {

// What the writes cover: the name field, and the three memory words written as four bytes
// each (23 to 30).
constexpr RecordSpan kNameSpan{kNamePosition, kNameLength};
constexpr RecordSpan kMemorySpan{kStaticPosition, 8};

// The writes of one sequence through one opened record; the first that fails ends the
// sequence, and the update notes it.
class WriteSequence {
 public:
  explicit WriteSequence(RecordWriter& record) : record_(record) {
    update_.opened = record_.IsOpen();
  }

  bool Opened() const { return update_.opened; }
  // True when the write went through.
  bool Write(long position, std::string_view bytes) {
    update_.error = record_.Write(position, bytes);
    if (update_.error == 0) return true;
    update_.failed_position = position;
    return false;
  }
  // The update, with every write of the sequence made when written is true.
  RecordUpdate Update(bool written) const {
    RecordUpdate update = update_;
    update.written = written;
    return update;
  }

 private:
  RecordWriter& record_;
  RecordUpdate update_;
};

}  // namespace

RecordUpdate WriteMemoryValues(Platform& platform, std::string_view dir_path,
                               const RecordValues& values, Tone cannot_open_tone) {
  RecordWriter record(platform, dir_path, cannot_open_tone, {kMemorySpan});
  WriteSequence writes(record);
  if (!writes.Opened()) return writes.Update(false);
  // Each word is written as four bytes, so the ascending order of the writes decides
  // what the file finally holds: the next write covers the upper half of the one before.
  return writes.Update(writes.Write(kStaticPosition, MemoryBytes(values.StaticMemory)) &&
                       writes.Write(kDynamicPosition, MemoryBytes(values.DynamicMemory)) &&
                       writes.Write(kObjectsPosition, MemoryBytes(values.ObjectsActive)));
}

SceneryWrite WriteSceneryChoice(Platform& platform, std::string_view dir_path,
                                std::string_view name, const SceneryFileSizes& sizes,
                                RecordValues values,
                                const std::function<void()>& keep_dynamic_notice) {
  RecordWriter record(platform, dir_path, kLoadCannotOpenTone, {kNameSpan, kMemorySpan});
  WriteSequence writes(record);
  if (!writes.Opened()) return {writes.Update(false), values};
  values.DynamicMemory = static_cast<float>(RaisedSize(static_cast<double>(sizes.dynamic_size)));
  values.StaticMemory = static_cast<float>(RaisedSize(static_cast<double>(sizes.static_size)));

  if (!writes.Write(kNamePosition, NameField(name))) return {writes.Update(false), values};
  if (!writes.Write(kStaticPosition, MemoryBytes(values.StaticMemory))) {
    return {writes.Update(false), values};
  }
  if (!sizes.has_dynamic) {
    if (keep_dynamic_notice) keep_dynamic_notice();
    values.DynamicMemory = values.CurrentDynamic;
  }
  if (!writes.Write(kDynamicPosition, MemoryBytes(values.DynamicMemory))) {
    return {writes.Update(false), values};
  }
  values.ObjectsActive = 20;
  const bool written = writes.Write(kObjectsPosition, MemoryBytes(values.ObjectsActive));
  return {writes.Update(written), values};
}

}  // namespace keldar
