/*
 * Turns the argument list into a CommandLine in one left-to-right pass, and holds the help and
 * version texts. Parse sorts each argument into option, directory or "--"; ReadOption handles an
 * option and moves the shared index at_ over the values it takes. The first error found ends the
 * pass, so a caller must test error before it uses the mode, because the other fields may be half
 * filled by then. Help and version are only noted on the way and decided after the last argument.
 */
#include "app/command_line.h"

#include <cstddef>

namespace keldar {

namespace {

constexpr std::size_t kSetValues = 3;

bool IsScriptMode(CommandLine::Mode mode) {
  return mode == CommandLine::Mode::Show || mode == CommandLine::Mode::Load ||
         mode == CommandLine::Mode::Set;
}

// The arguments read one after the other into the command line they make.
class Parser {
 public:
  // Keeps a reference, so the vector must outlive the parser; ParseCommandLine uses the parser
  // within one expression.
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  CommandLine Parse() {
    bool options_ended = false;
    // ReadOption leaves at_ on the last value it took, so this step always lands on the next
    // unread argument.
    for (; at_ < args_.size(); ++at_) {
      const std::string& arg = args_[at_];
      if (!options_ended && arg == "--") {
        options_ended = true;
      } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
        // A lone "-" and an empty argument fail the length test above and count as a directory, as
        // does whatever follows "--".
        if (!ReadOption()) return line_;
      } else if (line_.has_dir) {
        line_.error = "'" + arg + "' is a second directory; keldar works on one";
        return line_;
      } else {
        line_.has_dir = true;
        line_.dir = arg;
      }
    }
    // Tested after the loop, so that --json may stand before its mode. It also comes before help:
    // "--json --help" is an error, while "--show --help" gives the help, which in turn wins over
    // --version.
    if (line_.json && !IsScriptMode(line_.mode)) {
      line_.error = "--json goes with --show, --load or --set";
    } else if (help_) {
      line_.mode = CommandLine::Mode::Help;
    } else if (version_) {
      line_.mode = CommandLine::Mode::Version;
    }
    return line_;
  }

 private:
  // Reads the option at the argument reached, and the values it takes; false, with the
  // error set, when it is not one of keldar's or its values are missing.
  bool ReadOption() {
    const std::string& option = args_[at_];
    // The arguments after this one: for "--set 10 20", at_ is 0 and left is 2, one short of the
    // three needed.
    const std::size_t left = args_.size() - at_ - 1;
    CommandLine::Mode mode = CommandLine::Mode::Screen;
    if (option == "--help") {
      help_ = true;
    } else if (option == "--version") {
      version_ = true;
    } else if (option == "--json") {
      line_.json = true;
    } else if (option == "--show") {
      mode = CommandLine::Mode::Show;
    } else if (option == "--load") {
      if (left < 1) {
        line_.error = "--load needs the NAME of a scenery";
        return false;
      }
      mode = CommandLine::Mode::Load;
      line_.scenery = args_[++at_];
    } else if (option == "--set") {
      if (left < kSetValues) {
        line_.error = "--set needs three values: STATIC DYNAMIC OBJECTS";
        return false;
      }
      mode = CommandLine::Mode::Set;
      // With --set at index 0, the values are copied from indexes 1 to 3 and at_ becomes 3; the
      // loop in Parse then goes on at 4.
      line_.values.assign(args_.begin() + static_cast<std::ptrdiff_t>(at_) + 1,
                          args_.begin() + static_cast<std::ptrdiff_t>(at_ + 1 + kSetValues));
      at_ += kSetValues;
    } else {
      line_.error = "unknown option '" + option + "'";
      return false;
    }
    // Still Screen means that the option chose no mode, as with --help, --version and --json.
    if (mode == CommandLine::Mode::Screen) return true;
    // Tests the mode set by an earlier option, so the same mode given twice is refused too.
    if (IsScriptMode(line_.mode)) {
      line_.error = "only one of --show, --load and --set at a time";
      return false;
    }
    line_.mode = mode;
    return true;
  }

  const std::vector<std::string>& args_;
  std::size_t at_ = 0;  // the argument being read
  CommandLine line_;
  bool help_ = false;
  bool version_ = false;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Parse(); }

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
