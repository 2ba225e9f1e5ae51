// keldar in a pseudo-terminal, started as users start it: the simulator run through the
// command of KELDAR_EMULATOR, and the terminals keldar refuses or takes as they are.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kRunPrompt = "Do you want to RUN Flight Simulator ?";

class StartTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    fs4.MakeDir("fs4");
    fs4.Write("fs4/CONFIG.AD1", MakeRecord("EUROPE.SC1", 0, 0x9C40, 0x14));
    fs4.Write("fs4/FS4.EXE", "MZ");
    // The stand-in emulator writes each argument on a line, and where it ran.
    fs4.MakeDir("bin");
    fs4.Write("bin/fs-runner",
              "#!/bin/sh\n"
              "for a in \"$@\"; do echo \"[$a]\"; done > " +
                  fs4.File("ran") +
                  "\n"
                  "pwd >> " +
                  fs4.File("ran") + "\nexit 7\n");
    std::filesystem::permissions(fs4.File("bin/fs-runner"), std::filesystem::perms::owner_all);
  }

  // keldar started elsewhere on the fs4 directory, up to its run prompt.
  std::unique_ptr<PtyTerminal> StartAtRunPrompt(
      std::vector<std::pair<std::string, std::string>> env) {
    return StartAtRunPrompt(std::move(env), {fs4.File("fs4")}, "/");
  }

  // keldar started in cwd with these arguments, up to its run prompt; KELDAR_EMULATOR is
  // the one of env, if any.
  std::unique_ptr<PtyTerminal> StartAtRunPrompt(
      std::vector<std::pair<std::string, std::string>> env, std::vector<std::string> args,
      std::string cwd) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.args = std::move(args);
    options.cwd = std::move(cwd);
    options.unset = {"KELDAR_EMULATOR"};
    options.rows = 25;
    options.env = std::move(env);
    auto term = std::make_unique<PtyTerminal>(options);
    EXPECT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
    term->Send("\x1b");
    EXPECT_TRUE(term->WaitForText(kRunPrompt)) << term->ScreenText();
    return term;
  }

  SimDir fs4;
};

TEST_F(StartTerminal, TheEmulatorCommandRunsFs4ExeInPlaceOfKeldar) {
  const auto term = StartAtRunPrompt({{"PATH", fs4.File("bin") + ":/usr/bin:/bin"},
                                      {"KELDAR_EMULATOR", " fs-runner  -conf\tfs4.conf "}});
  term->Send("y");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  // The emulator's own status: it took keldar's place.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(fs4.Read("ran"),
            "[-conf]\n[fs4.conf]\n[" + fs4.File("fs4/FS4.EXE") + "]\n" + fs4.File("fs4") + "\n");
  ExpectGivenBack(*term);
}

TEST_F(StartTerminal, AnEmulatorCommandThatCannotStartIsReportedWithStatusOne) {
  struct Case {
    const char* label;
    std::string command;
    std::string report;
  };
  const Case cases[] = {
      {"not on PATH", "no-such-emulator -x",
       "keldar: no-such-emulator: No such file or directory (from KELDAR_EMULATOR)"},
      {"not executable", fs4.File("fs4/CONFIG.AD1"),
       "keldar: " + fs4.File("fs4/CONFIG.AD1") + ": Permission denied (from KELDAR_EMULATOR)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto term = StartAtRunPrompt({{"PATH", fs4.File("bin")}, {"KELDAR_EMULATOR", c.command}});
    term->Send("y");
    int status = 0;
    ASSERT_TRUE(term->WaitExit(status));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // On the line below the last screen.
    EXPECT_NE(term->Output().find(c.report + "\r\n"), std::string::npos) << term->Output();
    EXPECT_TRUE(term->ScreenHas(kRunPrompt)) << term->ScreenText();
    ExpectGivenBack(*term);
    EXPECT_FALSE(fs4.Exists("ran"));
  }
}

// Whatever keeps FS4.EXE from starting, the report names it by the one path the user knows:
// the directory as given on the command line with the file's host name.
TEST_F(StartTerminal, AFailedStartNamesFs4ExeByThePathTheUserGave) {
  const std::string install = " (install a DOS emulator such as dosbox to run DOS programs)";
  struct Case {
    const char* label;
    std::function<void()> setup;
    std::vector<std::string> args;  // the directory, or none
    std::string cwd;
    std::string report;
  };
  const auto missing = [&] { std::filesystem::remove(fs4.File("fs4/FS4.EXE")); };
  const auto small_letters = [&] {
    std::filesystem::rename(fs4.File("fs4/FS4.EXE"), fs4.File("fs4/fs4.exe"));
    std::filesystem::permissions(fs4.File("fs4/fs4.exe"), std::filesystem::perms::owner_all);
  };
  const Case cases[] = {
      {"missing, the directory by its whole path",
       missing,
       {fs4.File("fs4")},
       "/",
       "keldar: " + fs4.File("fs4") + "/FS4.EXE: File not found"},
      {"missing, the directory relative",
       missing,
       {"fs4/"},
       fs4.path().string(),
       "keldar: fs4/FS4.EXE: File not found"},
      {"missing, no directory named",
       missing,
       {},
       fs4.File("fs4"),
       "keldar: FS4.EXE: File not found"},
      // Not executable, and no DOS emulator on PATH to run it.
      {"not executable",
       [] {},
       {"./fs4"},
       fs4.path().string(),
       "keldar: ./fs4/FS4.EXE: Permission denied" + install},
      {"a host name in small letters, no program",
       small_letters,
       {"fs4"},
       fs4.path().string(),
       "keldar: fs4/fs4.exe: Exec format error" + install},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(fs4.File("fs4"));
    SetUp();
    c.setup();
    const auto term = StartAtRunPrompt({{"PATH", fs4.File("bin")}}, c.args, c.cwd);
    term->Send("y");
    int status = 0;
    ASSERT_TRUE(term->WaitExit(status));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // On the line below the last screen, the terminal given back.
    EXPECT_NE(term->Output().find(c.report + "\r\n"), std::string::npos) << term->Output();
    ExpectGivenBack(*term);
  }
}

TEST_F(StartTerminal, ADumbTerminalIsRefusedBeforeAnythingIsDrawn) {
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.args = {fs4.File("fs4")};
  options.env = {{"TERM", "dumb"}};
  PtyTerminal term(options);
  ASSERT_TRUE(term.Started());
  int status = 0;
  ASSERT_TRUE(term.WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(term.Output(),
            "keldar: the terminal (TERM=dumb) cannot place the cursor; keldar needs one that "
            "can\r\n");
  ExpectGivenBack(term);
}

TEST_F(StartTerminal, AnUnsetTermRunsAsEver) {
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.args = {fs4.File("fs4")};
  options.unset = {"TERM"};
  PtyTerminal term(options);
  ASSERT_TRUE(term.WaitForText(kMenu)) << term.ScreenText();
  term.Send("\x1b\x1b");
  int status = 0;
  ASSERT_TRUE(term.WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ExpectGivenBack(term);
}

}  // namespace
}  // namespace keldar::testing
