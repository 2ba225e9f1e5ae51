// keldar's command line: how arguments are read, and what the program does with each kind
// of command line, with its exit status and the stream it writes.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::PipedCommand;
using testing::PipedRun;
using testing::PtyTerminal;
using testing::SimDir;
using Mode = CommandLine::Mode;

// The tests named CommandLineRun start this program as a process of its own; those named
// CommandLine call the parser inside the test and need no binary.
const std::string kKeldar = KELDAR_BINARY;
// The last test waits for this text before it looks at the screen, so a change of the menu's
// wording shows there as a wait that fails.
const std::string kMenu = "Do you want to EDIT or LOAD ?";

// Each accepted command line is compared in all its fields, not just in the one its options set,
// so an option that spills over into another field fails here too. A case that expects no scenery,
// for instance, also proves that the scenery stayed empty.
TEST(CommandLine, ReadsModesDirectoriesAndValues) {
  // The cases fill this struct by position and the defaults stand for what they leave out. A new
  // field therefore belongs at the end with a default; put in the middle, it would shift the
  // values of the longer cases.
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    // Null and "" are different expectations: no argument at all means no directory, while an
    // empty argument is a directory whose name is empty.
    const char* dir;  // null for none
    bool json = false;
    std::string scenery = "";
    std::vector<std::string> values = {};
    // As the last field it can be set only after all the others, which is why a case such as
    // --dry-run --load alps writes out an empty list of values first.
    bool dry_run = false;
  };
  // Some cases fix which reading wins. Help beats version in either order. --load takes the next
  // argument as its name even if that looks like an option, so --load --json fs4 loads "--json"
  // and leaves json false. After "--" even --show is a directory.
  const Case cases[] = {
      {{}, Mode::Screen, nullptr},
      {{"/fs4"}, Mode::Screen, "/fs4"},
      {{""}, Mode::Screen, ""},
      {{"-"}, Mode::Screen, "-"},
      {{"--help"}, Mode::Help, nullptr},
      {{"-h"}, Mode::Help, nullptr},
      {{"--version"}, Mode::Version, nullptr},
      {{"-V"}, Mode::Version, nullptr},
      {{"--help", "--version", "/fs4"}, Mode::Help, "/fs4"},
      {{"-V", "fs4", "-h"}, Mode::Help, "fs4"},
      {{"--show"}, Mode::Show, nullptr},
      {{"fs4", "--show", "--json"}, Mode::Show, "fs4", true},
      {{"--json", "--show", "fs4"}, Mode::Show, "fs4", true},
      {{"--load", "alps"}, Mode::Load, nullptr, false, "alps"},
      {{"--load", "--json", "fs4"}, Mode::Load, "fs4", false, "--json"},
      {{"--json", "--load", "ALPS.SC1", "fs4"}, Mode::Load, "fs4", true, "ALPS.SC1"},
      // The NAME after "=": the rest of the argument, whatever it holds.
      {{"--load=alps"}, Mode::Load, nullptr, false, "alps"},
      {{"fs4", "--load=ALPS.SC1", "--json"}, Mode::Load, "fs4", true, "ALPS.SC1"},
      {{"--load=--json", "fs4"}, Mode::Load, "fs4", false, "--json"},
      {{"--load=a=b"}, Mode::Load, nullptr, false, "a=b"},
      {{"--load=-"}, Mode::Load, nullptr, false, "-"},
      {{"--set", "1", "2", "3"}, Mode::Set, nullptr, false, "", {"1", "2", "3"}},
      // The values are whole numbers, a sign or not, even out of range; the command line
      // checks their form, the write their range.
      {{"--set", "-1", "+2", "70000", "fs4"}, Mode::Set, "fs4", false, "", {"-1", "+2", "70000"}},
      {{"--set", "0", "00", "99999999999999999999"},
       Mode::Set,
       nullptr,
       false,
       "",
       {"0", "00", "99999999999999999999"}},
      // A fourth number is the directory.
      {{"--set", "1", "2", "3", "4"}, Mode::Set, "4", false, "", {"1", "2", "3"}},
      {{"fs4", "--set", "1", "2", "3", "--json"}, Mode::Set, "fs4", true, "", {"1", "2", "3"}},
      {{"--", "--show"}, Mode::Screen, "--show"},
      {{"--show", "--", "-fs4"}, Mode::Show, "-fs4"},
      {{"--", "--load=x"}, Mode::Screen, "--load=x"},
      {{"--", "-h"}, Mode::Screen, "-h"},
      {{"--list"}, Mode::List, nullptr},
      {{"fs4", "--list", "--json"}, Mode::List, "fs4", true},
      {{"--check", "fs4"}, Mode::Check, "fs4"},
      {{"--json", "--check"}, Mode::Check, nullptr, true},
      // --dry-run before or after the change it goes with.
      {{"--dry-run", "--load", "alps", "fs4"}, Mode::Load, "fs4", false, "alps", {}, true},
      {{"--load=alps", "--json", "--dry-run"}, Mode::Load, nullptr, true, "alps", {}, true},
      {{"--set", "1", "2", "3", "--dry-run"}, Mode::Set, nullptr, false, "", {"1", "2", "3"}, true},
      {{"--load", "--dry-run"}, Mode::Load, nullptr, false, "--dry-run"},
  };
  for (const Case& c : cases) {
    // The brackets keep the arguments apart and make an empty one visible: a single empty argument
    // is traced as [] and no argument as nothing.
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, c.mode);
    // has_dir is checked beside dir because dir is "" both for no directory and for an empty one;
    // only the flag tells these two apart.
    EXPECT_EQ(line.has_dir, c.dir != nullptr);
    EXPECT_EQ(line.dir, c.dir != nullptr ? c.dir : "");
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.scenery, c.scenery);
    EXPECT_EQ(line.values, c.values);
    EXPECT_EQ(line.dry_run, c.dry_run);
  }
}

