// keldar started one level too high, or anywhere without CONFIG.AD1: the error panel as
// ever and status 0, and once the terminal is given back one line that names the
// directory searched as the user gave it and, where a directory directly below it holds a
// CONFIG.AD1, the command line that works there, quoted for the shell where it must be.
// On both terminal sizes keldar meets most, 80 x 24 and 80 x 25.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::PtyTerminal;
using testing::SimDir;

const std::string kKeldar = KELDAR_BINARY;

class MissingRecord : public ::testing::TestWithParam<int> {
 protected:
  void Holding(const std::string& relative) const {
    dir_.MakeDir(relative);
    dir_.Write(relative + "/CONFIG.AD1", MakeRecord("EUROPE.SC1", 1, 2, 3));
  }

  // keldar started in cwd (below the test's directory) with these arguments: the line it
  // left after the screen, which must end it.
  void ExpectLastLine(const std::vector<std::string>& args, const std::string& cwd,
                      const std::string& line) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.args = args;
    options.cwd = (dir_.path() / cwd).string();
    options.rows = GetParam();
    PtyTerminal term(options);
    ASSERT_TRUE(term.Started());
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string& output = term.Output();
    EXPECT_TRUE(output.ends_with("\r\nkeldar: " + line + "\r\n")) << ::testing::PrintToString(
        output.substr(output.size() - std::min<std::size_t>(300, output.size())));
    // The panel stays standing above it.
    EXPECT_TRUE(term.ScreenHas(" No CONFIG.AD1 file found ")) << term.ScreenText();
    testing::ExpectGivenBack(term);
  }

  SimDir dir_;
};

TEST_P(MissingRecord, OneLevelTooHighNamesTheDirectoryBelow) {
  Holding("dosgames/fs4");
  dir_.MakeDir("dosgames/other");
  const std::string games = dir_.File("dosgames");
  ExpectLastLine({games}, "",
                 "no CONFIG.AD1 in " + games + "; did you mean keldar " + games + "/fs4?");
  // As the user typed it, relative, with a slash at its end.
  ExpectLastLine({"dosgames/"}, "",
                 "no CONFIG.AD1 in dosgames/; did you mean keldar dosgames/fs4?");
}

TEST_P(MissingRecord, ADirectoryBelowIsQuotedForTheShell) {
  Holding("dosgames/my fs4");
  Holding("dosgames/-odd");
  Holding("dosgames/it's");
  ExpectLastLine({"dosgames"}, "",
                 "no CONFIG.AD1 in dosgames; did you mean keldar dosgames/-odd, keldar "
                 "'dosgames/it'\\''s' or keldar 'dosgames/my fs4'?");
}

TEST_P(MissingRecord, WithoutADirectoryNamedTheCurrentOneIsNamedByItsPath) {
  dir_.MakeDir("empty");
  ExpectLastLine({}, "empty", "no CONFIG.AD1 in the current directory, " + dir_.File("empty"));
  Holding("empty/fs4");
  ExpectLastLine({}, "empty",
                 "no CONFIG.AD1 in the current directory, " + dir_.File("empty") +
                     "; did you mean keldar fs4?");
  // A name that would be taken for an option is written as a path.
  Holding("empty/-odd");
  ExpectLastLine({}, "empty",
                 "no CONFIG.AD1 in the current directory, " + dir_.File("empty") +
                     "; did you mean keldar ./-odd or keldar fs4?");
}

INSTANTIATE_TEST_SUITE_P(Rows, MissingRecord, ::testing::Values(24, 25),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

}  // namespace
}  // namespace keldar
