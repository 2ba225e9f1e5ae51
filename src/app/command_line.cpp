#include "app/command_line.h"

#include <cstddef>

namespace keldar {

namespace {

constexpr std::size_t kSetValues = 3;

bool IsScriptMode(CommandLine::Mode mode) {
  return mode == CommandLine::Mode::Show || mode == CommandLine::Mode::Load ||
         mode == CommandLine::Mode::Set;
}

// Reads one option at args[i], and the values it takes; false, with the error set, when
// it is not one of keldar's or its values are missing.
bool ReadOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& line, bool& help,
                bool& version) {
  const std::string& option = args[i];
  const std::size_t left = args.size() - i - 1;
  CommandLine::Mode mode = CommandLine::Mode::Screen;
  if (option == "--help") {
    help = true;
  } else if (option == "--version") {
    version = true;
  } else if (option == "--json") {
    line.json = true;
  } else if (option == "--show") {
    mode = CommandLine::Mode::Show;
  } else if (option == "--load") {
    if (left < 1) {
      line.error = "--load needs the NAME of a scenery";
      return false;
    }
    mode = CommandLine::Mode::Load;
    line.scenery = args[++i];
  } else if (option == "--set") {
    if (left < kSetValues) {
      line.error = "--set needs three values: STATIC DYNAMIC OBJECTS";
      return false;
    }
    mode = CommandLine::Mode::Set;
    line.values.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       args.begin() + static_cast<std::ptrdiff_t>(i + 1 + kSetValues));
    i += kSetValues;
  } else {
    line.error = "unknown option '" + option + "'";
    return false;
  }
  if (mode == CommandLine::Mode::Screen) return true;
  if (IsScriptMode(line.mode)) {
    line.error = "only one of --show, --load and --set at a time";
    return false;
  }
  line.mode = mode;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      if (!ReadOption(args, i, line, help, version)) return line;
    } else if (line.has_dir) {
      line.error = "'" + arg + "' is a second directory; keldar works on one";
      return line;
    } else {
      line.has_dir = true;
      line.dir = arg;
    }
  }
  if (line.json && !IsScriptMode(line.mode)) {
    line.error = "--json goes with --show, --load or --set";
  } else if (help) {
    line.mode = CommandLine::Mode::Help;
  } else if (version) {
    line.mode = CommandLine::Mode::Version;
  }
  return line;
}

std::string HelpText() {
  return "Usage: keldar [DIR]\n"
         "       keldar --show [--json] [DIR]\n"
         "       keldar --load NAME [--json] [DIR]\n"
         "       keldar --set STATIC DYNAMIC OBJECTS [--json] [DIR]\n"
         "       keldar --help | --version\n"
         "\n"
         "Manages the scenery memory settings that the A&SD add-on of Flight Simulator 4.0\n"
         "keeps in CONFIG.AD1, in DIR (the simulator's directory) or the current directory.\n"
         "Without an option keldar runs full screen in the terminal.\n"
         "\n"
         "  --show       print the settings and the largest scenery sizes\n"
         "  --load NAME  load the scenery NAME (NAME.SC1) as LOAD does, then print the\n"
         "               settings\n"
         "  --set STATIC DYNAMIC OBJECTS\n"
         "               write the three values (each 1 to 65536) as EDIT does, then print\n"
         "               the settings\n"
         "  --json       print the settings as one JSON object\n"
         "  --help       print this help\n"
         "  --version    print keldar's version\n"
         "\n"
         "KELDAR_EMULATOR, when set, is the command that runs FS4.EXE (its words split on\n"
         "blanks, the path of FS4.EXE added last); else dosbox, then dosbox-x, is used.\n"
         "\n"
         "Exit status: 0 done, 1 failed (nothing written), 2 a wrong command line or DIR.\n"
         "See keldar(1).\n";
}

std::string VersionText() { return std::string("keldar ") + KELDAR_VERSION + "\n"; }

}  // namespace keldar
