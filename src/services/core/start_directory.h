// The directory keldar works on, given by the user: it becomes the working directory
// before anything else, so that every name the program builds lies in it.
#pragma once

#include <optional>
#include <string>

namespace keldar {

// Makes the host directory dir the working directory. The cause, as "<dir>: <cause>", when
// it does not exist, is not a directory or cannot be entered; nothing when it was entered.
std::optional<std::string> EnterStartDirectory(const std::string& dir);

}  // namespace keldar
