// LoadScenery, the LOAD dialogue: the user picks a static scenery, and its name, its two
// file sizes plus ten per cent and 20 objects are written into CONFIG.AD1.
#pragma once

namespace keldar {

// Sets RecordUnchanged to 1 when the user gave up, no scenery was found, or the record
// could not be opened or written after its name; leaves it as it was (0) otherwise.
void LoadScenery();

}  // namespace keldar
