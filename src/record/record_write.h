// One field write into the open record, as both dialogues make it.
#pragma once

#include <string>

namespace keldar {

// Seeks to the position (from 1) and writes the bytes. A failed write sounds the
// failed-write tone and closes the record; error then holds its number.
bool WriteRecordField(const int& handle, const long& position, const std::string& bytes,
                      int& error);

}  // namespace keldar
