// Starting another program in place of this one.
#pragma once

#include <string_view>

namespace keldar {

class Platform;

// Starts the program of a DOS name in place of keldar. Returns only when the start failed;
// the user has then been told why.
void StartInPlace(Platform& platform, std::string_view dos_name);

}  // namespace keldar
