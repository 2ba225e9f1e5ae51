#include "record/record_updates.h"

#include <string>

#include "record/record_format.h"
#include "record/record_writer.h"
#include "record/tones.h"
#include "scenery/size_rules.h"
#include "services/platform.h"

namespace keldar {

namespace {

// The update once the record is closed and the signals go again: its tone, if any.
RecordUpdate Sounded(Platform& platform, const RecordUpdate& update, Tone cannot_open_tone) {
  if (!update.opened) {
    platform.speaker.SoundTone(cannot_open_tone);
  } else if (!update.written) {
    platform.speaker.SoundTone(kWriteFailedTone);
  }
  return update;
}

}  // namespace

RecordUpdate WriteMemoryValues(Platform& platform, const RecordValues& values,
                               Tone cannot_open_tone) {
  RecordWriter record(platform, {kMemorySpan});
  record.Write(kStaticPosition,
               MemoryWords(values.StaticMemory, values.DynamicMemory, values.ObjectsActive));
  return Sounded(platform, record.Finish(), cannot_open_tone);
}

SceneryWrite WriteSceneryChoice(Platform& platform, std::string_view name,
                                const SceneryFileSizes& sizes, RecordValues values,
                                const std::function<void()>& keep_dynamic_notice) {
  RecordWriter record(platform, {kNameSpan, kMemorySpan});
  if (!record.Ready()) return {Sounded(platform, record.Finish(), kLoadCannotOpenTone), values};
  values.DynamicMemory = static_cast<float>(RaisedSize(static_cast<double>(sizes.dynamic_size)));
  values.StaticMemory = static_cast<float>(RaisedSize(static_cast<double>(sizes.static_size)));

  if (record.Write(kNamePosition, NameField(name))) {
    if (!sizes.has_dynamic) {
      if (keep_dynamic_notice) keep_dynamic_notice();
      values.DynamicMemory = values.CurrentDynamic;
    }
    values.ObjectsActive = 20;
    record.Write(kStaticPosition,
                 MemoryWords(values.StaticMemory, values.DynamicMemory, values.ObjectsActive));
  }
  return {Sounded(platform, record.Finish(), kLoadCannotOpenTone), values};
}

}  // namespace keldar
