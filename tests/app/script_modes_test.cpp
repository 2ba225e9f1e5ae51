// keldar --show, --load and --set, run as scripts run them (no terminal, the directory on
// the command line): their output, the bytes they write beside those the dialogues write
// for the same choice, and their errors, which write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "support/memory_surface.h"
#include "support/piped_run.h"
#include "support/pty_terminal.h"
#include "support/record_runs.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar {
namespace {

using testing::CommandOnDirectory;
using testing::ExitStatus;
using testing::MakeRecord;
using testing::PipedCommand;
using testing::PipedRun;
using testing::SimDir;
using testing::WordAt;

const std::string kKeldar = KELDAR_BINARY;
const std::string kShim = KELDAR_TEST_HELPERS_DIR "/write_fault_shim.so";
// The second byte of the PC's extended code for the Down arrow; one such key moves the picker from
// ALPHA to BRAVO.
constexpr int kDown = 80;

// keldar with these arguments and the directory last, started in "/" without a terminal.
PipedRun RunKeldar(const SimDir& dir, std::vector<std::string> args,
                   std::vector<std::pair<std::string, std::string>> env = {}) {
  // The environment is handed over by move, as nothing here needs it afterwards; the arguments go
  // in as given, so a test that wants another spelling of the directory must build its own
  // PipedCommand.
  return RunWithoutTerminal(CommandOnDirectory(kKeldar, dir.path().string(), args, std::move(env)));
}

// A directory made for one case: the record and the scenery files.
using DirSetup = std::function<void(const SimDir&)>;

// What CONFIG.AD1 holds after the full-screen program ran these keys in a directory set
// up so, then left by Escape at the menu and at the run prompt.
std::string DialogueWrites(const DirSetup& setup, const std::function<void(MemorySurface&)>& keys) {
  // A directory of its own keeps the dialogue's writes apart from those of the command line, so
  // the two records can be compared afterwards.
  SimDir dir;
  setup(dir);
  MemorySurface surface;
  // The keys are queued before the program runs and then played back to it, so they must lead it
  // all the way to its end.
  keys(surface);
  surface.Key(27).Key(27);
  // The qualified name reaches the entry point that runs inside this process, not the helper of
  // the same name above, which starts the built program.
  EXPECT_EQ(keldar::RunKeldar(surface), 0);
  // Keys left over would mean that the program ended before it had gone through the whole
  // dialogue, and the record below would prove nothing.
  EXPECT_EQ(surface.StepsLeft(), 0u);
  return dir.Read("CONFIG.AD1");
}

// The line of --show's output with that label, without its line's end.
constexpr std::size_t kLabelWidth = 17;
// A missing label gives a text that says so instead of a failure here; the caller's comparison
// then shows it with the whole output.
std::string ShownField(const std::string& shown, const std::string& label) {
  std::string line = label;
  // The padding is part of what is searched for. "STATIC" with its 11 blanks cannot match inside
  // "LARGEST STATIC   52300", where only three blanks follow the word.
  line.resize(kLabelWidth, ' ');
  const std::size_t at = shown.find(line);
  if (at == std::string::npos) return "no " + label + " in " + shown;
  // If no line end follows, the count is far too large and substr stops at the end of the text.
  return shown.substr(at, shown.find('\n', at) - at);
}

// The words read as 4096, 8738 and 51, values that no LOAD below computes, so a field left alone
// can be told from one written. The text at the end stands for bytes after the fields, which an
// update must keep.
const std::string kAlpsRecord = MakeRecord("ALPS.SC1", 0x1000, 0x2222, 0x0033, "REST OF FILE");

// ALPHA has no dynamic file and BRAVO has one, which gives LOAD both of its outcomes. ALPHA comes
// first in the picker: Enter alone takes it, Down and Enter take BRAVO.
void TwoSceneries(const SimDir& dir) {
  dir.Write("CONFIG.AD1", kAlpsRecord);
  dir.WriteScenery("ALPHA.SC1", 1000, "The first scenery");
  dir.WriteScenery("BRAVO.SC1", 20000, "The second scenery");
  dir.WriteScenery("BRAVO.DY1", 5000);
}

// Each choice is made twice from the same start, by keys in one directory and by arguments in
// another, and the two records must agree in every byte. The expected words are checked as well,
// since both ways could be wrong together.
TEST(ScriptModes, LoadAndSetWriteWhatTheDialoguesWrite) {
  struct Case {
    const char* label;
    // Called three times for a case, each time on a fresh directory, so it must build the same
    // files every time.
    DirSetup setup;
    std::function<void(MemorySurface&)> keys;
    std::vector<std::string> args;
    std::string notice;  // on the error output
    // The words as the record stores them, not as they are shown: 65536 does not fit 16 bits and
    // is stored as 0x0000.
    int static_word, dynamic_word, objects_word;
  };
  // LOAD stores the file's size and a tenth more: 20000 bytes give 22000 and 5000 give 5500. It
  // sets OBJECTS to 20, whatever was there. EDIT and --set store the numbers as typed, with
  // nothing added.
  const Case cases[] = {
      {"LOAD of a scenery with a dynamic file, named in small letters",
       TwoSceneries,
       [](MemorySurface& s) { s.Key('l').ExtKey(kDown).Key(13); },
       {"--load", "bravo"},
       "",
       22000,
       5500,
       20},
      {"LOAD of a scenery without one, named with its extension",
       TwoSceneries,
       [](MemorySurface& s) { s.Key('l').Key(13); },
       {"--load", "Alpha.Sc1"},
       "keldar: Dynamics left unchanged (ALPHA.SC1 has no dynamic scenery file)\n",
       1100,
       0x2222,
       20},
      {"LOAD of a scenery too large for a word",
       [](const SimDir& dir) {
         dir.Write("CONFIG.AD1", kAlpsRecord);
         // 60000 and a tenth is 66000, above the 65536 that a word can stand for, so the value is
         // capped and stored as 0x0000.
         dir.WriteScenery("HUGE.SC1", 60000);
         // 15 and a tenth is 16.5, and 17 is expected: the fraction must not simply be cut off.
         dir.WriteScenery("HUGE.DY1", 15);
       },
       [](MemorySurface& s) { s.Key('l').Key(13); },
       {"--load", "HUGE"},
       "keldar: STATIC is saturated at 65536: HUGE.SC1 needs 66000\n",
       0x0000,
       17,
       20},
      {"LOAD into a record shorter than its fields",
       [](const SimDir& dir) {
         // Five bytes end inside the name field. The words are expected at bytes 23 to 28
         // afterwards, so LOAD has to lengthen the file, and the --show before it has to cope with
         // fields that are not there.
         dir.Write("CONFIG.AD1", "SHORT");
         dir.WriteScenery("ALPHA.SC1", 15);
         dir.WriteScenery("ALPHA.DY1", 100);
       },
       [](MemorySurface& s) { s.Key('l').Key(13); },
       {"--load", "alpha"},
       "",
       17,
       110,
       20},
      {"LOAD with the name after \"=\"",
       TwoSceneries,
       [](MemorySurface& s) { s.Key('l').ExtKey(kDown).Key(13); },
       {"--load=bravo"},
       "",
       22000,
       5500,
       20},
      {"LOAD of a name an upper-case and a lower-case file share: the upper-case one",
       [](const SimDir& dir) {
         dir.Write("CONFIG.AD1", kAlpsRecord);
         dir.WriteScenery("ALPS.SC1", 1000);
         // Taking this file by mistake would give 55000 instead of 1100.
         dir.WriteScenery("alps.sc1", 50000);
         // The dynamic file is found although its case differs from that of the chosen ALPS.SC1:
         // 3000 bytes give 3300.
         dir.WriteScenery("alps.dy1", 3000);
       },
       [](MemorySurface& s) { s.Key('l').Key(13); },
       {"--load", "alps"},
       "",
       1100,
       3300,
       20},
      {"LOAD of a name two mixed-case files share: the first in byte order",
       [](const SimDir& dir) {
         dir.Write("CONFIG.AD1", kAlpsRecord);
         dir.WriteScenery("paris.SC1", 7000);
         // "P" (0x50) sorts before "p" (0x70), so this file is the one reached and gives 3300; the
         // other would give 7700.
         dir.WriteScenery("Paris.sc1", 3000);
       },
       [](MemorySurface& s) { s.Key('l').Key(13); },
       {"--load", "paris"},
       "keldar: Dynamics left unchanged (PARIS.SC1 has no dynamic scenery file)\n",
       3300,
       0x2222,
       20},
      {"EDIT of three values",
       TwoSceneries,
       [](MemorySurface& s) { s.Key('e').Type("12\r12\r12\r"); },
       {"--set", "12", "12", "12"},
       "",
       12,
       12,
       12},
      {"EDIT at the ends of the range, with leading zeros",
       TwoSceneries,
       [](MemorySurface& s) { s.Key('e').Type("65536\r00001\r00020\r"); },
       {"--set", "65536", "00001", "0000020"},
       "",
       0x0000,
       1,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // This runs first and leaves nothing behind in the directory that the command line works on
    // below.
    const std::string by_dialogue = DialogueWrites(c.setup, c.keys);
    SimDir dir;
    c.setup(dir);
    // The bytes, the listing and the shown fields are all taken before the first run with the
    // case's arguments, because the checks below compare against the untouched state.
    const std::string before = dir.Read("CONFIG.AD1");
    const auto listing = dir.Listing();
    const std::string shown_before = RunKeldar(dir, {"--show"}).out;
    // A dry run first: the same notices, and nothing written.
    std::vector<std::string> dry_args = c.args;
    dry_args.push_back("--dry-run");
    const PipedRun dry = RunKeldar(dir, dry_args);
    EXPECT_EQ(ExitStatus(dry), 0);
    EXPECT_EQ(dry.err, c.notice);
    // Checked before the real run, which would hide a write made by the dry one.
    EXPECT_EQ(dir.Read("CONFIG.AD1"), before);
    const PipedRun run = RunKeldar(dir, c.args);
    EXPECT_EQ(ExitStatus(run), 0);
    EXPECT_EQ(run.err, c.notice);
    const std::string record = dir.Read("CONFIG.AD1");
    EXPECT_EQ(record, by_dialogue);
    // Without this, two ways that both did nothing would pass as equal.
    EXPECT_NE(record, before);
    // WordAt counts bytes from 1, so 23, 25 and 27 are the offsets 22, 24 and 26 that the
    // replacements in this file's expected records use.
    EXPECT_EQ(WordAt(record, 23), c.static_word);
    EXPECT_EQ(WordAt(record, 25), c.dynamic_word);
    EXPECT_EQ(WordAt(record, 27), c.objects_word);
    // The update must leave no other file beside the record, and must not remove one.
    EXPECT_EQ(dir.Listing(), listing);
    // Then the settings as --show prints them.
    const PipedRun show = RunKeldar(dir, {"--show"});
    // A successful --load or --set ends by printing the settings, and they must be those that a
    // separate --show then reads from the file.
    EXPECT_EQ(run.out, show.out);
    // The dry run told each field as it was and as the run left it.
    std::string changes;
    // All four fields are expected in this order, changed or not. For --load bravo the STATIC line
    // ends in "4096 -> 22000"; for ALPHA the DYNAMIC line ends in "8738 -> 8738".
    for (const char* label : {"NAME", "STATIC", "DYNAMIC", "OBJECTS"}) {
      changes += ShownField(shown_before, label) + " -> " +
                 ShownField(show.out, label).substr(kLabelWidth) + "\n";
    }
    EXPECT_EQ(dry.out, changes);
    // And in JSON as the run gives them, the fields before it beside them.
    SimDir json_dir;
    // The first directory already holds the new record, so the JSON runs need a fresh one to have
    // the same old fields to tell.
    c.setup(json_dir);
    // These arguments still hold --dry-run from above, so this run writes nothing and the real
    // JSON run after it starts from the same record.
    dry_args.push_back("--json");
    const PipedRun dry_json = RunKeldar(json_dir, dry_args);
    EXPECT_EQ(ExitStatus(dry_json), 0);
    EXPECT_EQ(json_dir.Read("CONFIG.AD1"), before);
    std::vector<std::string> json_args = c.args;
    json_args.push_back("--json");
    const PipedRun json = RunKeldar(json_dir, json_args);
    EXPECT_EQ(ExitStatus(json), 0);
    // This must stop the test when it fails: the cut below takes two characters off the end and
    // relies on this exact ending, the brace of "old", the outer brace and the line end.
    ASSERT_TRUE(json.out.ends_with("}}\n")) << json.out;
    EXPECT_NE(json.out.find(", \"old\": {\"name\": "), std::string::npos) << json.out;
    // Dropping the last two characters removes the outer brace and the line end but keeps the
    // brace that closes "old". The dry run's mark then follows as the last member of the outer
    // object.
    EXPECT_EQ(dry_json.out, json.out.substr(0, json.out.size() - 2) + ", \"dry_run\": true}\n");
  }
}

TEST(ScriptModes, ShowPrintsThePanelsContent) {
  SimDir dir;
  // The stored 0x0000 must be shown as 65536; 0x9C40 is 40000 and 0x0014 is 20.
  dir.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014));
  // The largest sizes are shown as plain file sizes, without the tenth that LOAD adds: 52300, not
  // 57530.
  dir.WriteScenery("EUROPE.SC1", 52300);
  dir.WriteScenery("ASIA.SC1", 1000);
  // The record names EUROPE, which has no dynamic file; 777 shows that the largest is sought among
  // the directory's files and not only those of the current scenery.
  dir.WriteScenery("ASIA.DY1", 777);
  const PipedRun text = RunKeldar(dir, {"--show"});
  EXPECT_EQ(ExitStatus(text), 0);
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out, "PATH             " + dir.DosPath() +
                          "\n"
                          "LARGEST STATIC   52300\n"
                          "LARGEST DYNAMIC  777\n"
                          "NAME             EUROPE.SC1\n"
                          "STATIC           65536\n"
                          "DYNAMIC          40000\n"
                          "OBJECTS          20\n");

  const PipedRun json = RunKeldar(dir, {"--show", "--json"});
  EXPECT_EQ(ExitStatus(json), 0);
  EXPECT_EQ(json.err, "");
  std::string path = dir.DosPath();
  // JSON wants each backslash doubled. The step of two passes the inserted one and the one it was
  // put before; a step of one would find the same backslash again and never end.
  for (std::size_t at = 0; (at = path.find('\\', at)) != std::string::npos; at += 2) {
    path.insert(at, "\\");
  }
  EXPECT_EQ(json.out, "{\"path\": \"" + path +
                          "\", \"largest_static\": 52300, \"largest_dynamic\": 777, \"name\": "
                          "\"EUROPE.SC1\", \"static\": 65536, \"dynamic\": 40000, \"objects\": "
                          "20}\n");
}

