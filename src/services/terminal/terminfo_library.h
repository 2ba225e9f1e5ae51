// The terminfo library, for the descriptions that terminfo_search.h and terminfo_entry.h
// leave to it. Loaded only then: linked in, the loader would map and relocate it before
// every first screen.
#pragma once

#include <optional>
#include <string>

#include "services/terminal/terminfo_entry.h"

namespace keldar {

// The description of the terminal of that name on the terminal fd as the library reads it
// (the flags it refuses a terminal for are not given: it refuses it); nothing when it
// refuses it, finds none, or is not installed.
std::optional<TerminfoEntry> ReadWithTerminfoLibrary(const std::string& term, int fd);

}  // namespace keldar
