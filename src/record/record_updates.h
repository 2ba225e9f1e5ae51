// The two changes the program makes to the record, each one sequence of writes into the
// record opened once: EDIT's three memory values, and LOAD's scenery. The dialogues make
// them through here, and so does everything else that changes the record. A sequence that
// fails part way is undone (see RecordWriter): the record then holds what it held before,
// unless putting it back failed too.
#pragma once

#include <functional>
#include <string_view>

#include "record/record_values.h"
#include "scenery/scenery_files.h"
#include "services/sound/speaker.h"

namespace keldar {

class Platform;

struct RecordUpdate {
  bool opened = false;       // false: the record could not be opened, nothing was written
  bool written = false;      // every write of the sequence succeeded
  long failed_position = 0;  // the field whose write failed, 0 when none did
  int error = 0;             // that write's DOS error number
  bool operator==(const RecordUpdate&) const = default;
};

// Writes StaticMemory, DynamicMemory and ObjectsActive at their fields, in that order.
// When the record cannot be opened, cannot_open_tone sounds.
RecordUpdate WriteMemoryValues(Platform& platform, std::string_view dir_path,
                               const RecordValues& values, Tone cannot_open_tone);

// The update of a chosen scenery, and the values as it left them: what was to be written.
struct SceneryWrite {
  RecordUpdate update;
  RecordValues values;
};

// Writes a chosen scenery: its name, its static and dynamic sizes each raised by ten per
// cent, and 20 objects. A scenery without a dynamic file keeps CurrentDynamic as DYNAMIC;
// keep_dynamic_notice runs first, while the record is open between the STATIC and the
// DYNAMIC write.
SceneryWrite WriteSceneryChoice(Platform& platform, std::string_view dir_path,
                                std::string_view name, const SceneryFileSizes& sizes,
                                RecordValues values,
                                const std::function<void()>& keep_dynamic_notice);

}  // namespace keldar
