// LoadScenery, the LOAD dialogue: the user picks a static scenery, and its name, its two
// file sizes plus ten per cent and 20 objects are written into CONFIG.AD1.
#pragma once

#include <string>

#include "record/record_values.h"

namespace keldar {

// record_unchanged becomes 1 when the user gave up, no scenery was found, or the record
// could not be opened or written after its name; it stays as it was (0) otherwise. values
// end holding what was written.
void LoadScenery(const std::string& dir_path, RecordValues& values, int& record_unchanged);

}  // namespace keldar