// The refusals are compared word for word, so a changed message has to be changed here as well.
// Nothing but the error is checked: what the other fields hold after a refusal is left open.
TEST(CommandLine, RefusesWhatItCannotRead) {
  // These three messages are each expected by several cases, which differ in the options and their
  // order but must end in the same words.
  const std::string kOneMode = "only one of --show, --load, --set, --list and --check at a time";
  const std::string kJsonGoesWith = "--json goes with --show, --load, --set, --list or --check";
  const std::string kDryRunGoesWith = "--dry-run goes with --load or --set";
  struct Case {
    std::vector<std::string> args;
    // The parser's message alone. When the program prints it, "keldar: " stands before it and the
    // hint at --help behind it, as the run tests below expect.
    std::string error;
  };
  // Where a line could be faulted in more than one way, the case fixes the fault that is told.
  // With --set fs4 1 2 3 the values end at once at fs4, so all three count as missing although
  // three numbers follow. With --set - + -- a bare sign is no number, and the first such argument
  // is the one named. --help does not hide an unknown option beside it.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus=1'"},
      {{"-x"}, "unknown option '-x'"},
      // No bundled short options, no short option with "=", no abbreviations.
      {{"-hV"}, "unknown option '-hV'"},
      {{"-h=1"}, "unknown option '-h=1'"},
      {{"--ver"}, "unknown option '--ver'"},
      {{"--HELP"}, "unknown option '--HELP'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"a", "b"}, "'b' is a second directory; keldar works on one"},
      {{"--show", "a", "b"}, "'b' is a second directory; keldar works on one"},
      {{"--load"}, "--load needs the NAME of a scenery"},
      {{"--load="}, "--load needs the NAME of a scenery"},
      {{"--load", ""}, "--load needs the NAME of a scenery"},
      {{"--load=", "fs4"}, "--load needs the NAME of a scenery"},
      {{"--show=yes"}, "--show takes no value"},
      {{"--help="}, "--help takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--show", "--json=1"}, "--json takes no value"},
      {{"--set=1", "2", "3"},
       "--set takes its three values as separate arguments: --set STATIC DYNAMIC OBJECTS"},
      // Fewer than three whole numbers after --set: the values end at the first argument
      // that is none, which is not taken for a bad value.
      {{"--set"}, "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: all three are missing"},
      {{"--set", "1"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: DYNAMIC and OBJECTS are missing"},
      {{"--set", "1", "2"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing"},
      {{"--set", "1", "2", "fs4"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing; 'fs4' is "
       "not a number"},
      {{"--set", "fs4", "1", "2", "3"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: all three are missing; 'fs4' is "
       "not a number"},
      {{"--set", "1", "12a", "1"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: DYNAMIC and OBJECTS are "
       "missing; '12a' is not a number"},
      {{"--set", "1", "2", ""},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing; '' is not a "
       "number"},
      {{"--set", "1", "2", "--json", "3"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing; '--json' is "
       "not a number"},
      {{"--set", "1", "2", "3.5"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing; '3.5' is not "
       "a number"},
      {{"--set", "1", "2", " 3"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing; ' 3' is not "
       "a number"},
      {{"--set", "-", "+", "--"},
       "--set needs three whole numbers, STATIC DYNAMIC OBJECTS: all three are missing; '-' is "
       "not a number"},
      {{"--show", "--load", "x"}, kOneMode},
      {{"--load=x", "--show"}, kOneMode},
      {{"--show", "--show"}, kOneMode},
      {{"--list", "--check"}, kOneMode},
      {{"--check", "--set", "1", "2", "3"}, kOneMode},
      {{"--json"}, kJsonGoesWith},
      {{"--json", "--help"}, kJsonGoesWith},
      {{"-V", "--json"}, kJsonGoesWith},
      {{"--list=1"}, "--list takes no value"},
      {{"--dry-run=yes", "--set", "1", "2", "3"}, "--dry-run takes no value"},
      // A dry run is of a change only.
      {{"--dry-run"}, kDryRunGoesWith},
      {{"--show", "--dry-run"}, kDryRunGoesWith},
      {{"--list", "--dry-run"}, kDryRunGoesWith},
      {{"--dry-run", "--check", "--json"}, kDryRunGoesWith},
      {{"--dry-run", "fs4"}, kDryRunGoesWith},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    // A line wrongly accepted fails here too, since its error would be empty and no case expects
    // an empty one.
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
  }
}

// Every way of writing an option that the help shows is one the command line takes.
TEST(CommandLine, TheHelpShowsEachOptionAsItIsRead) {
  struct Case {
    // The blanks and line ends are part of the match. The blank after "--show" keeps a longer
    // option name from passing for it, and the newline after "--load=NAME" requires that the
    // help's line ends there.
    std::string shown;  // in the help
    std::vector<std::string> args;
    Mode mode;
  };
  // An option with two spellings has a case for each, with the same help text: the text is then
  // looked for twice, but each spelling is parsed once. A new option is covered here only when it
  // gets a case of its own.
  const Case cases[] = {
      {"  -h, --help ", {"-h"}, Mode::Help},
      {"  -h, --help ", {"--help"}, Mode::Help},
      {"  -V, --version ", {"-V"}, Mode::Version},
      {"  -V, --version ", {"--version"}, Mode::Version},
      {"      --show ", {"--show"}, Mode::Show},
      {"      --load NAME, --load=NAME\n", {"--load", "ALPS"}, Mode::Load},
      {"      --load NAME, --load=NAME\n", {"--load=ALPS"}, Mode::Load},
      {"      --set STATIC DYNAMIC OBJECTS\n", {"--set", "1", "2", "3"}, Mode::Set},
      {"      --json ", {"--show", "--json"}, Mode::Show},
      {"      --list ", {"--list"}, Mode::List},
      {"      --check ", {"--check"}, Mode::Check},
      {"      --dry-run ", {"--set", "1", "2", "3", "--dry-run"}, Mode::Set},
      {"\"--\" ends them", {"--", "--show"}, Mode::Screen},
  };
  const std::string help = HelpText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_NE(help.find(c.shown), std::string::npos) << help;
    // The second half of the check: what the help promises must also parse. Error and mode are
    // enough here; the fields that --json and --dry-run set are compared in the first test.
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, c.mode);
  }
}

// The stream a run wrote to: one line on the error output, or text on the output only.
enum class Wrote { ErrorLine, Output };

TEST(CommandLineRun, EachCommandLineHasItsStatusAndStream) {
  // One directory serves all the cases, which is possible because none of them may change it; the
  // two checks after the loop hold them to that.
  SimDir dir;
  dir.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 0, 0x9C40, 0x14));
  // This file has a second use: it is the argument of the case that gives a plain file where a
  // directory is wanted.
  dir.Write("FS4.EXE", "MZ");
  const std::string before = dir.Read("CONFIG.AD1");
  struct Case {
    // Names the case in a failure, since some arguments hold the path of a temporary directory,
    // which says little to the reader.
    const char* label;
    std::vector<std::string> args;
    int status;
    Wrote wrote;
    std::string text;  // the line, or the start of the output
  };
  // Status 2 is for a command line that cannot be used, a bad directory included; 1 is for a good
  // one that could not be carried out. The directory is judged before the terminal: these runs
  // have none, yet a missing directory gives 2 and its own message, not the complaint about the
  // terminal.
  const Case cases[] = {
      {"--help", {"--help"}, 0, Wrote::Output, "Usage: keldar [DIR]\n"},
      {"-h", {"-h"}, 0, Wrote::Output, "Usage: keldar [DIR]\n"},
      {"--version", {"--version"}, 0, Wrote::Output, "keldar 1.7\n"},
      {"-V", {"-V"}, 0, Wrote::Output, "keldar 1.7\n"},
      {"a missing directory",
       {dir.File("no-such-dir")},
       2,
       Wrote::ErrorLine,
       "keldar: " + dir.File("no-such-dir") + ": No such file or directory\n"},
      {"a file as directory",
       {dir.File("FS4.EXE")},
       2,
       Wrote::ErrorLine,
       "keldar: " + dir.File("FS4.EXE") + ": Not a directory\n"},
      {"an unknown option",
       {"--bogus"},
       2,
       Wrote::ErrorLine,
       "keldar: unknown option '--bogus' (keldar --help lists the options)\n"},
      {"two arguments",
       {dir.path().string(), "/tmp"},
       2,
       Wrote::ErrorLine,
       "keldar: '/tmp' is a second directory; keldar works on one (keldar --help lists the "
       "options)\n"},
      // Without a terminal the screen cannot start, directory or not.
      {"no argument",
       {},
       1,
       Wrote::ErrorLine,
       "keldar: standard input and output must be a terminal\n"},
      {"a directory",
       {dir.path().string()},
       1,
       Wrote::ErrorLine,
       "keldar: standard input and output must be a terminal\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PipedCommand command{{kKeldar}, {}, "/"};
    // argv already holds the program's own name as its first entry, so the case's arguments go
    // behind it.
    command.argv.insert(command.argv.end(), c.args.begin(), c.args.end());
    const PipedRun run = RunWithoutTerminal(command);
    // These are assertions because the checks below mean nothing without them: a run that did not
    // finish has no status, and WEXITSTATUS is defined only for a process that exited by itself,
    // not for one ended by a signal.
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), c.status);
    // The stream that should stay silent is checked as well, so a message sent to both streams
    // fails. An error is compared whole, which also rules out a second line.
    if (c.wrote == Wrote::ErrorLine) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, c.text);
    } else {
      EXPECT_EQ(run.err, "");
      // Only the beginning is compared, so the help may grow. Output shorter than the expected
      // text yields a shorter piece and fails as a mismatch.
      EXPECT_EQ(run.out.substr(0, c.text.size()), c.text);
    }
  }
  // Checked once after all the runs: the record has the same bytes, and no file was added or
  // removed.
  EXPECT_EQ(dir.Read("CONFIG.AD1"), before);
  EXPECT_EQ(dir.Listing(), (std::vector<std::string>{"CONFIG.AD1", "FS4.EXE"}));
}

// A value of --set is told from the directory by its form: a directory where a value
// should be is a wrong command line, a number out of range a value refused.
TEST(CommandLineRun, SetTakesThreeNumbersBeforeTheDirectory) {
  struct Case {
    const char* label;
    std::vector<std::string> args;  // "DIR" stands for the simulator's directory
    int status;
    std::string text;  // the error line, or the start of the output; "DIR" as above
    // For a refused line these are the values the record started with, 0x1000, 0x2000 and 0x14.
    int words[3];      // STATIC, DYNAMIC and OBJECTS in the record afterwards
  };
  // Ends the messages of status 2 only. A value that has the right form but is out of range gives
  // status 1 and a message without this hint.
  const std::string usage = " (keldar --help lists the options)\n";
  // The pair "12a" and "70000" shows the two stages. "12a" is not a number, so the parser refuses
  // it with status 2. "70000" passes the parser and is refused for its range with status 1.
  const Case cases[] = {
      {"a directory where OBJECTS should be",
       {"--set", "1", "2", "DIR"},
       2,
       "keldar: --set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing; "
       "'DIR' is not a number" +
           usage,
       {0x1000, 0x2000, 0x14}},
      {"no directory and two values",
       {"--set", "1", "2"},
       2,
       "keldar: --set needs three whole numbers, STATIC DYNAMIC OBJECTS: OBJECTS is missing" +
           usage,
       {0x1000, 0x2000, 0x14}},
      {"a value that is no number",
       {"--set", "1", "12a", "1", "DIR"},
       2,
       "keldar: --set needs three whole numbers, STATIC DYNAMIC OBJECTS: DYNAMIC and OBJECTS are "
       "missing; '12a' is not a number" +
           usage,
       {0x1000, 0x2000, 0x14}},
      {"a value out of range before the directory",
       {"--set", "1", "2", "70000", "DIR"},
       1,
       "keldar: OBJECTS must be a whole number from 1 to 65536, not '70000'\n",
       {0x1000, 0x2000, 0x14}},
      {"a negative value",
       {"--set", "-5", "2", "3", "DIR"},
       1,
       "keldar: STATIC must be a whole number from 1 to 65536, not '-5'\n",
       {0x1000, 0x2000, 0x14}},
      {"three values and the directory", {"--set", "1", "2", "3", "DIR"}, 0, "PATH ", {1, 2, 3}},
      {"the directory first", {"DIR", "--set", "4", "5", "6", "--json"}, 0, "{", {4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh directory for each case, because the accepted ones write: after --set 1 2 3 the
    // record no longer holds the values the refused cases expect to find.
    SimDir dir;
    dir.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 0x1000, 0x2000, 0x14));
    const std::string before = dir.Read("CONFIG.AD1");
    const std::string dir_arg = dir.path().string();
    PipedCommand command{{kKeldar}, {}, dir_arg};
    for (const std::string& arg : c.args) command.argv.push_back(arg == "DIR" ? dir_arg : arg);
    std::string text = c.text;
    // The name is searched for with its quotes, and only the three letters between them are
    // replaced: at + 1 steps over the opening quote, so 'DIR' becomes the real path, still quoted.
    // Texts without it stay as they are.
    if (const std::size_t at = text.find("'DIR'"); at != std::string::npos) {
      text.replace(at + 1, 3, dir_arg);
    }
    const PipedRun run = RunWithoutTerminal(command);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), c.status);
    const std::string after = dir.Read("CONFIG.AD1");
    // STATIC, DYNAMIC and OBJECTS lie two bytes apart in the record, at offsets 23, 25 and 27.
    // They are read back from the file, so the test sees what was stored and not what the program
    // says it stored.
    EXPECT_EQ(testing::WordAt(after, 23), c.words[0]);
    EXPECT_EQ(testing::WordAt(after, 25), c.words[1]);
    EXPECT_EQ(testing::WordAt(after, 27), c.words[2]);
    if (c.status == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.substr(0, text.size()), text);
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, text);
      // The three words above could be right while another part of the record had changed; a
      // refused line must leave all its bytes alone.
      EXPECT_EQ(after, before);
    }
  }
}

