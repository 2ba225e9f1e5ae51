// Finding the configuration file: DirPath from the current drive and directory, then the
// error panel when CONFIG.AD1 is not there, or the path window when it is.
#pragma once

#include <string>

#include "app/program_values.h"

namespace keldar {

// Drive, ":", "\", the current directory and "\": the prefix of every file name.
std::string BuildDirPath();

// Sets DirPath and draws the path window; false (after the tone and the error panel) when
// CONFIG.AD1 cannot be read, and the program then ends.
bool DiscoverConfiguration(ProgramValues& values);

}  // namespace keldar
