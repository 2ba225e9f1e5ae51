/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the texts
 * for --help and --version. ParseCommandLine makes a Parser for the one call. Its loop hands each
 * option to ReadOption, which moves the shared position on past the values it takes, and treats
 * what is left as the directory. The first mistake sets the error and ends the pass. What --json
 * and --dry-run may go with is judged only after the pass, because the mode they need may come
 * later on the line.
 */
#include "app/command_line.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keldar {

namespace {

// Also the size of kMissingSetValues, which has one entry for each count of values that is too
// small: 0, 1 and 2.
constexpr std::size_t kSetValues = 3;

// True for a whole number: digits, with a sign or without. --set takes only such arguments
// as its values, so that a directory after too few values is not read as a bad value.
bool LooksLikeNumber(const std::string& arg) {
  // The length of the sign, 0 or 1, and so the place where the digits must begin: 1 for "-12", 0
  // for "12".
  const std::size_t digits = arg.starts_with('-') || arg.starts_with('+') ? 1 : 0;
  // The size test turns down "" and a lone sign, in which the search would find no wrong
  // character. The range is not looked at, so a number of any length passes.
  return arg.size() > digits && arg.find_first_not_of("0123456789", digits) == std::string::npos;
}

// What is missing, indexed by how many of the three values came.
constexpr const char* kMissingSetValues[kSetValues] = {
    "all three are missing", "DYNAMIC and OBJECTS are missing", "OBJECTS is missing"};

// False for Screen, Help and Version. ReadOption counts on Screen being false: the mode stays
// Screen until the first option that chooses one, which is how a second choice is noticed.
bool IsScriptMode(CommandLine::Mode mode) {
  return mode == CommandLine::Mode::Show || mode == CommandLine::Mode::Load ||
         mode == CommandLine::Mode::Set || mode == CommandLine::Mode::List ||
         mode == CommandLine::Mode::Check;
}

// The modes that --dry-run can go with.
bool IsChange(CommandLine::Mode mode) {
  return mode == CommandLine::Mode::Load || mode == CommandLine::Mode::Set;
}

// An option argument split at its first "=": "--load=ALPS" is --load with the value ALPS.
// Only long options take a value so; a short one is its whole argument.
struct OptionArgument {
  std::string name;
  std::optional<std::string> value;
};

// Only the first "=" splits, so "--load=A=B" gives the value "A=B". "--load=" gives an empty
// value, which is not the same as no value. "-h=1" stays whole and is then an unknown option.
OptionArgument SplitOption(const std::string& arg) {
  const std::size_t equals = arg.find('=');
  if (!arg.starts_with("--") || equals == std::string::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// Reads the arguments one after the other into a CommandLine.

class Parser {
 public:
  // Keeps a reference, so the arguments must outlive the parser.
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  CommandLine Parse() {
    bool options_ended = false;
    // ReadOption leaves at_ on the last argument it used, and the step here goes past it.
    for (; at_ < args_.size(); ++at_) {
      const std::string& arg = args_[at_];
      if (!options_ended && arg == "--") {
        // Only the first "--" is dropped. After it everything counts as a directory, even a second
        // "--" or "--show".
        options_ended = true;
      } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
        // The size test above keeps a lone "-" out of here, so it is taken as a directory.
        if (!ReadOption()) return line_;
      } else if (line_.has_dir) {
        line_.error = "'" + arg + "' is a second directory; keldar works on one";
        return line_;
      } else {
        // A flag of its own, because an empty argument is a directory too and must make the next
        // one a second directory.
        line_.has_dir = true;
        line_.dir = arg;
      }
    }
    // These two tests come before help and version, which are not yet in the mode here: "--help
    // --json" is an error, while "--help --show --json" gives the help.
    if (line_.json && !IsScriptMode(line_.mode)) {
      line_.error = "--json goes with --show, --load, --set, --list or --check";
    } else if (line_.dry_run && !IsChange(line_.mode)) {
      line_.error = "--dry-run goes with --load or --set";
    } else if (help_) {
      // Help wins over version, and both replace a mode that was chosen, wherever they stood on
      // the line.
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
    const OptionArgument option = SplitOption(args_[at_]);
    const std::string& name = option.name;
    const bool known = name == "-h" || name == "--help" || name == "-V" || name == "--version" ||
                       name == "--json" || name == "--dry-run" || name == "--show" ||
                       name == "--load" || name == "--set" || name == "--list" || name == "--check";
    // Asked before the tests on values, so that "--foo=1" is called unknown and is quoted whole.
    if (!known) return Fail("unknown option '" + args_[at_] + "'");
    if (option.value && name == "--set") {
      return Fail(
          "--set takes its three values as separate arguments: --set STATIC DYNAMIC "
          "OBJECTS");
    }
    if (option.value && name != "--load") return Fail(name + " takes no value");

    // Screen here means that this option chooses no mode.
    CommandLine::Mode mode = CommandLine::Mode::Screen;
    if (name == "-h" || name == "--help") {
      help_ = true;
    } else if (name == "-V" || name == "--version") {
      version_ = true;
    } else if (name == "--json") {
      line_.json = true;
    } else if (name == "--dry-run") {
      line_.dry_run = true;
    } else if (name == "--show") {
      mode = CommandLine::Mode::Show;
    } else if (name == "--list") {
      mode = CommandLine::Mode::List;
    } else if (name == "--check") {
      mode = CommandLine::Mode::Check;
    } else if (name == "--load") {
      std::string scenery;
      if (option.value) {
        scenery = *option.value;
      } else if (at_ + 1 < args_.size()) {
        // Moves at_ to the name, so that Parse does not read it again as an option or a directory.
        scenery = args_[++at_];
      }
      // Covers a --load that ends the line, "--load=" and an empty argument after --load.
      if (scenery.empty()) return Fail("--load needs the NAME of a scenery");
      mode = CommandLine::Mode::Load;
      line_.scenery = std::move(scenery);
    } else {
      std::vector<std::string> values;
      // Looks at the next argument before taking it, so one that is no number stays for the
      // message below. At most three are taken: in "--set 1 2 3 4" the 4 becomes the directory.
      while (values.size() < kSetValues && at_ + 1 < args_.size() &&
             LooksLikeNumber(args_[at_ + 1])) {
        values.push_back(args_[++at_]);
      }
      if (values.size() < kSetValues) {
        std::string error =
            std::string("--set needs three whole numbers, STATIC DYNAMIC OBJECTS: ") +
            kMissingSetValues[values.size()];
        // "--set 10 ALPS" ends in "DYNAMIC and OBJECTS are missing; 'ALPS' is not a number". When
        // the line ends too early there is no argument to quote.
        if (at_ + 1 < args_.size()) error += "; '" + args_[at_ + 1] + "' is not a number";
        return Fail(error);
      }
      mode = CommandLine::Mode::Set;
      line_.values = std::move(values);
    }
    if (mode == CommandLine::Mode::Screen) return true;
    // Refuses the same mode given twice as well, such as "--show --show".
    if (IsScriptMode(line_.mode)) {
      return Fail("only one of --show, --load, --set, --list and --check at a time");
    }
    line_.mode = mode;
    return true;
  }

  // Returns false so that ReadOption can set the error and stop in one statement; Parse then
  // returns the line as it is.
  bool Fail(std::string error) {
    line_.error = std::move(error);
    return false;
  }

  const std::vector<std::string>& args_;
  std::size_t at_ = 0;  // the argument being read
  CommandLine line_;
  // Help and version are kept apart from the mode until the end, so that they do not clash with
  // --show and the others in ReadOption.
  bool help_ = false;
  bool version_ = false;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Parse(); }

// The literals join into one; making it a std::string lets + append the page, since two character
// pointers cannot be added. The options and their rules are repeated here from ReadOption, so a
// change there needs one here.
std::string HelpText() {
  return std::string(
             "Usage: keldar [DIR]\n"
             "       keldar --show [--json] [DIR]\n"
             "       keldar --list [--json] [DIR]\n"
             "       keldar --check [--json] [DIR]\n"
             "       keldar --load NAME [--dry-run] [--json] [DIR]\n"
             "       keldar --set STATIC DYNAMIC OBJECTS [--dry-run] [--json] [DIR]\n"
             "       keldar --help | --version\n"
             "\n"
             "Manages the scenery memory settings that the A&SD add-on of Flight Simulator\n"
             "4.0 keeps in CONFIG.AD1, in DIR (the simulator's directory) or the current\n"
             "directory.\n"
             "Without an option keldar runs full screen in the terminal.\n"
             "\n"
             "      --show       print the settings and the largest scenery sizes\n"
             "      --list       list every scenery LOAD offers, its sizes and what LOAD\n"
             "                   writes for it, and the files the list leaves out\n"
             "      --check      print the problems of the record, the sceneries and the\n"
             "                   simulator's start, one a line (status 3 when there is one)\n"
             "      --load NAME, --load=NAME\n"
             "                   load the scenery NAME (NAME.SC1) as LOAD does, then print\n"
             "                   the settings\n"
             "      --set STATIC DYNAMIC OBJECTS\n"
             "                   write the three values (whole numbers from 1 to 65536) as\n"
             "                   EDIT does, then print the settings\n"
             "      --dry-run    with --load or --set: print each field's old and new value\n"
             "                   and write nothing\n"
             "      --json       print the output as one JSON document\n"
             "  -h, --help       print this help and exit\n"
             "  -V, --version    print keldar's version and exit\n"
             "\n"
             "Options may come before or after DIR; \"--\" ends them.\n"
             "\n"
             "KELDAR_EMULATOR, when set, is the command that runs FS4.EXE (its words split on\n"
             "blanks, the path of FS4.EXE added last); else dosbox, then dosbox-x, is used.\n"
             "\n"
             "Exit status: 0 done, 1 failed (CONFIG.AD1 left as it was, unless only the\n"
             "output could not be written), 2 a wrong command line or DIR, 3 --check found\n"
             "a problem.\n"
             "\n"
             "Keys on the screen:\n"
             "  menu        E edits, L loads; Escape or any other key goes to the run prompt\n"
             "  run prompt  Y starts the simulator; N, Escape or any other key ends keldar\n"
             "  EDIT        type each of the three values and press Enter; Escape cancels\n"
             "  LOAD        Up, Down, PgUp, PgDn, Home and End move through the list;\n"
             "              Enter loads the highlighted scenery; Escape cancels\n"
             "The manual tells every key, the mouse and all the rest: man keldar\n"
             "Report problems at <") +
         kIssuesPage + ">.\n";
}

std::string VersionText() {
  return std::string("keldar ") + KELDAR_VERSION +
         "\n"
         "Copyright (C) 2026 The keldar developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace keldar
