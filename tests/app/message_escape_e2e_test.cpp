// A directory or a file whose name holds control bytes (ESC starting a terminal's title,
// BEL, a line's end, C1's CSI) never reaches the terminal as those bytes: every message
// that names it shows them as the PATH line does, each message on one line, in every
// mode: the command line's messages and output, and the lines the screen program writes
// after it gives the terminal back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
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

const std::string kKeldar = KELDAR_BINARY;
// The name of an attack on the terminal, and what keldar shows of it in UTF-8.
const std::string kAttack = "x\x1b]0;PWN\x07\n\x9bY";
const std::string kShown = "x\u2190]0;PWN\u2022\u25d9?Y";

// True when the text holds no byte a terminal acts on but the line ends.
bool OnlyText(const std::string& text) {
  for (const unsigned char c : text) {
    if ((c < 0x20 && c != '\n') || c == 0x7F || c == 0x9B) return false;
  }
  return true;
}

class EscapedMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeDir(kAttack);
    attack_ = dir_.File(kAttack);
    shown_ = dir_.path().string() + "/" + kShown;
  }

  PipedRun Run(std::vector<std::string> args) {
    PipedCommand command{{kKeldar}, {{"PATH", "/nonexistent"}, {"KELDAR_EMULATOR", ""}}, "/"};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    PipedRun run = RunWithoutTerminal(command);
    EXPECT_TRUE(OnlyText(run.err)) << ::testing::PrintToString(run.err);
    EXPECT_TRUE(OnlyText(run.out)) << ::testing::PrintToString(run.out);
    return run;
  }

  SimDir dir_;
  std::string attack_;  // the directory's path
  std::string shown_;   // as keldar shows it
};

TEST_F(EscapedMessages, TheCommandLinesMessagesShowTheNameAsText) {
  const PipedRun no_record = Run({"--show", attack_});
  EXPECT_EQ(no_record.err, "keldar: " + shown_ + "/CONFIG.AD1: File not found\n");
  dir_.Write(kAttack + "/CONFIG.AD1", MakeRecord("EUROPE.SC1", 1, 2, 3));
  const PipedRun no_scenery = Run({"--load", "nosuch", attack_});
  EXPECT_EQ(no_scenery.err, "keldar: no scenery NOSUCH.SC1 in " + shown_ + "\n");
  const PipedRun dry = Run({"--load", "nosuch", "--dry-run", attack_});
  EXPECT_EQ(dry.err, no_scenery.err);
  const PipedRun no_directory = Run({"--show", attack_ + "/nowhere"});
  EXPECT_EQ(no_directory.err, "keldar: " + shown_ + "/nowhere: No such file or directory\n");
  const PipedRun option = Run({"--bogus" + kAttack});
  EXPECT_EQ(option.err,
            "keldar: unknown option '--bogus" + kShown + "' (keldar --help lists the options)\n");
}

TEST_F(EscapedMessages, AFileNameWithControlBytesIsListedAsText) {
  dir_.Write(kAttack + "/CONFIG.AD1", MakeRecord("EUROPE.SC1", 1, 2, 3));
  dir_.WriteScenery(kAttack + "/A" + kAttack + ".SC1", 100);
  const PipedRun list = Run({"--list", attack_});
  EXPECT_TRUE(list.out.ends_with("Left out of the list:\nA" + kShown +
                                 ".SC1: not a DOS name (8.3 characters, no blanks)\n"))
      << list.out;
  const PipedRun check = Run({"--check", attack_});
  EXPECT_NE(check.out.find(shown_ + "/A" + kShown +
                           ".SC1: left out of the LOAD list: not a DOS "
                           "name (8.3 characters, no blanks)\n"),
            std::string::npos)
      << check.out;
  // In JSON as escapes.
  const PipedRun json = Run({"--list", "--json", attack_});
  EXPECT_NE(json.out.find("{\"file\": \"Ax\\u001b]0;PWN\\u0007\\u000a?Y.SC1\", "),
            std::string::npos)
      << json.out;
}

TEST_F(EscapedMessages, TheScreenProgramsLastLinesShowTheNameAsText) {
  struct Case {
    const char* label;
    bool record;
    std::vector<std::pair<std::string, std::string>> env;
    std::string line;
  };
  const Case cases[] = {
      {"no record", false, {}, "keldar: no CONFIG.AD1 in " + shown_},
      {"an emulator that cannot start",
       true,
       {{"KELDAR_EMULATOR", "dosbox" + kAttack}, {"PATH", "/nonexistent"}},
       "keldar: dosbox" + kShown + ": No such file or directory (from KELDAR_EMULATOR)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.record) {
      dir_.Write(kAttack + "/CONFIG.AD1", MakeRecord("EUROPE.SC1", 1, 2, 3));
      dir_.Write(kAttack + "/FS4.EXE", "MZ");
    }
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.args = {attack_};
    options.rows = 25;
    options.env = c.env;
    PtyTerminal term(options);
    ASSERT_TRUE(term.Started());
    if (c.record) {
      ASSERT_TRUE(term.WaitForText("Do you want to EDIT or LOAD ?")) << term.ScreenText();
      term.Send("\x1b");
      ASSERT_TRUE(term.WaitForText("Do you want to RUN Flight Simulator ?")) << term.ScreenText();
      term.Send("y");
    }
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.record ? 1 : 0);
    const std::string& output = term.Output();
    const std::size_t at = output.find(c.line + "\r\n");
    ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(
        output.substr(output.size() - std::min<std::size_t>(300, output.size())));
    EXPECT_TRUE(OnlyText(term.Output().substr(at, c.line.size())));
    EXPECT_EQ(term.Output().find("PWN\x07"), std::string::npos);
    testing::ExpectGivenBack(term);
  }
}

}  // namespace
}  // namespace keldar
