// Finding the configuration file: DirPath from the current drive and directory, then the
// error panel when CONFIG.AD1 is not there, or the path window when it is.
#pragma once

#include <optional>
#include <string>

namespace keldar {

class DosFiles;
class Platform;

// Drive, ":", "\", the current directory and "\": the prefix of every file name.
std::string BuildDirPath(DosFiles& dos);

// DirPath, with the path window drawn; nothing (after the tone and the error panel) when
// CONFIG.AD1 cannot be read, and the program then ends.
std::optional<std::string> DiscoverConfiguration(Platform& platform);

}  // namespace keldar
