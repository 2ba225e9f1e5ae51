// What keldar does for its command line: the help or the version, the full-screen
// program, or a mode without the screen, on the directory the command line names.
#pragma once

#include <functional>

#include "app/command_line.h"

namespace keldar {

// Exit status 2 for a wrong command line or a directory that cannot be entered, with one
// line on the standard error output. The directory is entered before anything else, so
// that the program works there as if started there. run_on_terminal is the full-screen
// program; the other modes run on a platform without a terminal and never touch it.
int RunCommandLine(const CommandLine& line, const std::function<int()>& run_on_terminal);

}  // namespace keldar
