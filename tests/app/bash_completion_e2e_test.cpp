// keldar's bash completion in a real interactive bash on a pseudo-terminal, with
// bash-completion loaded: a line is typed, Tab completes it, Enter runs it, and the words
// that reach keldar (a shell function here) show whether the shell read each completed
// name back as the one word it is.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

using testing::PtyTerminal;
using testing::TempDir;

const std::string kCompletion = std::string(KELDAR_SOURCE_DIR) + "/completion/keldar.bash";
const std::string kBashCompletion = "/usr/share/bash-completion/bash_completion";
const std::string kPrompt = "ready> ";

// The rows the shell wrote on, without the blanks after them.
std::string Shown(const PtyTerminal& shell) {
  std::string out;
  std::string blank_rows;
  for (int row = 1; row <= 30; ++row) {
    std::string text = shell.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) {
      blank_rows += "\n";
    } else {
      out += blank_rows + text + "\n";
      blank_rows.clear();
    }
  }
  return out;
}

// A simulator directory, fs4, whose sceneries hold the marks that DOS allows in a name and
// the shell does not take as letters, beside directories whose names hold every mark the
// shell gives a meaning, each with a first letter of its own.
class BashCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kBashCompletion))
        << "bash-completion is not installed (scripts/install-deps.sh installs it)";
    dir_.MakeDir("fs4");
    for (const char* name : {"PARIS(2).SC1", "A`ID`.SC1", "O'HARE.SC1", "R&D.SC1", "$HOME.SC1",
                             "WOW!.SC1", "END'.SC1"}) {
      dir_.Write(std::string("fs4/") + name, "");
    }
    for (const char* name : {"A(1", "B)2", "C'3", "D\"4", "E\\5", "F&6", "G;7", "H|8", "I<9",
                             "J>10", "K$HOME", "L m", "N`o`", "O\tp"}) {
      dir_.MakeDir(name);
    }
    // keldar prints each word it is given between < and >, between ARGS and END.
    dir_.Write("rc",
               "source " + kBashCompletion + "\n" +  //
                   "source " + kCompletion + "\n" +
                   "keldar() { printf 'ARGS'; printf '<%s>' \"$@\"; printf 'END\\n'; }\n"
                   "PS1='" +
                   kPrompt + "'\n");
  }

  // Types the line in a fresh bash started in fs4, then Tab and Enter; the words keldar
  // was given, as ARGS<word>...END, or what the terminal showed when it was given none.
  std::string CompleteAndRun(const std::string& typed) {
    PtyTerminal::Options options;
    options.program = "/bin/bash";
    options.args = {"--noprofile", "--rcfile", (dir_.path() / "rc").string(), "-i"};
    options.cwd = (dir_.path() / "fs4").string();
    // The completion asks the keldar on PATH for the sceneries; the one the line runs is
    // the shell function.
    const char* path = std::getenv("PATH");
    options.env = {{"HOME", dir_.path().string()},
                   {"HISTFILE", "/dev/null"},
                   {"PATH", std::filesystem::path(KELDAR_BINARY).parent_path().string() + ":" +
                                (path != nullptr ? path : "/usr/bin:/bin")}};
    options.unset = {"INPUTRC", "PROMPT_COMMAND", "BASH_ENV", "ENV"};
    options.cols = 120;
    PtyTerminal shell(options);
    if (!shell.Started()) return "bash did not start";
    if (!shell.WaitForText(kPrompt, PtyTerminal::Millis(10000))) {
      return "no prompt:\n" + Shown(shell);
    }
    const std::size_t from = shell.Output().size();
    // readline completes the Tab before it reads the Enter after it.
    shell.Send(typed + "\t\r");
    const auto ran = [&] {
      const std::size_t args = shell.Output().find("ARGS", from);
      return args != std::string::npos && shell.Output().find("END\r\n", args) != std::string::npos;
    };
    if (!shell.WaitUntil(ran, PtyTerminal::Millis(5000))) {
      return "keldar did not run:\n" + Shown(shell);
    }
    const std::size_t args = shell.Output().find("ARGS", from);
    const std::size_t end = shell.Output().find("END\r\n", args);
    const std::string words = shell.Output().substr(args, end + 3 - args);
    shell.Send("exit\r");
    int status = 0;
    shell.WaitExit(status);
    return words;
  }

  // A line typed before Tab, and the words keldar is then given.
  struct Completion {
    std::string typed;
    std::vector<std::string> words;
  };
  void ExpectEachReadBack(const std::vector<Completion>& completions) {
    for (const Completion& c : completions) {
      SCOPED_TRACE(c.typed);
      std::string words = "ARGS";
      for (const std::string& word : c.words) words += "<" + word + ">";
      EXPECT_EQ(CompleteAndRun(c.typed), words + "END");
    }
  }

  TempDir dir_;
};

TEST_F(BashCompletion, ASceneryNameIsReadBackAsTheOneWordItIs) {
  ExpectEachReadBack({
      {"keldar --load P", {"--load", "PARIS(2)"}},
      {"keldar --load A", {"--load", "A`ID`"}},
      {"keldar --load O", {"--load", "O'HARE"}},
      {"keldar --load R", {"--load", "R&D"}},
      {"keldar --load \\$", {"--load", "$HOME"}},
      {"keldar --load W", {"--load", "WOW!"}},
      {"keldar --load e", {"--load", "END'"}},
      // After a quote mark the user opened.
      {"keldar --load 'O", {"--load", "O'HARE"}},
      {"keldar --load 'E", {"--load", "END'"}},
      {"keldar --load \"A", {"--load", "A`ID`"}},
      {"keldar --load \"$", {"--load", "$HOME"}},
      {"keldar --load \"W", {"--load", "WOW!"}},
      {"keldar --load PA'R", {"--load", "PARIS(2)"}},
      {"keldar --load=R", {"--load=R&D"}},
      {"keldar --json --load=P", {"--json", "--load=PARIS(2)"}},
  });
}

TEST_F(BashCompletion, ADirectoryIsReadBackAsTheOneWordItIs) {
  ExpectEachReadBack({
      {"keldar ../A", {"../A(1/"}},
      {"keldar --show ../B", {"--show", "../B)2/"}},
      {"keldar --show ../C", {"--show", "../C'3/"}},
      {"keldar --show ../D", {"--show", "../D\"4/"}},
      {"keldar --show ../E", {"--show", "../E\\5/"}},
      {"keldar --show ../F", {"--show", "../F&6/"}},
      {"keldar --show ../G", {"--show", "../G;7/"}},
      {"keldar --show ../H", {"--show", "../H|8/"}},
      {"keldar --show ../I", {"--show", "../I<9/"}},
      {"keldar --show ../J", {"--show", "../J>10/"}},
      {"keldar --show ../K", {"--show", "../K$HOME/"}},
      {"keldar --show ../L", {"--show", "../L m/"}},
      {"keldar --show ../N", {"--show", "../N`o`/"}},
      {"keldar --show ../O", {"--show", "../O\tp/"}},
      {"keldar --load ALPS ../C", {"--load", "ALPS", "../C'3/"}},
      {"keldar --set 1 2 3 ../N", {"--set", "1", "2", "3", "../N`o`/"}},
      {"keldar --show '../C", {"--show", "../C'3/"}},
      {"keldar --show \"../K", {"--show", "../K$HOME/"}},
  });
}

}  // namespace
}  // namespace keldar
