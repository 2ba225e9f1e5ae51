// keldar when CONFIG.AD1 fails it: a write that the system refuses part way through a
// LOAD (through a preloaded library that fails it), a record that is there but cannot be
// read, one that is no regular file, and one that is read-only.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/pty_terminal.h"
#include "support/record_runs.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kShim = KELDAR_TEST_HELPERS_DIR "/write_fault_shim.so";
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);

std::unique_ptr<PtyTerminal> StartKeldar(const SimDir& dir, Env env, int rows = 30) {
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.cwd = dir.path().string();
  options.env = std::move(env);
  options.env.push_back({"PATH", "/nonexistent"});
  options.rows = rows;
  return std::make_unique<PtyTerminal>(options);
}

// keldar without a terminal, with these arguments and the directory last.
PipedRun RunKeldar(const SimDir& dir, const std::vector<std::string>& args, Env env = {}) {
  return RunWithoutTerminal(CommandOnDirectory(kKeldar, dir.path().string(), args, std::move(env)));
}

// True once row 23 shows the line (of ASCII) centred, in white on light blue.
bool RowTwentyThreeShows(PtyTerminal& term, const std::string& line) {
  const int column = (80 - static_cast<int>(line.size())) / 2;
  return term.WaitUntil([&] {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int at = column + static_cast<int>(i);
      if (term.CharAt(23, at) != static_cast<char32_t>(line[i])) return false;
      if (term.FgAt(23, at) != 15 || term.BgAt(23, at) != 12) return false;
    }
    return true;
  });
}

// Occurrences of the text in the bytes.
int Count(const std::string& bytes, const std::string& text) {
  int n = 0;
  for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
    ++n;
  }
  return n;
}

TEST(RecordFailureTerminal, AFailedLoadShowsItsErrorNumberAndLeavesTheRecord) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("ALPS.SC1", 1000);
  dir.WriteScenery("ALPS.DY1", 500);
  // LOAD's one write of bytes 1-30 is told as the name's, the first of the writes it
  // stands for.
  const auto term = StartKeldar(dir, WithPreloaded(kShim, {{"KELDAR_FAIL_CONFIG_WRITE", "1"}}));
  ASSERT_TRUE(term->Started());
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  term->Send("l");
  ASSERT_TRUE(term->WaitForText("STATIC SIZE  = 1000")) << term->ScreenText();
  term->Send("\r");
  // EIO is DOS error 21, centred on row 22 below the details.
  ASSERT_TRUE(term->WaitUntil([&] {
    return term->CharAt(22, 39) == U'2' && term->CharAt(22, 40) == U'1';
  })) << term->ScreenText();
  EXPECT_EQ(term->CharAt(22, 38), U' ');
  EXPECT_EQ(term->FgAt(22, 39), 15);
  EXPECT_EQ(term->BgAt(22, 39), 12);
  // About a second later the menu is back, over the panel read again.
  ASSERT_TRUE(
      term->WaitUntil([&] { return term->CharAt(22, 39) != U'2'; }, PtyTerminal::Millis(3000)))
      << term->ScreenText();
  EXPECT_TRUE(term->ScreenHas("NAME    EUROPE.SC1")) << term->ScreenText();
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  ExpectQuitFromMenu(*term, 0);
}

TEST(RecordFailureTerminal, OldBytesThatCannotBePutBackAreToldAndEndTheRunWithStatusOne) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("ALPS.SC1", 1000);
  dir.WriteScenery("ALPS.DY1", 500);
  // The write gets the name and four bytes of the memory words in, then every write fails:
  // nothing can be put back.
  const auto term =
      StartKeldar(dir, WithPreloaded(kShim, {{"KELDAR_FAIL_CONFIG_WRITE", "1/26,2+"}}));
  ASSERT_TRUE(term->Started());
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  term->Send("l");
  ASSERT_TRUE(term->WaitForText("STATIC SIZE  = 1000")) << term->ScreenText();
  term->Send("\r");
  ASSERT_TRUE(term->WaitForText("The old record could not be put back")) << term->ScreenText();
  EXPECT_EQ(term->CharAt(22, 39), U'2');
  EXPECT_EQ(term->CharAt(22, 40), U'1');
  // The panel, read again, shows what the file holds.
  ASSERT_TRUE(term->WaitForText("NAME    ALPS.SC1", PtyTerminal::Millis(3000)))
      << term->ScreenText();
  term->Send("\x1b");
  ASSERT_TRUE(term->WaitForText("RUN Flight Simulator")) << term->ScreenText();
  term->Send("\x1b");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(
      term->Output().find("keldar: CONFIG.AD1: a write failed and the old bytes could not be put "
                          "back; bytes 1-12 were 45 55 52 4F 50 45 2E 53 43 31 20 20, bytes "
                          "23-30 were 00 00 40 9C 14 00 7E 7F"),
      std::string::npos)
      << term->Output();
  ExpectGivenBack(*term);
}

