// Programs run to their end without a terminal, in a directory of their own: timed from
// the spawn to the exit, or run for what they print.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keldar::bench {

// Milliseconds the program (a path, or a name found on PATH) took in cwd, its output thrown
// away; negative when it could not be started or did not exit with 0.
double TimeCommand(std::vector<std::string> args, const std::string& cwd);

// The peak resident memory (VmHWM, KiB) of the program run in cwd, its output thrown away,
// read as it exits; negative when it could not be started, traced or did not exit with 0.
// The rusage of a spawned child will not do: it counts the memory of the process that made
// it, up to the exec.
long PeakKbOfCommand(std::vector<std::string> args, const std::string& cwd);

// What the program printed in cwd; nothing when it could not be started or did not exit
// with 0.
std::optional<std::string> CommandOutput(std::vector<std::string> args, const std::string& cwd);

}  // namespace keldar::bench
