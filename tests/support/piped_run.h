// A program run with its standard input from /dev/null or a pipe and its output and error
// output captured (or its output sent where writes fail): for starts without a terminal.
// Bounded by a timeout.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace keldar::testing {

struct PipedRun {
  bool finished = false;  // false: killed after the timeout
  int status = 0;         // as waitpid reports it
  std::string out;
  std::string err;
};

enum class StdinFrom { DevNull, Pipe };

// Where the program's standard output goes: captured; /dev/full, where every write fails
// with ENOSPC; a pipe whose reader is gone before the program starts, as after
// "keldar ... | head -c0", with SIGPIPE at its default so that it would end the program;
// or nowhere, the descriptor closed (">&-").
enum class StdoutTo { Captured, DevFull, ClosedPipe, Closed };

PipedRun RunWithoutTerminal(const std::string& program, StdinFrom input,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// A program with arguments, its environment changed and its working directory chosen. The
// locale is C.UTF-8 unless the changes name LANG, LC_ALL or LC_CTYPE.
struct PipedCommand {
  std::vector<std::string> argv;                         // the program first
  std::vector<std::pair<std::string, std::string>> env;  // set (an empty value unsets)
  std::string cwd;                                       // empty: this process's
  StdoutTo stdout_to = StdoutTo::Captured;
};
PipedRun RunWithoutTerminal(const PipedCommand& command, StdinFrom input = StdinFrom::DevNull,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace keldar::testing
