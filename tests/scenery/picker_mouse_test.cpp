// The picker with a mouse: scripted pointer reports, keys among them, and what is
// highlighted and chosen afterwards. The highlight goes where the pointer is and moves
// only when the pointer's row changes; a click chooses what the user sees.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scenery/picker_test_support.h"
#include "services/core/input.h"

namespace keldar {
namespace {

using namespace testing;  // the picker fixture and the key constants

// The LOAD button of the main menu, where the pointer was when the picker appeared.
constexpr int kLoadRow = 21, kLoadColumn = 42;
constexpr int kListColumn = 55;

using Read = std::vector<InputEvent>;  // what one wait for input receives

InputEvent Move(int row, int col = kListColumn) { return InputEvent::Move(row, col); }
InputEvent Press(int row, int col = kListColumn, int button = InputEvent::kLeft) {
  return InputEvent::Press(button, row, col);
}
InputEvent Release(int row, int col = kListColumn, int button = InputEvent::kLeft) {
  return InputEvent::Release(button, row, col);
}
Read Click(int row, int col = kListColumn) { return {Press(row, col), Release(row, col)}; }
// The wheel turned over the details window, away from the list.
InputEvent WheelUp() { return InputEvent::Wheel(InputEvent::kWheelUp, 12, 30); }
InputEvent WheelDown() { return InputEvent::Wheel(InputEvent::kWheelDown, 12, 30); }
InputEvent Key(Pc key) { return InputEvent::Key(key.ch, key.scan); }
Read Notches(int count, InputEvent notch) { return Read(count, notch); }

struct ScriptCase {
  std::string label;
  int names;
  std::vector<Read> reads;
  long first;     // table position on the first list row at the end
  int highlight;  // highlighted list row at the end
  bool still_open;
  std::string result;
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.label; }

class PickerScriptTest : public PickerTest, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  // The menu's prompt took the press on LOAD; its release comes while the list is shown.
  void PointerOnLoadButton() {
    screen_.Press(kLoadRow, kLoadColumn);
    ASSERT_EQ(platform_.input.PollKeyOrMouse(2).left, 1);
  }
};

TEST_P(PickerScriptTest, HighlightsAndChoosesWhatThePointerShows) {
  const ScriptCase& c = GetParam();
  NumberedNames(c.names);
  PointerOnLoadButton();
  for (const Read& read : c.reads) screen_.Step(read);
  const PickOutcome out = Pick();

  EXPECT_EQ(out.still_open, c.still_open);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(ListNames().front(), Numbered(c.first));
  EXPECT_EQ(HighlightedListRow(), c.highlight);
  // The details, and the sizes handed to the load when the picker ends, are the
  // highlighted name's.
  const long size = 100 + c.first + c.highlight - 1;
  EXPECT_EQ(Details(12).substr(0, 18), "STATIC SIZE  = " + std::to_string(size));
  if (!c.still_open) {
    ASSERT_TRUE(out.sizes);
    EXPECT_EQ(out.sizes->static_size, size);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, PickerScriptTest,
    ::testing::Values(
        // Onto a name: straight to its row, whatever rows the reports skipped.
        ScriptCase{"FastMoveOntoTheSixthNameThenTwoClicks",
                   8,
                   {{Move(20), Move(15), Move(11)}, Click(11), Click(11)},
                   1,
                   6,
                   false,
                   "S006.SC1"},
        ScriptCase{"TheSameOverSeveralReads",
                   8,
                   {{Move(20)},
                    {Move(15)},
                    {Move(11)},
                    {Press(11)},
                    {Release(11)},
                    {Press(11)},
                    {Release(11)}},
                   1,
                   6,
                   false,
                   "S006.SC1"},
        ScriptCase{"MovesUpTheList", 8, {{Move(13)}, {Move(12), Move(8)}}, 1, 3, true, ""},
        // The release of the click on LOAD comes late and changes nothing.
        ScriptCase{"LoadClickedThenEnter",
                   8,
                   {{Release(kLoadRow, kLoadColumn)}, {}, {Key(kEnter)}},
                   1,
                   1,
                   false,
                   "S001.SC1"},
        // Sideways along a row below the list, and back towards the list: nothing.
        ScriptCase{"SidewaysBelowTheList",
                   8,
                   {{Move(20, 30), Move(20, 31), Move(20, 32), Move(20, 33)},
                    {Move(20, 34)},
                    {Key(kEnter)}},
                   1,
                   1,
                   false,
                   "S001.SC1"},
        // Away from the list, one Down or Up per report that changed the row.
        ScriptCase{"OffTheListDownwardThenSideways",
                   20,
                   {{Move(18)}, {Move(19)}, {Move(19, 40), Move(19, 41), Move(19, 42)}},
                   2,
                   13,
                   true,
                   ""},
        ScriptCase{"BackTowardsTheListStepsNothing",
                   20,
                   {{Move(18), Move(19), Move(20), Move(19), Move(20)}},
                   4,
                   13,
                   true,
                   ""},
        ScriptCase{"AboveTheListScrollsUp",
                   30,
                   {{Key(kPgDn)}, {Move(6)}, {Move(5), Move(4), Move(3)}, {Move(4)}},
                   11,
                   1,
                   true,
                   ""},
        // A press notes its row: leaving the list from there is a step away from it.
        ScriptCase{
            "FromAPressedRowOffTheListStepsDown", 20, {Click(9), {Move(20)}}, 1, 5, true, ""},
        ScriptCase{"BelowTheEndOfTheListNothingMoves",
                   8,
                   {{Move(13), Move(19), Move(20)}},
                   1,
                   8,
                   true,
                   ""},
        // A short list: a blank row of the window stands for the last name.
        ScriptCase{"ShortListPointerOnABlankRow", 3, {{Move(12)}}, 1, 3, true, ""},
        ScriptCase{
            "ShortListClicksOnABlankRow", 3, {Click(12), Click(14)}, 1, 3, false, "S003.SC1"},
        // The first press only wakes the list, but takes the highlight to its row.
        ScriptCase{"FirstClickMovesTheHighlightOnly", 8, {Click(9)}, 1, 4, true, ""},
        ScriptCase{
            "LaterClickChoosesThePressedName", 8, {Click(9), Click(10)}, 1, 5, false, "S005.SC1"},
        ScriptCase{"ClickChoosesThePressedNameNotTheKeyHighlight",
                   8,
                   {{Move(8)}, {Key(kDown)}, {Key(kDown)}, Click(8), {Key(kDown)}, Click(8)},
                   1,
                   3,
                   false,
                   "S003.SC1"},
        ScriptCase{"PressOffTheListChoosesTheHighlightedName",
                   8,
                   {{Key(kDown)}, Click(22, 10), Click(3, 70)},
                   1,
                   2,
                   false,
                   "S002.SC1"},
        ScriptCase{"RightPressCancels",
                   8,
                   {{Move(9)}, {Press(9, 55, InputEvent::kRight)}},
                   1,
                   4,
                   false,
                   ""},
        ScriptCase{"ReleaseAndMiddlePressOnAnotherRowDoNothing",
                   8,
                   {{Move(8)},
                    {Release(12)},
                    {Press(14, 55, InputEvent::kMiddle), Release(14, 55, InputEvent::kMiddle)}},
                   1,
                   3,
                   true,
                   ""},
        // The wheel: one Up or Down per notch, wherever the pointer is.
        ScriptCase{
            "WheelUpAtTheTop", 3, {{WheelUp(), WheelUp()}, {Key(kEnter)}}, 1, 1, false, "S001.SC1"},
        ScriptCase{"WheelDownStopsAtTheLastName",
                   3,
                   {Notches(4, WheelDown()), {Key(kEnter)}},
                   1,
                   3,
                   false,
                   "S003.SC1"},
        ScriptCase{"WheelScrollsALongList", 20, {Notches(15, WheelDown())}, 4, 13, true, ""},
        ScriptCase{"WheelAtBothEndsOfALongList",
                   20,
                   {Notches(30, WheelDown()), {WheelUp(), WheelUp()}},
                   8,
                   11,
                   true,
                   ""},
        ScriptCase{"WheelBackToTheTop",
                   20,
                   {Notches(30, WheelDown()), Notches(30, WheelUp())},
                   1,
                   1,
                   true,
                   ""},
        ScriptCase{"WheelDoesNotWakeTheList", 8, {{WheelDown()}, Click(6)}, 1, 1, true, ""},
        // Keys act whatever the pointer does, in the order they came with the reports.
        ScriptCase{"KeysWhileThePointerRestsBelowTheList",
                   8,
                   {{Move(20)}, {}, {}, {Key(kDown)}, {}, {Key(kDown)}, {Key(kEnter)}},
                   1,
                   3,
                   false,
                   "S003.SC1"},
        ScriptCase{"KeysAfterThePointerLeftTheList",
                   8,
                   {{Move(13)}, {Move(19)}, {}, {}, {Key(kUp)}, {}, {Key(kEnter)}},
                   1,
                   7,
                   false,
                   "S007.SC1"},
        ScriptCase{"KeysAndReportsInOneRead",
                   8,
                   {{Move(10), Key(kDown), Move(10, 60), Key(kEnter)}},
                   1,
                   6,
                   false,
                   "S006.SC1"},
        // After Ctrl+P a press does nothing, not even cancel or wake the list.
        ScriptCase{"PressAfterThePrefixDoesNothing",
                   20,
                   {{Key(kCtrlP)},
                    {Press(9, 55, InputEvent::kRight)},
                    {Key(kCtrlP)},
                    {Press(9)},
                    {Key(kCtrlP), Key(kCtrlD)},
                    Click(10)},
                   8,
                   5,
                   true,
                   ""}),
    [](const auto& info) { return info.param.label; });

struct ClickCase {
  std::string label;
  int left_clicks;
  int right_clicks;
  bool still_open;
  std::string result;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.label; }

class PickerClickTest : public PickerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PickerClickTest, FirstLeftClickIsIgnored) {
  const ClickCase& c = GetParam();
  NumberedNames(3);
  // On the highlighted row, so that the pointer itself moves nothing.
  for (int i = 0; i < c.left_clicks; ++i) screen_.Click(kListTop, 55, 1);
  for (int i = 0; i < c.right_clicks; ++i) screen_.Click(kListTop, 55, 3);
  const PickOutcome out = Pick();
  EXPECT_EQ(out.still_open, c.still_open);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(HighlightedListRow(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PickerClickTest,
                         ::testing::Values(ClickCase{"OneLeft", 1, 0, true, ""},
                                           ClickCase{"TwoLeft", 2, 0, false, "S001.SC1"},
                                           ClickCase{"Right", 0, 1, false, ""},
                                           ClickCase{"LeftThenRight", 1, 1, false, ""}),
                         [](const auto& info) { return info.param.label; });

TEST_F(PickerTest, NoMouseArgumentIgnoresButtonsWheelAndPointer) {
  NumberedNames(3);
  screen_.MoveTo(10, 55).Wheel(10, 55, InputEvent::kWheelDown).Click(kListTop + 2, 55);
  screen_.Click(kListTop + 2, 55).Click(kListTop, 55, 3);
  EXPECT_TRUE(Pick(0).still_open);
  EXPECT_EQ(HighlightedListRow(), 1);
}

// The presses the picker read are not counted again for the menu's prompt that follows.
TEST_F(PickerTest, ClicksReadByThePickerAreNotReportedAgain) {
  NumberedNames(3);
  screen_.Click(kListTop + 1, 55).Click(kListTop + 1, 55).Idle();
  EXPECT_EQ(Pick().result, Numbered(2));
  const KeyMouseEvent next = platform_.input.PollKeyOrMouse(2);
  EXPECT_EQ(next.left, 0);
  EXPECT_EQ(next.right, 0);
}

}  // namespace
}  // namespace keldar
