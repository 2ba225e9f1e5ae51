// The two changes the program makes to the record, each one update through one opening of
// the record (see RecordWriter): EDIT's three memory values, and LOAD's scenery. The
// dialogues make them through here, and so does everything else that changes the record.
//
// Each is one write of the stretch it changes, bytes 23-30 for EDIT and 1-30 for LOAD,
// holding what the write rule's sequence of writes (the name at 1, four-byte words at 23,
// 25 and 27) leaves, so that no signal or kill can leave half of a change.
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

// The update of a chosen scenery, and the values it wrote, or was to write. The values mean
// nothing when the record could not be opened.
struct SceneryWrite {
  RecordUpdate update;
  RecordValues values;
};

// Writes a chosen scenery: its name, its static and dynamic sizes each raised by ten per
// cent, and 20 objects. A scenery without a dynamic file keeps the DYNAMIC word that the
// record holds when it is read under the update's lock, and keep_dynamic_notice tells so
// first, once the record is open and before it is locked. The tones as for
// WriteMemoryValues, with LOAD's cannot-open tone.
SceneryWrite WriteSceneryChoice(Platform& platform, std::string_view name,
                                const SceneryFileSizes& sizes,
                                const std::function<void()>& keep_dynamic_notice);

}  // namespace keldar