// Of names that differ only in case, the largest counts only the file the name reaches.
TEST(ScriptModes, ShowCountsWhatTheNamesReach) {
  SimDir dir;
  dir.Write("CONFIG.AD1", MakeRecord("ALPS.SC1", 0x0000, 0x9C40, 0x0014));
  dir.WriteScenery("ALPS.SC1", 1000);
  // Out of reach behind the upper-case name, so 50000 must not be counted.
  dir.WriteScenery("alps.sc1", 50000);
  dir.WriteScenery("Rome.dy1", 40);
  // "Rome.dy1" comes before this name in byte order and is the one reached, so the answer is 40
  // and not 90000.
  dir.WriteScenery("rome.DY1", 90000);
  const PipedRun text = RunKeldar(dir, {"--show"});
  EXPECT_EQ(ExitStatus(text), 0);
  EXPECT_NE(text.out.find("LARGEST STATIC   1000\nLARGEST DYNAMIC  40\n"), std::string::npos)
      << text.out;
}

TEST(ScriptModes, ShowGivesAnyNameBytesSafely) {
  SimDir dir;
  // A quote, a backslash, control bytes, DEL, code page 437 letters, a blank and a zero
  // byte inside.
  dir.Write("CONFIG.AD1", MakeRecord(std::string("A\"\\\x01\x1b\x7f\x82\xe1 Z\0!", 12), 1, 2, 3));
  const PipedRun json = RunKeldar(dir, {"--show", "--json"});
  EXPECT_EQ(ExitStatus(json), 0);
  EXPECT_NE(json.out.find(", \"name\": \"A\\\"\\\\\\u0001\\u001b\\u007f\u00e9\u00df Z\\u0000!\", "),
            std::string::npos)
      << json.out;
  // As text the name shows as on the screen: no byte reaches the terminal as a control.
  const PipedRun text = RunKeldar(dir, {"--show"});
  EXPECT_EQ(ExitStatus(text), 0);
  // Here 0x01, 0x1B and 0x7F appear as the glyphs that code page 437 draws for them, and the zero
  // byte as a blank.
  EXPECT_NE(text.out.find("\nNAME             A\"\\\u263a\u2190\u2302\u00e9\u00df Z !\n"),
            std::string::npos)
      << text.out;
}

