// LoadScenery, the LOAD dialogue: the user picks a static scenery, and its name, its two
// file sizes plus ten per cent and 20 objects are written into CONFIG.AD1.
#pragma once

#include "record/record_values.h"

namespace keldar {

class Platform;

// Cancelled when the user gave up or no scenery was found; else NotOpened, Written or
// Failed as the write of the chosen scenery ended (a failed write is undone and its error
// number shown). The values come back holding the sizes of the scenery highlighted last,
// and after a write what was written.
DialogueResult LoadScenery(Platform& platform, RecordValues values);

}  // namespace keldar
