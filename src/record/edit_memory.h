// The EDIT dialogue: the user types STATIC, DYNAMIC and OBJECTS, and they are written into
// CONFIG.AD1 in place.
#pragma once

#include "record/record_values.h"

namespace keldar {

class LineEditor;
class Platform;

// Asks for the three values in a small window, each taken into the values as it is given,
// and writes them when all three were given. RecordUnchanged comes back 1 when the user
// cancels or the record cannot be opened; after a write, failed or not, as it came in, so
// that the menu reads the record again.
DialogueResult EditMemorySettings(Platform& platform, LineEditor& editor, RecordValues values,
                                  int record_unchanged);
// Writes StaticMemory, DynamicMemory and ObjectsActive at their fields. A failed write is
// undone and its error number shown (with what could not be put back, if anything).
// Gives the values, RecordUnchanged (1 when the record cannot be opened or another
// program holds its lock, else record_unchanged as it came in) and the end status.
DialogueResult WriteMemorySettings(Platform& platform, const RecordValues& values,
                                   int record_unchanged);

}  // namespace keldar
