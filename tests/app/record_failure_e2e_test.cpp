// keldar in a pseudo-terminal when CONFIG.AD1 fails it: a write that the system refuses
// part way through a LOAD (through a preloaded library that fails it), and a record that
// is there but cannot be read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kShim = KELDAR_TEST_HELPERS_DIR "/write_fault_shim.so";
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);

std::unique_ptr<PtyTerminal> StartKeldar(const SimDir& dir,
                                         std::vector<std::pair<std::string, std::string>> env) {
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.cwd = dir.path().string();
  options.env = std::move(env);
  options.env.push_back({"PATH", "/nonexistent"});
  return std::make_unique<PtyTerminal>(options);
}

TEST(RecordFailureTerminal, AFailedLoadShowsItsErrorNumberAndLeavesTheRecord) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("ALPS.SC1", 1000);
  dir.WriteScenery("ALPS.DY1", 500);
  // The sanitizers' runtime wants to come first; the preloaded library then comes before.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options =
      std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  // LOAD's one write of bytes 1-30 is told as the name's, the first of the writes it
  // stands for.
  const auto term = StartKeldar(
      dir,
      {{"LD_PRELOAD", kShim}, {"KELDAR_FAIL_CONFIG_WRITE", "1"}, {"ASAN_OPTIONS", asan_options}});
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
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options =
      std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  // The write gets the name and four bytes of the memory words in, then every write fails:
  // nothing can be put back.
  const auto term = StartKeldar(dir, {{"LD_PRELOAD", kShim},
                                      {"KELDAR_FAIL_CONFIG_WRITE", "1/26,2+"},
                                      {"ASAN_OPTIONS", asan_options}});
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

}  // namespace
}  // namespace keldar::testing
