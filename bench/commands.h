// Programs run to their end without a terminal, in a directory of their own: timed from
// the spawn to the exit, or run for what they print.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keldar::bench {

// One run of a program to its end: the milliseconds from the spawn to the exit and its peak
// resident memory (ru_maxrss); both negative when it could not be started or did not exit
// with 0.
struct CommandRun {
  double ms = -1;
  long peak_kb = -1;
};

// The program (a path, or a name found on PATH) run in cwd, its output thrown away.
CommandRun RunCommand(std::vector<std::string> args, const std::string& cwd);
// RunCommand's milliseconds.
double TimeCommand(std::vector<std::string> args, const std::string& cwd);

// What the program printed in cwd; nothing when it could not be started or did not exit
// with 0.
std::optional<std::string> CommandOutput(std::vector<std::string> args, const std::string& cwd);

}  // namespace keldar::bench
