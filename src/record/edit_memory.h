// The EDIT dialogue: the user types STATIC, DYNAMIC and OBJECTS, and they are written into
// CONFIG.AD1 in place.
#pragma once

#include <string>

#include "record/record_values.h"

namespace keldar {

// Asks for the three values in a small window and sets them in values as each is given;
// writes them when all three were given. record_unchanged becomes 1 when the user cancels
// or the record cannot be opened; after a failed write it stays as it was (0), so that the
// menu reads the record again.
void EditMemorySettings(const std::string& dir_path, RecordValues& values, int& record_unchanged);
// Writes StaticMemory, DynamicMemory and ObjectsActive at their fields. A failed write is
// undone and its error number shown; record_unchanged becomes 1 only when the record
// cannot be opened.
void WriteMemorySettings(const std::string& dir_path, const RecordValues& values,
                         int& record_unchanged);

}  // namespace keldar
