// keldar --list, --check and --dry-run as the built program, without a terminal: on the
// bundled sample and on directories made to hold each case a user asks about before
// touching the record (a loaded scenery that is gone, settings too small for it, a scenery
// too large for a memory word, each kind of file the list leaves out, a short record, a
// record keldar cannot write, no simulator, no emulator). None of them writes anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/record_runs.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::ExitStatus;
using testing::MakeRecord;
using testing::PipedCommand;
using testing::PipedRun;
using testing::SimDir;
using Env = std::vector<std::pair<std::string, std::string>>;

// Runs the built program through pipes on a directory named on its command line and compares
// standard output, standard error and the exit status with the exact words expected. RunKeldar()
// builds the command; the fixture's RunWritingNothing() wraps it with a look at the record and the
// directory before and after. Tests that change the record, or run as another user, call
// RunKeldar() directly. Status 0 means done, 3 that --check found problems, 1 that a change was
// refused.
const std::string kKeldar = KELDAR_BINARY;
// Tests work on a copy, since some of them add or remove files, change modes or load another
// scenery.
const std::string kSample = std::string(KELDAR_SOURCE_DIR) + "/sample";
// No DOS emulator anywhere: PATH leads nowhere and KELDAR_EMULATOR is unset.
const Env kNoEmulator = {{"PATH", "/nonexistent"}, {"KELDAR_EMULATOR", ""}};

