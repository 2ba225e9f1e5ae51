// The EDIT dialogue: the user types STATIC, DYNAMIC and OBJECTS, and they are written into
// CONFIG.AD1 in place.
#pragma once

#include "record/record_values.h"

namespace keldar {

class LineEditor;
class Platform;

// Asks for the three values in a small window, each taken into the values as it is given,
// and writes them when all three were given: Cancelled when the user gives up, else as
// WriteMemorySettings ends.
DialogueResult EditMemorySettings(Platform& platform, LineEditor& editor, RecordValues values);
// Writes StaticMemory, DynamicMemory and ObjectsActive at their fields. A failed write is
// undone and its error number shown (with what could not be put back, if anything); a
// record that cannot be opened for writing is told on row 23. Gives the values, what was
// done (NotOpened, Written or Failed) and the end status.
DialogueResult WriteMemorySettings(Platform& platform, const RecordValues& values);

}  // namespace keldar
