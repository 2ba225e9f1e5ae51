// The directory keldar works on, given by the user: it becomes the working directory
// before anything else, so that every name the program builds lies in it.
#pragma once

#include <string>

namespace keldar {

// Makes the host directory dir the working directory. false, with "<dir>: <cause>" in
// error, when it does not exist, is not a directory or cannot be entered.
bool EnterStartDirectory(const std::string& dir, std::string& error);

}  // namespace keldar