// keldar with these arguments and the directory last, started in "/" without a terminal;
// as the user nobody where this runs as root, for whom a mode of 0444 means nothing.
PipedRun RunKeldar(const SimDir& dir, std::vector<std::string> args, Env env = kNoEmulator,
                   bool as_another_user = false) {
  PipedCommand command{{}, std::move(env), "/"};
  if (as_another_user && geteuid() == 0) {
    // Clearing the groups drops those root belongs to, which could still grant access. The "--"
    // ends setpriv's own options, so that keldar's are not taken for them.
    command.argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  command.argv.push_back(kKeldar);
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.argv.push_back(dir.path().string());
  return RunWithoutTerminal(command);
}

// Splits at line feeds, without an extra entry for the one that ends the text: "a\n\nb\n" gives
// "a", "" and "b", and empty text gives no lines. A last line without a line feed is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // Without a further line feed the count is huge, and substr() stops at the end of the text.
    lines.push_back(text.substr(at, end - at));
    // Without this, npos + 1 would wrap to 0 and the loop would start over without end.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// Fixture whose directory is made anew for each test, so files left by one cannot show up in
// another's listing.
class Listing : public ::testing::Test {
 protected:
  // The sample, copied: its record loads EUROPE.SC1; ALPS.SC1 is too large for STATIC.
  void CopySample() {
    // The target exists already, so the sample's contents land directly in it, not in a folder
    // below.
    std::filesystem::copy(kSample, dir_.path(), std::filesystem::copy_options::recursive);
  }

  // Runs keldar and checks that it wrote nothing and made nothing.
  PipedRun RunWritingNothing(std::vector<std::string> args, Env env = kNoEmulator) {
    const std::string record = dir_.Read("CONFIG.AD1");
    const auto listing = dir_.Listing();
    PipedRun run = RunKeldar(dir_, std::move(args), std::move(env));
    // EXPECT and not ASSERT, because an ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(dir_.Read("CONFIG.AD1"), record);
    EXPECT_EQ(dir_.Listing(), listing);
    return run;
  }

  SimDir dir_;
};

TEST_F(Listing, TheSampleIsListedWithWhatLoadWritesForEachScenery) {
  CopySample();
  const PipedRun run = RunWritingNothing({"--list"});
  EXPECT_EQ(ExitStatus(run), 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // One heading, twelve sceneries, a blank line and three lines that explain the marks. It is an
  // ASSERT because the indexes below depend on it.
  ASSERT_EQ(lines.size(), 17u) << run.out;
  EXPECT_EQ(lines[0],
            "   NAME          TEXT                             .SC1   .DY1  STATIC  DYNAMIC");
  // STATIC and DYNAMIC are the file sizes raised by ten per cent, a half going up: 23410 gives
  // 25751, and 4785 gives 5263.5, so 5264.
  EXPECT_EQ(lines[1],
            "   ALASKA.SC1    Anchorage to the Kenai coast    23410   4785   25751     5264");
  // 59,990 raised by ten per cent is 65,989: saturated, and more than the record's.
  EXPECT_EQ(lines[2],
            " > ALPS.SC1      Swiss and Austrian Alps         59990  20455   65536+   22501");
  EXPECT_EQ(lines[4],
            "*  EUROPE.SC1    Western Europe, 48 airports     52300  14800   57530    16280");
  // No dynamic file: LOAD keeps the record's DYNAMIC.
  EXPECT_EQ(lines[10],
            "   PARIS.SC1     Paris and the Loire valley      26315   none   28947    16280");
  // A blank line parts the sceneries from the legend, which has a line for each of the three marks
  // met above.
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], "* loaded: the record's NAME");
  EXPECT_EQ(lines[15], "> LOAD raises the record's STATIC (57530) or DYNAMIC (16280)");
  EXPECT_EQ(lines[16], "+ saturated: the scenery needs more than the 65536 a memory word holds");
  // The table has to fit a terminal of 80 columns.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Listing, TheSampleAsJson) {
  CopySample();
  const PipedRun run = RunWritingNothing({"--list", "--json"});
  EXPECT_EQ(ExitStatus(run), 0);
  EXPECT_NE(run.out.find("\"record\": {\"name\": \"EUROPE.SC1\", \"static\": 57530, \"dynamic\": "
                         "16280, \"objects\": 20}, \"record_error\": null, \"sceneries\": [\n"),
            std::string::npos)
      << run.out;
  // Both numbers are given: static is what LOAD writes, held at 65536, and static_needed the 65989
  // it would take. The text keeps its blanks up to 30 characters, which the table does not show.
  EXPECT_NE(run.out.find("{\"name\": \"ALPS.SC1\", \"text\": \"Swiss and Austrian Alps       \", "
                         "\"static_size\": 59990, \"dynamic_size\": 20455, \"static\": 65536, "
                         "\"dynamic\": 22501, \"static_needed\": 65989, \"dynamic_needed\": "
                         "22501, \"static_saturated\": true, \"dynamic_saturated\": false, "
                         "\"dynamic_kept\": false, \"loaded\": false, \"needs_more_static\": "
                         "true, \"needs_more_dynamic\": true},\n"),
            std::string::npos)
      << run.out;
  // A missing dynamic file is null, not 0, and dynamic is then the record's own 16280.
  EXPECT_NE(run.out.find("{\"name\": \"PARIS.SC1\", \"text\": \"Paris and the Loire valley    "
                         "\", \"static_size\": 26315, \"dynamic_size\": null, \"static\": 28947, "
                         "\"dynamic\": 16280,"),
            std::string::npos)
      << run.out;
  // left_out is there even when empty, so a reader of the JSON need not test for it.
  EXPECT_TRUE(run.out.ends_with("}\n], \"left_out\": [\n]}\n")) << run.out;
}

TEST_F(Listing, EachKindOfFileLeftOutIsToldWithWhy) {
  CopySample();
  dir_.WriteScenery("Grand Canyon.SC1", 100);
  // The sample already has ALPS.SC1. The two names can stand side by side only on a file system
  // that tells case apart.
  dir_.WriteScenery("alps.sc1", 100);
  dir_.MakeDir("FOLDER.SC1");
  std::filesystem::create_symlink("nowhere", dir_.File("LOST.SC1"));
  const PipedRun run = RunWritingNothing({"--list"});
  EXPECT_EQ(ExitStatus(run), 0);
  // The order is by byte value, which puts capitals before small letters, so alps.sc1 comes last.
  const std::string left_out =
      "\nLeft out of the list:\n"
      "FOLDER.SC1: a directory\n"
      "Grand Canyon.SC1: not a DOS name (8.3 characters, no blanks)\n"
      "LOST.SC1: a symbolic link that leads nowhere\n"
      "alps.sc1: a case twin of ALPS.SC1\n";
  EXPECT_TRUE(run.out.ends_with(left_out)) << run.out;
  // In JSON the reason is a fixed word instead of a sentence, and twin is null except for a case
  // twin.
  const PipedRun json = RunWritingNothing({"--list", "--json"});
  EXPECT_TRUE(json.out.ends_with(
      "], \"left_out\": [\n"
      "{\"file\": \"FOLDER.SC1\", \"reason\": \"directory\", \"twin\": null},\n"
      "{\"file\": \"Grand Canyon.SC1\", \"reason\": \"not_a_dos_name\", \"twin\": null},\n"
      "{\"file\": \"LOST.SC1\", \"reason\": \"dangling_link\", \"twin\": null},\n"
      "{\"file\": \"alps.sc1\", \"reason\": \"case_twin\", \"twin\": \"ALPS.SC1\"}\n"
      "]}\n"))
      << json.out;
}

