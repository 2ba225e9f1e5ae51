// What keldar does for its command line: the help or the version, the full-screen
// program, or a mode without the screen, on the directory the command line names.
#pragma once

#include <functional>

#include "app/command_line.h"
#include "services/dos/held_directory.h"

namespace keldar {

// Runs what the command line asks for and returns the exit status. A wrong command line,
// or a directory that cannot be entered, gives status 2 and one line on the error output.
// The directory is opened and entered first, so that the program works there as if it
// had been started there. run_on_terminal runs the full-screen program in it. The other
// modes run on a platform without a terminal and never touch one; their output is written
// and the standard output closed. A failed write (a full disk, a reader gone) gives status
// 1 and "keldar: write error: <cause>".

int RunCommandLine(const CommandLine& line,
                   const std::function<int(DirectoryOpening)>& run_on_terminal);

}  // namespace keldar
