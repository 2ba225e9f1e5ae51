// What keldar does for its command line: the help or the version, the full-screen
// program, or a mode without the screen, on the directory the command line names.
#pragma once

#include <functional>

#include "app/command_line.h"
#include "services/dos/held_directory.h"

namespace keldar {

// Exit status 2 for a wrong command line or a directory that cannot be entered, with one
// line on the standard error output. The directory is opened and entered before anything
// else, so that the program works there as if started there. run_on_terminal is the
// full-screen program, given the directory so opened; the other modes run on a platform
// without a terminal and never touch it. Their output is the result: it is written and
// the standard output closed, and a write that fails (a full disk, a reader gone) gives
// status 1 with "keldar: write error: <cause>".
int RunCommandLine(const CommandLine& line,
                   const std::function<int(DirectoryOpening)>& run_on_terminal);

}  // namespace keldar