TEST_F(Listing, WithoutARecordTheListMarksNothing) {
  dir_.WriteScenery("ALPHA.SC1", 1000, "Alpha");
  const PipedRun run = RunWritingNothing({"--list"});
  EXPECT_EQ(ExitStatus(run), 0);
  // The notice goes to standard error and the status stays 0, so the list on standard output can
  // be used without a record.
  EXPECT_EQ(run.err, "keldar: " + dir_.File("CONFIG.AD1") +
                         ": File not found (nothing in the list is marked loaded)\n");
  // The DYNAMIC that LOAD would keep is unknown.
  EXPECT_EQ(run.out,
            "   NAME          TEXT                             .SC1   .DY1  STATIC  DYNAMIC\n"
            "   ALPHA.SC1     Alpha                            1000   none    1100     kept\n");
}

TEST_F(Listing, TheSamplesProblemsAreOneLineEach) {
  CopySample();
  const PipedRun run = RunWritingNothing({"--check"});
  // Status 3 sets problems found apart from a run that failed, which ends with 1.
  EXPECT_EQ(ExitStatus(run), 3);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "ALPS.SC1 needs STATIC 65989, more than the 65536 a memory word holds: it cannot be "
            "loaded whole\n"
            "no DOS emulator: KELDAR_EMULATOR is not set and neither dosbox nor dosbox-x is on "
            "PATH (the run prompt would start FS4.EXE itself, which Linux cannot run)\n");
  // With the emulator it looks for, and without the scenery that is too large: nothing.
  std::filesystem::remove(dir_.File("ALPS.SC1"));
  const PipedRun clean = RunWritingNothing({"--check"}, {{"KELDAR_EMULATOR", "/bin/true"}});
  EXPECT_EQ(ExitStatus(clean), 0);
  EXPECT_EQ(clean.out, "");
  const PipedRun json =
      RunWritingNothing({"--check", "--json"}, {{"KELDAR_EMULATOR", "/bin/true"}});
  // With nothing to tell, the text form prints nothing, but the JSON form still prints a whole
  // object with an empty list.
  EXPECT_EQ(ExitStatus(json), 0);
  EXPECT_EQ(json.out, "{\"problems\": []}\n");
}

TEST_F(Listing, EveryProblemIsFound) {
  // A record too short for its fields, whose NAME names a scenery that is not here.
  dir_.Write("CONFIG.AD1", MakeRecord("ROME.SC1", 1000, 1000, 20).substr(0, 26));
  // Too large in both parts: 70000 raised by ten per cent is 77000 and 60000 is 66000, both above
  // 65536, so one scenery gives two lines.
  dir_.WriteScenery("HUGE.SC1", 70000, "Too large");
  dir_.WriteScenery("HUGE.DY1", 60000);
  dir_.WriteScenery("Grand Canyon.SC1", 100);
  const PipedRun run =
      RunWritingNothing({"--check"}, {{"PATH", "/nonexistent"}, {"KELDAR_EMULATOR", "dosbox-y"}});
  EXPECT_EQ(ExitStatus(run), 3);
  const std::string d = dir_.path().string();
  // The whole output is compared, so an added, lost or moved line fails as well.
  EXPECT_EQ(Lines(run.out),
            (std::vector<std::string>{
                d + "/CONFIG.AD1: 26 bytes long; the settings take bytes 1 to 30, which EDIT and "
                    "LOAD would write",
                "the loaded scenery ROME.SC1 (the record's NAME) is not in " + d,
                "HUGE.SC1 needs STATIC 77000, more than the 65536 a memory word holds: it cannot "
                "be loaded whole",
                "HUGE.SC1 needs DYNAMIC 66000, more than the 65536 a memory word holds: it cannot "
                "be loaded whole",
                d + "/Grand Canyon.SC1: left out of the LOAD list: not a DOS name (8.3 "
                    "characters, no blanks)",
                d + "/FS4.EXE: File not found (the run prompt cannot start the simulator)",
                "KELDAR_EMULATOR names dosbox-y, which is not on PATH",
            }));
  const PipedRun json = RunWritingNothing(
      {"--check", "--json"}, {{"PATH", "/nonexistent"}, {"KELDAR_EMULATOR", "dosbox-y"}});
  EXPECT_EQ(ExitStatus(json), 3);
  // These are the kinds a program reading the JSON can go by; their words must stay as they are
  // even if a message changes.
  for (const char* kind : {"record_short", "loaded_scenery_missing", "scenery_too_large",
                           "left_out", "no_simulator", "no_emulator"}) {
    EXPECT_NE(json.out.find(std::string("{\"kind\": \"") + kind + "\", "), std::string::npos)
        << kind << " in " << json.out;
  }
  EXPECT_NE(json.out.find("{\"kind\": \"left_out\", \"file\": \"" + d +
                          "/Grand Canyon.SC1\", \"message\": "),
            std::string::npos)
      << json.out;
}

