// The two changes the program makes to the record, each one update through one opening of
// the record (see RecordWriter): EDIT's three memory values, and LOAD's scenery. The
// dialogues make them through here, and so does everything else that changes the record.
//
// Each writes the bytes that the write rule's sequence of four-byte writes leaves, one
// write for each stretch: bytes 23-30 at once, and for LOAD the name before them.
#pragma once

#include <functional>
#include <string_view>

#include "record/record_values.h"
#include "record/update_outcome.h"
#include "scenery/scenery_files.h"
#include "services/sound/speaker.h"

namespace keldar {

class Platform;

// Writes StaticMemory, DynamicMemory and ObjectsActive at their fields. When the record
// cannot be opened or its lock had, cannot_open_tone sounds; after a failed write, the
// failed-write tone.
RecordUpdate WriteMemoryValues(Platform& platform, const RecordValues& values,
                               Tone cannot_open_tone);

// The update of a chosen scenery, and the values as it left them: what was to be written.
struct SceneryWrite {
  RecordUpdate update;
  RecordValues values;
};

// Writes a chosen scenery: its name, its static and dynamic sizes each raised by ten per
// cent, and 20 objects. A scenery without a dynamic file keeps CurrentDynamic as DYNAMIC;
// keep_dynamic_notice runs first, while the record is open between the name's write and
// the memory words'. The tones as for WriteMemoryValues, with LOAD's cannot-open tone.
SceneryWrite WriteSceneryChoice(Platform& platform, std::string_view name,
                                const SceneryFileSizes& sizes, RecordValues values,
                                const std::function<void()>& keep_dynamic_notice);

}  // namespace keldar
