// AskChoice: labels, keys, clicks on and beside the buttons, the right button, events that
// arrive together, and the prompt without a mouse.
#include "winkit/ask_choice.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "services/core/session_end.h"
#include "services/platform.h"
#include "support/memory_surface.h"
#include "winkit/watched_surface.h"

namespace keldar {
namespace {

constexpr int kRow = 20;  // labels on 20, boxes on 21 and 22
constexpr int kAttr = 0x9F;

using Script = std::function<void(MemorySurface&)>;

// The mode picks the labels, EDIT and LOAD for -2 and YES and NO otherwise, and is itself the
// answer when a key means nothing to the prompt. The left button answers 1, the right one 2.
struct ChoiceCase {
  const char* name;
  int mode;
  Script script;
  int answer;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class AskChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The whole script is queued before the call, since AskChoice returns only with an answer. A right
// answer given too early would leave steps behind, which the count of steps catches.
TEST_P(AskChoiceTest, Answers) {
  const ChoiceCase& c = GetParam();
  MemorySurface screen;
  Platform platform(screen);
  c.script(screen);
  EXPECT_EQ(AskChoice(platform, kRow, c.mode, kAttr), c.answer);
  EXPECT_EQ(screen.StepsLeft(), 0u) << "the prompt ended before its last event";
  EXPECT_FALSE(platform.input.PointerVisible());
}

// Bare events for Step(), which delivers all it is given in one poll; Click() and Key() on the
// surface queue separate steps.
InputEvent Press(int row, int col, int button = 1) { return InputEvent::Press(button, row, col); }
InputEvent Key(int ch) { return InputEvent::Key(ch, 0); }

// The letters of both label pairs work in either mode, so "y" answers 1 under EDIT and LOAD. The
// boxes cover columns 35 to 38 and 41 to 44, and the label row above them counts as part of the
// buttons. A missed click changes what an unlisted key gives afterwards: -99 in place of the mode.
// With mode 27 an unlisted key gives the same number as Escape, so UpArrowKeepsMode uses -2 to
// tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Events, AskChoiceTest,
    ::testing::Values(
        ChoiceCase{"LowerL", -2, [](MemorySurface& s) { s.Key('l'); }, 2},
        ChoiceCase{"LowerY", -2, [](MemorySurface& s) { s.Key('y'); }, 1},
        ChoiceCase{"UpperE", 27, [](MemorySurface& s) { s.Key('E'); }, 1},
        ChoiceCase{"UpperN", 27, [](MemorySurface& s) { s.Key('N'); }, 2},
        ChoiceCase{"Escape", -2, [](MemorySurface& s) { s.Key(27); }, 27},
        ChoiceCase{"Enter", -2, [](MemorySurface& s) { s.Key(13); }, 27},
        ChoiceCase{"UpArrowKeepsMode", -2, [](MemorySurface& s) { s.ExtKey(72); }, -2},
        ChoiceCase{"OtherKeyKeepsMode", 27, [](MemorySurface& s) { s.Key('q'); }, 27},
        ChoiceCase{"WaitsThroughIdlePolls", -2, [](MemorySurface& s) { s.Idle(3).Key('e'); }, 1},
        ChoiceCase{"ClickLeftBox", -2, [](MemorySurface& s) { s.Click(kRow + 1, 36); }, 1},
        ChoiceCase{"ClickRightBox", -2, [](MemorySurface& s) { s.Click(kRow + 1, 43); }, 2},
        ChoiceCase{"ClickBoxEdges", -2, [](MemorySurface& s) { s.Click(kRow + 2, 35); }, 1},
        ChoiceCase{"ClickRightBoxLastColumn", -2, [](MemorySurface& s) { s.Click(kRow + 2, 44); },
                   2},
        ChoiceCase{"ClickLabelRow", -2, [](MemorySurface& s) { s.Click(kRow, 42); }, 2},
        ChoiceCase{"ClickBetweenBoxesIgnored", -2,
                   [](MemorySurface& s) { s.Click(kRow + 1, 40).Click(kRow + 1, 38); }, 1},
        ChoiceCase{"ClickBelowBoxesIgnored", -2,
                   [](MemorySurface& s) { s.Click(kRow + 3, 36).Key(27); }, 27},
        ChoiceCase{"ClickAboveLabelsIgnored", -2,
                   [](MemorySurface& s) { s.Click(kRow - 1, 36).Key('n'); }, 2},
        ChoiceCase{"MissedClickThenOtherKey", -2,
                   [](MemorySurface& s) { s.Click(kRow + 1, 40).Key('X'); }, -99},
        ChoiceCase{"RightButtonAnywhere", -2, [](MemorySurface& s) { s.Click(3, 70, 3); }, 0},
        ChoiceCase{"RightButtonOnAButton", 27, [](MemorySurface& s) { s.Click(kRow + 1, 36, 3); },
                   0},
        // Events of one poll: the key decides over a press that came with it...
        ChoiceCase{"KeyOverRightPress", -2,
                   [](MemorySurface& s) {
                     // The right press alone would answer 0; the "l" beside it makes the answer 2.
                     s.Step({Press(5, 5, 3), Key('l')});
                   },
                   2},
        ChoiceCase{"KeyOverButtonClick", -2,
                   [](MemorySurface& s) {
                     // The click is on the left box, worth 1, so the expected 2 can come only from
                     // the "n".
                     s.Step({Press(kRow + 1, 36), Key('n')});
                   },
                   2},
        ChoiceCase{"UnlistedKeyKeepsClick", -2,
                   [](MemorySurface& s) {
                     // Column 43 is in the right box. The "z" alone would give the mode, -2, but
                     // here it leaves the click's 2 standing.
                     s.Step({Press(kRow + 1, 43), Key('z')});
                   },
                   2},
        // ...but a missed click drops the key with it.
        ChoiceCase{"MissedClickDropsItsKey", -2,
                   [](MemorySurface& s) { s.Step({Press(kRow + 1, 40), Key('y')}).Key('n'); }, 2}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(AskChoiceScreen, LabelsByMode) {
  // Mode 0 shows that YES and NO are the labels for a mode other than 27 too.
  for (int mode : {-2, 27, 0}) {
    MemorySurface screen;
    Platform platform(screen);
    screen.Key(27);
    AskChoice(platform, kRow, mode, kAttr);
    EXPECT_EQ(screen.Text(kRow, 35, 10), mode == -2 ? "EDIT  LOAD" : "YES    NO ") << mode;
    EXPECT_EQ(screen.Text(kRow + 1, 35, 10), "┌──┐  ┌──┐");
    EXPECT_EQ(screen.Text(kRow + 2, 35, 10), "└──┘  └──┘");
    // Runs of attribute and column count, adding up to 80. "YES    NO" is nine characters wide, so
    // the tenth column keeps the screen's 07, while the boxes below are ten wide in both modes.
    EXPECT_EQ(screen.Attrs(kRow), mode == -2 ? "07x34 9Fx10 07x36" : "07x34 9Fx9 07x37");
    EXPECT_EQ(screen.Attrs(kRow + 1), "07x34 9Fx10 07x36");
    EXPECT_EQ(screen.Attrs(kRow + 2), "07x34 9Fx10 07x36");
  }
}

// The terminal's pointer cannot be put below the labels, so the program's idea of it stays
// where the user's pointer is.
TEST(AskChoiceScreen, PointerShownWhileWaitingAndLeftWhereTheUserHasIt) {
  WatchedSurface screen;
  Platform platform(screen);
  screen.WatchPointer(platform.input);
  screen.Idle().Key('y');
  AskChoice(platform, kRow, 27, kAttr);
  EXPECT_EQ(platform.input.PointerCell().row, 1);
  EXPECT_EQ(platform.input.PointerCell().column, 1);
  // One entry for each wait: the idle poll, then the one that brings "y".
  EXPECT_EQ(screen.PointerShownWhileWaiting(), (std::vector<bool>{true, true}));
  EXPECT_FALSE(platform.input.PointerVisible());
}

TEST(AskChoiceScreen, WithoutMouseThePointerIsNeverShown) {
  WatchedSurface screen(25, /*mouse=*/false);
  Platform platform(screen);
  screen.WatchPointer(platform.input);
  screen.Idle().Key('y');
  EXPECT_EQ(AskChoice(platform, kRow, 27, kAttr), 1);
  EXPECT_EQ(screen.PointerShownWhileWaiting(), (std::vector<bool>{false, false}));
  EXPECT_EQ(platform.input.PointerCell().row, 1);
  EXPECT_EQ(platform.input.PointerCell().column, 1);
}

TEST(AskChoiceScreen, WithoutMouseClicksAreNotReadAndThePointerStays) {
  MemorySurface screen(25, /*mouse=*/false);
  Platform platform(screen);
  // With a mouse the first click would answer 1 and the second, by the right button, 0; the answer
  // 2 shows that both were passed over.
  screen.Click(kRow + 1, 36, 1).Click(kRow + 1, 43, 3).Key('n');
  EXPECT_EQ(AskChoice(platform, kRow, -2, kAttr), 2);
  EXPECT_FALSE(platform.input.PointerVisible());
  // Never moved to column 50: only the scripted clicks moved the tracked position.
  EXPECT_EQ(platform.input.PointerCell().column, 43);
}

// A missed click is no answer: the prompt waits on, the pointer still shown, until the
// session ends. (What a missed click leaves as the answer shows in MissedClickThenOtherKey.)
TEST(AskChoiceScreen, KeepsWaitingAfterAMissedClick) {
  MemorySurface screen;
  Platform platform(screen);
  screen.Click(kRow + 1, 40);
  // Column 40 lies in the gap between the boxes. SessionEnded comes once the script has run dry,
  // and it leaves the prompt with the pointer still shown.
  EXPECT_THROW(AskChoice(platform, kRow, -2, kAttr), SessionEnded);
  EXPECT_EQ(screen.StepsLeft(), 0u);
  EXPECT_TRUE(platform.input.PointerVisible());
}

}  // namespace
}  // namespace keldar