TEST_F(Listing, SettingsBelowWhatTheLoadedSceneryNeedsAreAProblem) {
  dir_.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 20000, 1000, 20));
  dir_.WriteScenery("EUROPE.SC1", 52300);
  dir_.WriteScenery("EUROPE.DY1", 14800);
  // The simulator file and the emulator are provided so that the two lines about the settings are
  // the entire output.
  dir_.Write("FS4.EXE", "MZ");
  const PipedRun run = RunWritingNothing({"--check"}, {{"KELDAR_EMULATOR", "/bin/true"}});
  EXPECT_EQ(ExitStatus(run), 3);
  // 52300 needs 57530 and 14800 needs 16280, each raised by ten per cent; the record holds 20000
  // and 1000.
  EXPECT_EQ(run.out,
            "STATIC 20000 is below the 57530 that EUROPE.SC1, the loaded scenery, needs\n"
            "DYNAMIC 1000 is below the 16280 that EUROPE.SC1, the loaded scenery, needs\n");
  const PipedRun list = RunWritingNothing({"--list"});
  // Both marks stand together: the scenery is loaded, and loading it again would raise the
  // settings. The line feed in front ties them to the start of a line.
  EXPECT_NE(list.out.find("\n*> EUROPE.SC1  "), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\n> LOAD raises the record's STATIC (20000) or DYNAMIC (1000)\n"),
            std::string::npos)
      << list.out;
}

TEST_F(Listing, AMissingRecordSaysWhereOneIs) {
  dir_.MakeDir("fs4");
  // The record lies one directory below the one keldar is given, and the message names that
  // directory.
  dir_.Write("fs4/CONFIG.AD1", MakeRecord("EUROPE.SC1", 1, 1, 1));
  const PipedRun run = RunWritingNothing({"--check"}, {{"KELDAR_EMULATOR", "/bin/true"}});
  EXPECT_EQ(ExitStatus(run), 3);
  const std::string d = dir_.path().string();
  // Only the first line is compared, as there is no FS4.EXE here either. at() throws if there is
  // no output at all.
  EXPECT_EQ(Lines(run.out).at(0), "no CONFIG.AD1 in " + d + "; did you mean keldar " + d + "/fs4?");
}

