// LoadScenery, the LOAD dialogue: the user picks a static scenery, and its name, its two
// file sizes plus ten per cent and 20 objects are written into CONFIG.AD1.
#pragma once

#include <string>

#include "record/record_values.h"

namespace keldar {

// record_unchanged becomes 1 when the user gave up, no scenery was found, or the record
// could not be opened; it stays as it was (0) when the record was written, and after a
// failed write, which is undone and its error number shown, so that the menu reads the
// record again. values end holding what was to be written.
void LoadScenery(const std::string& dir_path, RecordValues& values, int& record_unchanged);

}  // namespace keldar
