// LoadScenery, the LOAD dialogue: the user picks a static scenery, and its name, its two
// file sizes plus ten per cent and 20 objects are written into CONFIG.AD1.
#pragma once

#include "record/record_values.h"

namespace keldar {

class Platform;

// RecordUnchanged comes back 1 when the user gave up, no scenery was found, or the record
// could not be opened; as it came in when the record was written, and after a failed
// write, which is undone and its error number shown, so that the menu reads the record
// again. The values come back holding what was to be written.
DialogueResult LoadScenery(Platform& platform, RecordValues values, int record_unchanged);

}  // namespace keldar
