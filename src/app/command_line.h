// Reads keldar's command line into a mode, a directory and values, and holds the help and
// version texts that describe it.

#pragma once

#include <string>
#include <vector>

namespace keldar {

struct CommandLine {
  enum class Mode {
    Screen,  // the full-screen program
    Help,
    Version,
    Show,   // the settings as text, without the screen
    Load,   // LOAD of a scenery named on the command line
    Set,    // EDIT of the three values given on the command line
    List,   // every scenery the picker lists, and the files it leaves out
    Check,  // the problems of the directory, its record and its sceneries
  };
  Mode mode = Mode::Screen;
  bool json = false;                // the output as one JSON document
  bool dry_run = false;             // Load, Set: say what would be written, write nothing
  bool has_dir = false;             // a directory was named (even an empty one)
  std::string dir;                  // the host directory to work on
  std::string scenery;              // Load: the scenery's name as given
  std::vector<std::string> values;  // Set: STATIC, DYNAMIC and OBJECTS as given
  std::string error;                // not empty: the command line is wrong, and says how
};

// Reads the arguments after the program's name, as Linux tools read theirs: options may
// come in any order before and after the directory, "--" ends them, -h and -V stand for
// --help and --version, and --load takes its NAME as the next argument or after "="
// (--load=NAME). The value of --load is taken as it comes, even when it starts with "-";
// the values of --set are the three arguments after it, each written as a whole number
// (digits, with a sign or without), and fewer than three such is a wrong command line.
// --json goes with a mode without the screen, --dry-run with --load and --set.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Where --help tells the user to report problems.
inline constexpr const char* kIssuesPage = "https://example.invalid/keldar/issues";

std::string HelpText();
// The version in the GNU form: name and version, copyright, licence, no warranty.
std::string VersionText();

}  // namespace keldar