// The help ends with the keys of the screen, each part as the manual tells it, and with
// where the manual is; every line fits an 80-column terminal.
TEST(CommandLineRun, HelpEndsWithTheKeysAndTheManual) {
  // The help is taken from the running program here, not from HelpText(), so the test covers what
  // a user gets to read.
  const PipedRun run = RunWithoutTerminal(PipedCommand{{kKeldar, "--help"}, {}, "/"});
  ASSERT_TRUE(run.finished);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  std::vector<std::string> lines;
  // Splits the output at its newlines. A final newline adds no empty line: "a\nb\n" gives a and b,
  // for after b the position equals the size and the loop ends. A last line without a newline is
  // taken up to the end of the text. An empty extra line would shift the count from the end below.
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find('\n', at);
    lines.push_back(run.out.substr(at, end - at));
    at = end == std::string::npos ? run.out.size() : end + 1;
  }
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;

  // starts must open the line, blanks included; the texts in tells may stand anywhere in that same
  // line, so moving one to the next line of the help fails.
  struct Part {
    std::string starts;
    std::vector<std::string> tells;
  };
  // In the order of the help, one entry for each of its last lines. A line added among them or
  // after them needs an entry here, or the entries before it no longer meet their lines.
  const Part parts[] = {
      {"Keys on the screen:", {}},
      {"  menu ", {"E edits", "L loads", "Escape or any other key goes to the run prompt"}},
      {"  run prompt ", {"Y starts the simulator", "N, Escape or any other key ends keldar"}},
      {"  EDIT ", {"press Enter", "Escape cancels"}},
      {"  LOAD ", {"Up, Down, PgUp, PgDn, Home and End move"}},
      {"              Enter loads", {"Escape cancels"}},
      {"The manual ", {"every key", "the mouse", "man keldar"}},
      {"Report problems at <", {kIssuesPage}},
  };
  const std::size_t count = std::size(parts);
  // Must come before the loop: the sizes are unsigned, so with fewer lines than parts the
  // subtraction in the index would wrap round to a huge number.
  ASSERT_GE(lines.size(), count) << run.out;
  for (std::size_t k = 0; k < count; ++k) {
    // Counts from the end: with 30 lines and 8 parts, k = 0 looks at index 22 and k = 7 at index
    // 29, the last line.
    const std::string& line = lines[lines.size() - count + k];
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.starts_with(parts[k].starts)) << run.out;
    for (const std::string& told : parts[k].tells) {
      EXPECT_NE(line.find(told), std::string::npos) << told;
    }
  }
}

