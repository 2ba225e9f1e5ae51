// keldar's end on a slow link, in a pseudo-terminal whose answers come late, as over ssh:
// nothing is asked of the terminal at the end, the answer to the start's question is read
// away even when it comes after the user has ended keldar, and nothing of either is left
// for the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vterm.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);
using Millis = PtyTerminal::Millis;
using Clock = std::chrono::steady_clock;

struct EndCase {
  int rows;
  std::string term;
  bool answers_secondary = true;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.term << " " << c.rows; }

class SlowLinkEnd : public ::testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override { dir.Write("CONFIG.AD1", kEurope); }
  std::unique_ptr<PtyTerminal> Start(Millis answer_delay) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = GetParam().rows;
    options.env = {{"PATH", "/nonexistent"}, {"TERM", GetParam().term}};
    options.answer_delay = answer_delay;
    options.answers_secondary = GetParam().answers_secondary;
    options.shell_side = true;
    auto term = std::make_unique<PtyTerminal>(options);
    EXPECT_TRUE(term->Started());
    EXPECT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
    return term;
  }
  // Escape at the menu, Escape at the run prompt: the end, with status 0, the terminal
  // given back and the cursor on the line below keldar's screen.
  static void EndAtOnce(PtyTerminal& term) {
    term.Send("\x1b\x1b");
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectGivenBack(term);
    const std::string below = "\x1b[" + std::to_string(GetParam().rows) + ";1H\r\n";
    EXPECT_EQ(term.Output().substr(term.Output().size() - below.size()), below);
  }

  SimDir dir;
};

TEST_P(SlowLinkEnd, NothingIsAskedAtTheEndAndNothingIsLeftForTheShell) {
  auto term = Start(Millis(400));
  // Whatever the start asked has been answered by now.
  term->Pump(Millis(600));
  const std::size_t before_end = term->Output().size();
  EndAtOnce(*term);
  const std::string end = term->Output().substr(before_end);
  EXPECT_EQ(end.find("\x1b[6n"), std::string::npos);
  EXPECT_EQ(end.find("\x1b[c"), std::string::npos);
  EXPECT_EQ(end.find("\x1b[>c"), std::string::npos);
  EXPECT_EQ(term->LeftForTheShell(), "");
}

// The user ends keldar before the answer to the start's question has come: the end waits
// for it and reads it away.
TEST_P(SlowLinkEnd, TheAnswerToTheStartsQuestionIsReadAwayWhenItComesLate) {
  const auto start = Clock::now();
  auto term = Start(Millis(700));
  EndAtOnce(*term);
  const bool asked = term->Output().find("\x1b[>c\x1b[c") != std::string::npos;
  EXPECT_EQ(asked, GetParam().term == "vt100");
  if (asked) {
    EXPECT_GE(Clock::now() - start, Millis(700));
  }
  EXPECT_EQ(term->LeftForTheShell(), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, SlowLinkEnd,
                         ::testing::Values(EndCase{24, "xterm-256color"},
                                           EndCase{25, "xterm-256color"}, EndCase{24, "vt100"},
                                           EndCase{25, "vt100"}, EndCase{25, "vt100", false}),
                         [](const auto& info) {
                           std::string name = info.param.term == "vt100" ? "vt100" : "xterm";
                           if (!info.param.answers_secondary) name += "_primary_only";
                           return name + "_" + std::to_string(info.param.rows);
                         });

// On a terminal with a mouse.
class SlowLinkClick : public SlowLinkEnd {};

// The right button ends keldar at its press; on a link slower than the click, the release
// was reported before the terminal saw reporting go off, and comes after the end began.
TEST_P(SlowLinkClick, TheReleaseOfTheClickThatEndsKeldarDoesNotReachTheShell) {
  auto term = Start(Millis(0));
  term->Pump(Millis(300));
  term->Send("\x1b[<2;5;5M");
  term->Pump(Millis(100));
  term->Send("\x1b[<2;5;5m");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ExpectGivenBack(*term);
  EXPECT_EQ(term->LeftForTheShell(), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, SlowLinkClick,
                         ::testing::Values(EndCase{24, "xterm-256color"},
                                           EndCase{25, "xterm-256color"}),
                         [](const auto& info) {
                           return "xterm_" + std::to_string(info.param.rows);
                         });

// An answer that comes after the start stopped waiting for it still tells that the
// terminal is of xterm's family: the mouse is turned on then, for the next dialogue.
TEST(SlowLinkMouse, ALateAnswerFromAnXtermStillTurnsTheMouseOn) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("ALPHA.SC1", 1000, "The first scenery");
  dir.WriteScenery("BRAVO.SC1", 2000, "The second scenery");
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.cwd = dir.path().string();
  options.rows = 24;
  options.env = {{"PATH", "/nonexistent"}, {"TERM", "vt100"}};
  options.answer_delay = Millis(400);
  PtyTerminal term(options);
  ASSERT_TRUE(term.WaitForText(kMenu)) << term.ScreenText();
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
  ASSERT_TRUE(term.WaitUntil([&] { return term.MouseMode() == VTERM_PROP_MOUSE_MOVE; }))
      << "mouse reporting is still off";
  term.Send("l");
  ASSERT_TRUE(term.WaitForText("The first scenery")) << term.ScreenText();
  // A notch of the wheel moves the highlight.
  term.Send("\x1b[<65;55;7M");
  EXPECT_TRUE(term.WaitForText("The second scenery")) << term.ScreenText();
}

}  // namespace
}  // namespace keldar::testing