TEST(RecordFailureTerminal, ARecordThatCannotBeReadIsExplainedBelowTheScreen) {
  SimDir dir;
  dir.MakeDir("CONFIG.AD1");
  const auto term = StartKeldar(dir, {});
  ASSERT_TRUE(term->Started());
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The error panel stands; the line comes after it, once the terminal is given back.
  EXPECT_TRUE(term->ScreenHas(" No CONFIG.AD1 file found ")) << term->ScreenText();
  EXPECT_TRUE(term->ScreenHas("keldar: CONFIG.AD1: Is a directory")) << term->ScreenText();
  ExpectGivenBack(*term);
}

// A record that leads to a device or to a kernel's interface is no record to write: --set
// ends with status 1 and says so, and prints no settings that nobody stored.
TEST(RecordNotARegularFile, IsNeverWrittenOnTheCommandLine) {
  for (const char* target : {"/dev/null", "/dev/zero", "/proc/sys/kernel/ostype"}) {
    SCOPED_TRACE(target);
    SimDir dir;
    std::filesystem::create_symlink(target, dir.File("CONFIG.AD1"));
    const PipedRun run = RunKeldar(dir, {"--set", "1", "2", "3"});
    EXPECT_EQ(ExitStatus(run), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "keldar: cannot write " + dir.File("CONFIG.AD1") + ": not a regular file\n");
  }
}

// On the screen, EDIT gets its cannot-open tone and the reason on row 23 in the words of the
// lock's line, and the reason is told again once the screen is given back.
TEST(RecordNotARegularFile, IsToldOnTheScreenAndAfterIt) {
  SimDir dir;
  std::filesystem::create_symlink("/dev/zero", dir.File("CONFIG.AD1"));
  const auto term = StartKeldar(dir, {});
  ASSERT_TRUE(term->Started());
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  term->Send("e");
  ASSERT_TRUE(term->WaitForText("Set STATIC memory to...")) << term->ScreenText();
  term->Send("1\r2\r3\r");
  EXPECT_TRUE(RowTwentyThreeShows(*term, " CONFIG.AD1 is not a regular file "))
      << term->ScreenText();
  ASSERT_TRUE(term->WaitForText(" ESCape to QUIT ")) << term->ScreenText();
  ExpectQuitFromMenu(*term, 0);
  EXPECT_EQ(Count(term->Output(), "keldar: cannot write CONFIG.AD1: not a regular file"), 1)
      << term->Output();
}

// A read-only record, as files copied from a CD stay: EDIT and LOAD each say so on row 23,
// on 24 rows as on 25, and come back to the menu with the record as it was; once the screen
// is given back, each tells why with the record's name.
TEST(ReadOnlyRecord, EditAndLoadSayItOnRowTwentyThree) {
  for (const int rows : {24, 25}) {
    SimDir dir;
    dir.Write("CONFIG.AD1", kEurope);
    dir.WriteScenery("ALPS.SC1", 1000);
    dir.WriteScenery("ALPS.DY1", 500);
    const ReadOnlyFile read_only(dir.File("CONFIG.AD1"), kShim);
    SCOPED_TRACE(std::to_string(rows) + " rows, the record " + read_only.How());
    const auto term = StartKeldar(dir, read_only.Settings(), rows);
    ASSERT_TRUE(term->Started());
    ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
    for (const char* dialogue : {"EDIT", "LOAD"}) {
      SCOPED_TRACE(dialogue);
      if (dialogue[0] == 'E') {
        term->Send("e");
        ASSERT_TRUE(term->WaitForText("Set STATIC memory to...")) << term->ScreenText();
        term->Send("1\r2\r3\r");
      } else {
        term->Send("l");
        ASSERT_TRUE(term->WaitForText("STATIC SIZE  = 1000")) << term->ScreenText();
        term->Send("\r");
      }
      EXPECT_TRUE(RowTwentyThreeShows(*term, " CONFIG.AD1 is read-only ")) << term->ScreenText();
      ASSERT_TRUE(term->WaitForText(" ESCape to QUIT ")) << term->ScreenText();
      EXPECT_TRUE(term->ScreenHas("NAME    EUROPE.SC1")) << term->ScreenText();
    }
    ExpectQuitFromMenu(*term, 0);
    EXPECT_EQ(Count(term->Output(), "keldar: cannot write CONFIG.AD1: " +
                                        std::string(std::strerror(read_only.Cause()))),
              2)
        << term->Output();
    EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  }
}

// The command line tells the system's reason with the record's path and ends with status 1.
TEST(ReadOnlyRecord, TheCommandLineSaysWhyAndEndsWithStatusOne) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--set", "1", "2", "3"}, {"--load", "alps"}}) {
    SimDir dir;
    dir.Write("CONFIG.AD1", kEurope);
    dir.WriteScenery("ALPS.SC1", 1000);
    const ReadOnlyFile read_only(dir.File("CONFIG.AD1"), kShim);
    SCOPED_TRACE(args[0] + ", the record " + read_only.How());
    const PipedRun run = RunKeldar(dir, args, read_only.Settings());
    EXPECT_EQ(ExitStatus(run), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "keldar: cannot write " + dir.File("CONFIG.AD1") + ": " +
                           std::strerror(read_only.Cause()) + "\n");
    EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  }
}

}  // namespace
}  // namespace keldar::testing