// Unlike the piped runs above, these have a real terminal, so the program could start its screen;
// the test shows that it does not for these options.
TEST(CommandLineRun, HelpAndVersionLeaveTheTerminalAlone) {
  for (const char* option : {"--help", "--version", "-h", "-V"}) {
    SCOPED_TRACE(option);
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.args = {option};
    PtyTerminal term(options);
    ASSERT_TRUE(term.Started());
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Plain lines: no escape sequence, nothing drawn, the modes as they were.
    EXPECT_EQ(term.Output().find('\x1b'), std::string::npos);
    // Without this the check for escape sequences would also pass for a program that printed
    // nothing.
    EXPECT_TRUE(term.ScreenHas("keldar")) << term.ScreenText();
    testing::ExpectGivenBack(term);
  }
}

// The directory on the command line is where keldar works: its path in the window, its
// record and its sceneries, wherever keldar was started.
TEST(CommandLineRun, TheDirectoryIsWorkedOnAsIfStartedThere) {
  // The decoy: a valid record in the directory keldar is started from, with a name and values of
  // its own, so that reading the wrong directory shows up on the screen.
  SimDir elsewhere;
  elsewhere.Write("CONFIG.AD1", MakeRecord("ELSEWHERE", 1, 1, 1));
  SimDir fs4;
  fs4.Write("CONFIG.AD1", MakeRecord("ALPS.SC1", 0x1000, 0x2000, 0x14));
  fs4.WriteScenery("ALPS.SC1", 4321);
  struct Case {
    const char* label;
    std::string arg;
  };
  // The relative path climbs out of the working directory and down again, which works because both
  // temporary directories have the same parent. Its trailing "/." must not show: both cases expect
  // the same path in the window's title.
  const Case cases[] = {
      {"by its whole path", fs4.path().string()},
      {"relative to the working directory", "../" + fs4.path().filename().string() + "/."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.args = {c.arg};
    options.cwd = elsewhere.path().string();
    options.rows = 25;
    PtyTerminal term(options);
    ASSERT_TRUE(term.Started());
    ASSERT_TRUE(term.WaitForText(kMenu)) << term.ScreenText();
    EXPECT_TRUE(term.ScreenHas("[ Path = " + fs4.DosPath() + " ]")) << term.ScreenText();
    EXPECT_TRUE(term.ScreenHas("NAME    ALPS.SC1")) << term.ScreenText();
    // Two different figures, told apart by value and by blanks: 4321 is the one written with the
    // scenery, and 4096 is the record's 0x1000. Together they show that both files were read from
    // the given directory.
    EXPECT_TRUE(term.ScreenHas("STATIC  4321")) << term.ScreenText();
    EXPECT_TRUE(term.ScreenHas("STATIC   4096")) << term.ScreenText();
    // Two Escapes: the first leaves the menu for the run prompt, the second answers that prompt
    // and ends keldar.
    term.Send("\x1b\x1b");
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    testing::ExpectGivenBack(term);
  }
}

}  // namespace
}  // namespace keldar
