// The names of the DOS error numbers that the file services report, for the messages
// that tell the user why something failed.
#pragma once

#include <string>

namespace keldar {

// "File not found" for 2, and so on; "DOS error N" for a number without a name here.
std::string DosErrorText(int error);

}  // namespace keldar