// A record keldar may read but not write: --check tells it, and a change fails as it fails
// without --dry-run, before anything is written.
TEST_F(Listing, ARecordThatCannotBeWrittenIsTold) {
  CopySample();
  // Root may write a file of mode 0444, so under root the refusal can be seen only as another
  // user.
  ASSERT_EQ(geteuid() != 0 || std::filesystem::exists("/usr/bin/setpriv"), true)
      << "as root the test runs keldar as another user with setpriv";
  // The other user has to enter and read the directory, or the run would fail before it reaches
  // the record.
  std::filesystem::permissions(
      dir_.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                       std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                       std::filesystem::perms::others_exec);
  chmod(dir_.File("CONFIG.AD1").c_str(), 0444);
  const std::string record = dir_.Read("CONFIG.AD1");
  const std::string refused =
      "keldar: cannot write " + dir_.File("CONFIG.AD1") + ": Permission denied\n";
  const PipedRun check = RunKeldar(dir_, {"--check"}, kNoEmulator, true);
  EXPECT_EQ(ExitStatus(check), 3);
  // The problem line is the same message without the 8 characters of "keldar: " in front and the
  // line feed at the end, 9 characters fewer in total.
  EXPECT_EQ(Lines(check.out).at(0), refused.substr(8, refused.size() - 9)) << check.out;
  // The same refusal is expected with and without --dry-run, for --set as for --load.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--set", "1", "2", "3"},
        std::vector<std::string>{"--set", "1", "2", "3", "--dry-run"},
        std::vector<std::string>{"--load", "paris", "--dry-run"},
        std::vector<std::string>{"--load", "paris"}}) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const PipedRun run = RunKeldar(dir_, args, kNoEmulator, true);
    EXPECT_EQ(ExitStatus(run), 1);
    // Compared at its end, which leaves room for a notice ahead of the refusal, such as the one
    // about unchanged dynamics that loading PARIS.SC1 gives.
    EXPECT_TRUE(run.err.ends_with(refused)) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(dir_.Read("CONFIG.AD1"), record);
}

TEST_F(Listing, ADryRunSaysWhatTheChangeWritesAndWritesNothing) {
  CopySample();
  // The name may be given in any case and without .SC1; the output shows it as the directory has
  // it.
  const PipedRun load = RunWritingNothing({"--load", "alps", "--dry-run"});
  EXPECT_EQ(ExitStatus(load), 0);
  EXPECT_EQ(load.out,
            "NAME             EUROPE.SC1 -> ALPS.SC1\n"
            "STATIC           57530 -> 65536\n"
            "DYNAMIC          16280 -> 22501\n"
            "OBJECTS          20 -> 20\n");
  // The saturated value is told in every mode that writes it.
  const std::string saturated = "keldar: STATIC is saturated at 65536: ALPS.SC1 needs 65989\n";
  EXPECT_EQ(load.err, saturated);
  const PipedRun paris = RunWritingNothing({"--load=Paris", "--dry-run"});
  // A notice, not an error: PARIS.SC1 has no .DY1, so the DYNAMIC line shows the same number on
  // both sides.
  EXPECT_EQ(paris.err, "keldar: Dynamics left unchanged (PARIS.SC1 has no dynamic scenery file)\n");
  EXPECT_EQ(Lines(paris.out).at(2), "DYNAMIC          16280 -> 16280");
  // The errors of the change itself, with its status and words.
  const PipedRun unknown = RunWritingNothing({"--load", "rome", "--dry-run"});
  EXPECT_EQ(ExitStatus(unknown), 1);
  EXPECT_EQ(unknown.err, "keldar: no scenery ROME.SC1 in " + dir_.path().string() + "\n");
  // 70000 is above 65536, the largest value a setting can take, and the message quotes it as
  // typed.
  const PipedRun range = RunWritingNothing({"--set", "1", "70000", "3", "--dry-run"});
  EXPECT_EQ(ExitStatus(range), 1);
  EXPECT_EQ(range.err, "keldar: DYNAMIC must be a whole number from 1 to 65536, not '70000'\n");

  // This run does write, so it calls RunKeldar() directly and comes after the dry runs, which
  // count on EUROPE.SC1 being loaded. The old values are told beside the new ones.
  const PipedRun json = RunKeldar(dir_, {"--load", "alps", "--json"});
  EXPECT_EQ(ExitStatus(json), 0);
  EXPECT_EQ(json.err, saturated);
  EXPECT_NE(json.out.find("\"name\": \"ALPS.SC1\", \"static\": 65536, \"dynamic\": 22501, "
                          "\"objects\": 20, \"old\": {\"name\": \"EUROPE.SC1\", \"static\": "
                          "57530, \"dynamic\": 16280, \"objects\": 20}}\n"),
            std::string::npos)
      << json.out;
  // ALPS.SC1 is loaded by now, and the notice about saturation is given again all the same.
  const PipedRun again = RunKeldar(dir_, {"--load", "alps"});
  EXPECT_EQ(again.err, saturated);
}

}  // namespace
}  // namespace keldar
