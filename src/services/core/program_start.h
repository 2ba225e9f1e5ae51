// Starting another program in place of this one.
#pragma once

#include <string>

namespace keldar {

// Starts the program of a DOS name in place of keldar. Returns only when the start failed;
// the user has then been told why.
void StartInPlace(const std::string& dos_name);

}  // namespace keldar
