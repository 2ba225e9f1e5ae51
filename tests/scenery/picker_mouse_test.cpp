// The picker with a mouse: the ignored first click, the buttons, and the highlight that
// follows the pointer without ever swallowing a key.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scenery/picker_test_support.h"

namespace keldar {
namespace {

using namespace testing;  // the picker fixture and the key constants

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

TEST_F(PickerTest, NoMouseArgumentIgnoresButtonsAndPointer) {
  NumberedNames(3);
  screen_.MoveTo(10, 55).Click(kListTop, 55).Click(kListTop, 55).Click(kListTop, 55, 3);
  EXPECT_TRUE(Pick(0).still_open);
  EXPECT_EQ(HighlightedListRow(), 1);
}

struct PointerCase {
  std::string label;
  int names;
  std::vector<Pc> before;  // keys before the pointer moves
  int pointer_row;
  int idle_polls;         // polls with nothing but the resting pointer
  std::vector<Pc> after;  // keys that must still act while the pointer rests
  int highlight;          // highlighted list row when Enter chooses
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.label; }

class PickerPointerTest : public PickerTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PickerPointerTest, HighlightFollowsThePointerAndKeysStillAct) {
  const PointerCase& c = GetParam();
  NumberedNames(c.names);
  Keys(c.before);
  screen_.MoveTo(c.pointer_row, 55);
  screen_.Idle(c.idle_polls);
  Keys(c.after);
  Keys({kEnter});
  const PickOutcome out = Pick();
  EXPECT_FALSE(out.still_open);
  EXPECT_EQ(out.result, Numbered(c.highlight));
  EXPECT_EQ(HighlightedListRow(), c.highlight);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, PickerPointerTest,
    ::testing::Values(
        // One row below: one Down, and the pointer is put back on the new highlight.
        PointerCase{"OneRowBelow", 5, {}, 7, 0, {}, 2},
        PointerCase{"OneRowBelowThenIdle", 5, {}, 7, 3, {}, 2},
        PointerCase{"OneRowAbove", 5, {kDown, kDown}, 7, 2, {}, 2},
        PointerCase{"FarBelowMovesOneRowOnly", 5, {}, 10, 2, {}, 2},
        // Resting below a short list whose end is highlighted: keys are not lost.
        PointerCase{"EnterBelowTheEnd", 3, {kDown, kDown}, 12, 3, {}, 3},
        PointerCase{"UpBelowTheEnd", 3, {kDown, kDown}, 12, 2, {kUp}, 2},
        PointerCase{"HomeBelowTheEnd", 3, {kDown, kDown}, 12, 1, {kHome}, 1},
        // Resting above the first row of the list.
        PointerCase{"DownAboveTheStart", 3, {}, 2, 2, {kDown}, 2},
        PointerCase{"EnterAboveTheStart", 3, {kDown}, 2, 0, {}, 1}),
    [](const auto& info) { return info.param.label; });

TEST_F(PickerTest, PointerIsPutOnTheHighlightAtTheLeftEdge) {
  NumberedNames(5);
  screen_.MoveTo(8, 55).Idle(2);
  EXPECT_TRUE(Pick().still_open);
  EXPECT_EQ(HighlightedListRow(), 2);
  EXPECT_EQ(screen_.PointerRow(), kListTop + 1);
  EXPECT_EQ(screen_.PointerCol(), 1);
}

TEST_F(PickerTest, SecondClickChoosesAfterThePointerMoved) {
  NumberedNames(5);
  // The click lands one row below the highlight: the pointer moves the highlight there
  // first, and only the second press chooses.
  screen_.Click(kListTop + 1, 55).Click(kListTop + 1, 55);
  EXPECT_EQ(Pick().result, Numbered(2));
}

}  // namespace
}  // namespace keldar