TEST(ScriptModes, ErrorsSayWhyAndWriteNothing) {
  const auto with_record = [](const SimDir& dir) {
    dir.Write("CONFIG.AD1", kAlpsRecord);
    dir.WriteScenery("ALPHA.SC1", 1000);
    // The name looks like a scenery but leads nowhere, so opening it could only fail.
    std::filesystem::create_symlink("/nonexistent/x", dir.File("LOST.SC1"));
    // A directory with a scenery's name, which must be refused as an unknown scenery.
    dir.MakeDir("FOLDER.SC1");
  };
  // A scenery is there, so the missing record is the only thing that can be wrong.
  const auto without_record = [](const SimDir& dir) { dir.WriteScenery("ALPHA.SC1", 1000); };
  struct Case {
    const char* label;
    DirSetup setup;
    std::vector<std::string> args;
    std::string error;  // after "keldar: "; "@" stands for the directory as given
  };
  // Only .SC1 counts as an extension that the user may type: "ALPHA.DY1" is taken as a bare name
  // and is sought as ALPHA.DY1.SC1. The range is tried just outside both ends, at 0 and at 65537.
  const Case cases[] = {
      {"--show without a record", without_record, {"--show"}, "@/CONFIG.AD1: File not found"},
      {"--show --json without a record",
       without_record,
       {"--show", "--json"},
       "@/CONFIG.AD1: File not found"},
      {"--load without a record",
       without_record,
       {"--load", "alpha"},
       "@/CONFIG.AD1: File not found"},
      {"--set without a record",
       without_record,
       {"--set", "1", "2", "3"},
       "@/CONFIG.AD1: File not found"},
      {"a record that is a directory",
       [](const SimDir& dir) { dir.MakeDir("CONFIG.AD1"); },
       {"--show"},
       "@/CONFIG.AD1: Is a directory"},
      {"an unknown scenery", with_record, {"--load", "bravo"}, "no scenery BRAVO.SC1 in @"},
      {"a name the picker does not list",
       with_record,
       {"--load", "folder"},
       "no scenery FOLDER.SC1 in @"},
      {"a wildcard is no name", with_record, {"--load", "*"}, "no scenery *.SC1 in @"},
      {"another extension", with_record, {"--load", "ALPHA.DY1"}, "no scenery ALPHA.DY1.SC1 in @"},
      {"a dangling link is no scenery",
       with_record,
       {"--load", "lost"},
       "no scenery LOST.SC1 in @"},
      {"STATIC 0",
       with_record,
       {"--set", "0", "1", "1"},
       "STATIC must be a whole number from 1 to 65536, not '0'"},
      {"DYNAMIC 65537",
       with_record,
       {"--set", "1", "65537", "1"},
       "DYNAMIC must be a whole number from 1 to 65536, not '65537'"},
      {"OBJECTS 99999",
       with_record,
       {"--set", "1", "1", "99999"},
       "OBJECTS must be a whole number from 1 to 65536, not '99999'"},
      {"a negative value",
       with_record,
       {"--set", "-5", "1", "1"},
       "STATIC must be a whole number from 1 to 65536, not '-5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SimDir dir;
    c.setup(dir);
    const auto listing = dir.Listing();
    // In some cases the record is absent or is a directory, and then there are no bytes to
    // compare.
    const bool has_record = std::filesystem::is_regular_file(dir.File("CONFIG.AD1"));
    const std::string before = has_record ? dir.Read("CONFIG.AD1") : "";
    const PipedRun run = RunKeldar(dir, c.args);
    EXPECT_EQ(ExitStatus(run), 1);
    EXPECT_EQ(run.out, "");
    std::string error = c.error;
    const std::size_t at = error.find('@');
    // The errors about a number hold no "@" and stay as they are. The others hold one, which
    // becomes the path exactly as RunKeldar passes it on the command line.
    if (at != std::string::npos) error.replace(at, 1, dir.path().string());
    EXPECT_EQ(run.err, "keldar: " + error + "\n");
    // Where there was no record, this also shows that the failed run did not create one.
    EXPECT_EQ(dir.Listing(), listing);
    if (has_record) {
      EXPECT_EQ(dir.Read("CONFIG.AD1"), before);
    }
  }
}

// Messages name a file by the Linux path the user gave: the directory as typed on the
// command line joined with the file's host name, the name alone for the working directory;
// never the DOS rendering the screen shows (which has no form for some characters).
TEST(ScriptModes, MessagesNameFilesByThePathTheUserGave) {
  const auto no_record = [](const SimDir& root, const std::string& dir) {
    // Paths here are relative to the fresh root, so the scenery lands inside the case's directory.
    root.WriteScenery(dir + "/ALPHA.SC1", 1000);
  };
  const auto with_record = [](const SimDir& root, const std::string& dir) {
    root.Write(dir + "/CONFIG.AD1", kAlpsRecord);
  };
  struct Case {
    const char* label;
    std::string dir;  // made in a fresh directory, and set up so
    std::function<void(const SimDir&, const std::string&)> setup;
    std::string cwd;  // where keldar starts, inside that fresh directory
    std::vector<std::string> args;
    std::string error;  // after "keldar: "
  };
  // The same directory is named in several ways, and the error must repeat the spelling used, with
  // a slash added only where none stands. With no directory given, a file is named alone, while
  // the directory itself is told as ".".
  const Case cases[] = {
      {"a relative directory",
       "fs4",
       no_record,
       ".",
       {"--show", "fs4"},
       "fs4/CONFIG.AD1: File not found"},
      {"a directory with a slash at its end",
       "fs4",
       no_record,
       ".",
       {"--show", "fs4/"},
       "fs4/CONFIG.AD1: File not found"},
      {"a directory given from a neighbour",
       "fs4",
       no_record,
       "fs4",
       {"--show", "../fs4"},
       "../fs4/CONFIG.AD1: File not found"},
      // A link is named as the link, not as where it leads.
      {"a directory reached through a link",
       "fs4",
       [&](const SimDir& root, const std::string& dir) {
         // This lambda calls no_record through a reference; both live until the test ends, so the
         // reference stays good.
         no_record(root, dir);
         std::filesystem::create_directory_symlink(root.File(dir), root.File("link"));
       },
       ".",
       {"--show", "link"},
       "link/CONFIG.AD1: File not found"},
      {"the working directory named",
       "fs4",
       no_record,
       "fs4",
       {"--show", "."},
       "./CONFIG.AD1: File not found"},
      {"no directory named",
       "fs4",
       no_record,
       "fs4",
       {"--set", "1", "2", "3"},
       "CONFIG.AD1: File not found"},
      {"a name without a code page 437 form",
       "fs4-\u0141\u00f3d\u017a",
       no_record,
       ".",
       {"--show", "fs4-\u0141\u00f3d\u017a"},
       "fs4-\u0141\u00f3d\u017a/CONFIG.AD1: File not found"},
      {"a record whose host name is in small letters",
       "fs4",
       [](const SimDir& root, const std::string& dir) { root.MakeDir(dir + "/config.ad1"); },
       ".",
       {"--load", "alpha", "fs4"},
       "fs4/config.ad1: Is a directory"},
      {"an unknown scenery in a named directory",
       "fs4",
       with_record,
       ".",
       {"--load", "bravo", "fs4/"},
       "no scenery BRAVO.SC1 in fs4/"},
      {"an unknown scenery in the working directory",
       "fs4",
       with_record,
       "fs4",
       {"--load=bravo"},
       "no scenery BRAVO.SC1 in ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SimDir root;
    // Made before the setup, which writes into it.
    root.MakeDir(c.dir);
    c.setup(root, c.dir);
    // Built by hand because RunKeldar always adds the full path of the directory, while these
    // cases need their own spelling and their own starting place.
    PipedCommand command{{kKeldar}, {}, (root.path() / c.cwd).string()};
    command.argv.insert(command.argv.end(), c.args.begin(), c.args.end());
    const PipedRun run = RunWithoutTerminal(command);
    EXPECT_EQ(ExitStatus(run), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "keldar: " + c.error + "\n");
  }
}

TEST(ScriptModes, AWriteThatFailsLeavesTheRecordAsItWasOrTellsWhatItWas) {
  // kAlpsRecord after the first six bytes of --set 7 8 9's write went in.
  const std::string part_set = std::string(kAlpsRecord).replace(22, 6, "\x07\0\x08\0\x09\0", 6);
  // When a write fails the program puts the old bytes back, and tries again if that fails too.
  // Only when no try succeeds does the record stay half written, and then the message gives the
  // old bytes.
  struct Case {
    const char* label;
    std::vector<std::string> args;
    // "1/26,2" lets 26 bytes of the first write in before it fails, and fails the second write,
    // the first try at putting back. "2+" fails the second and all later ones. For --load 26 bytes
    // reach into the DYNAMIC word; for --set, which starts at byte 23, 6 bytes reach the end of
    // OBJECTS.
    const char* failing;  // the writes into CONFIG.AD1 that fail (see write_fault_shim)
    std::string told;     // after the record's name
    std::string record;   // afterwards
  };
  // EIO is DOS error 21.
  const Case cases[] = {
      {"--load, its name", {"--load", "bravo"}, "1", "a write failed: DOS error 21", kAlpsRecord},
      {"--load, past its name into its memory words",
       {"--load", "bravo"},
       "1/26",
       "a write failed: DOS error 21",
       kAlpsRecord},
      {"--load, past its name, and the first try at putting it back",
       {"--load", "bravo"},
       "1/26,2",
       "a write failed: DOS error 21",
       kAlpsRecord},
      {"--set", {"--set", "7", "8", "9"}, "1", "a write failed: DOS error 21", kAlpsRecord},
      {"--set, its write and the first try at putting it back",
       {"--set", "7", "8", "9"},
       "1/6,2",
       "a write failed: DOS error 21",
       kAlpsRecord},
      {"--set, every try at putting it back",
       {"--set", "7", "8", "9"},
       "1/6,2+",
       "a write failed and the old bytes could not be put back; bytes 23-30 were 00 10 22 22 "
       "33 00 7E 7F",
       part_set},
  };
  // The sanitizers' runtime wants to come first; the preloaded library then comes before.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The caller's options are kept and ours comes last, so it decides. The variable may be unset,
  // and a string must not be built from a null pointer.
  const std::string asan_options =
      std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SimDir dir;
    TwoSceneries(dir);
    const PipedRun run = RunKeldar(dir, c.args,
                                   {{"LD_PRELOAD", kShim},
                                    {"KELDAR_FAIL_CONFIG_WRITE", c.failing},
                                    {"ASAN_OPTIONS", asan_options}});
    EXPECT_EQ(ExitStatus(run), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "keldar: " + dir.File("CONFIG.AD1") + ": " + c.told + "\n");
    // The message alone is not enough: this shows that the old bytes are back, or which part of
    // the new ones stayed.
    EXPECT_EQ(dir.Read("CONFIG.AD1"), c.record);
  }
}

// Here keldar does get a terminal, so it could draw on it or sound a tone; the script modes must
// still print plain text.
TEST(ScriptModes, NeverTouchTheTerminal) {
  SimDir dir;
  TwoSceneries(dir);
  // The runs share one directory, so each starts from the record that the one before it left.
  const std::vector<std::vector<std::string>> runs = {
      {"--show"}, {"--load", "bravo", "--json"}, {"--set", "1", "2", "3"}, {"--load", "alpha"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    testing::PtyTerminal::Options options;
    options.program = kKeldar;
    options.args = args;
    options.args.push_back(dir.path().string());
    testing::PtyTerminal term(options);
    ASSERT_TRUE(term.Started());
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // An escape byte would start a control sequence, and the bell below would be a tone. The
    // output is looked at only after the program has ended, so nothing can still follow.
    EXPECT_EQ(term.Output().find('\x1b'), std::string::npos) << term.Output();
    EXPECT_EQ(term.Output().find('\a'), std::string::npos) << term.Output();
    // This keeps the two checks above from passing on an empty output: each of these runs prints
    // the record's name.
    EXPECT_TRUE(term.ScreenHas(".SC1")) << term.ScreenText();
    testing::ExpectGivenBack(term);
  }
}

}  // namespace
}  // namespace keldar
