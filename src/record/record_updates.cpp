#include "record/record_updates.h"

#include <string>

#include "record/record_format.h"
#include "record/record_writer.h"
#include "record/tones.h"
#include "services/platform.h"

namespace keldar {

namespace {

// Sounds the update's tone, if it has one, after the record is closed and signals are
// delivered again: the cannot-open tone when the record could not be opened or its lock
// had, the failed-write tone after a failed write.
void SoundUpdateTone(Platform& platform, const RecordUpdate& update, Tone cannot_open_tone) {
  if (!update.opened) {
    platform.speaker.SoundTone(cannot_open_tone);
  } else if (!update.written) {
    platform.speaker.SoundTone(kWriteFailedTone);
  }
}

}  // namespace

RecordUpdate WriteMemoryValues(Platform& platform, const RecordValues& values,
                               Tone cannot_open_tone) {
  RecordWriter record(platform);
  if (record.Begin({kMemorySpan})) {
    record.Write(kStaticPosition,
                 MemoryWords(values.StaticMemory, values.DynamicMemory, values.ObjectsActive));
  }
  const RecordUpdate update = record.Finish();
  SoundUpdateTone(platform, update, cannot_open_tone);
  return update;
}

SceneryWrite WriteSceneryChoice(Platform& platform, std::string_view name,
                                const SceneryFileSizes& sizes,
                                const std::function<void()>& keep_dynamic_notice) {
  RecordWriter record(platform);
  // The notice is drawn, and its time waited, before the lock is taken and the signals
  // held: a terminal that stops reading then holds up neither.
  if (record.Opened() && !sizes.has_dynamic && keep_dynamic_notice) keep_dynamic_notice();
  RecordValues values{.StaticMemory = RaisedSize(sizes.static_size),
                      .DynamicMemory = RaisedSize(sizes.dynamic_size),
                      .ObjectsActive = kLoadedObjects};
  if (record.Begin({kNameSpan, kMemorySpan})) {
    if (!sizes.has_dynamic) values.DynamicMemory = ReadMemoryWord(record.Held(kDynamicSpan));
    record.Write(kNamePosition,
                 SceneryRecordBytes(name, record.Held(kBetweenSpan), values.StaticMemory,
                                    values.DynamicMemory, values.ObjectsActive));
  }
  const RecordUpdate update = record.Finish();
  SoundUpdateTone(platform, update, kLoadCannotOpenTone);
  return {update, values};
}

}  // namespace keldar
