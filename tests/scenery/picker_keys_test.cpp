// Moving through the picker's list with the keyboard, and choosing or cancelling.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scenery/picker_test_support.h"

namespace keldar {
namespace {

using namespace testing;  // the picker fixture and the key constants

// Checks keyboard handling in the scenery picker by running it against a scripted keyboard and
// reading the screen it leaves behind. Each test creates its scenery files, queues its keys and
// only then calls Pick, because a wait for input with the script used up ends the run with
// still_open set. The table of move cases covers window and highlight arithmetic, and the single
// tests cover paging through a long list, cancelling, keys without a meaning and running without a
// mouse. List rows and table positions both count from 1.
struct MoveCase {
  std::string label;
  int names;
  // Only the moves: the test itself adds the Enter that ends the run.
  std::vector<Pc> keys;
  // With more names than rows this goes no higher than names - kListRows + 1, so 30 names in 13
  // rows stop at 30 - 13 + 1 = 18.
  long first;     // table position shown on the first list row
  int highlight;  // highlighted list row
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. Failures then show the label instead of the raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.label; }

class PickerMoveTest : public PickerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PickerMoveTest, ShowsAndChoosesTheHighlightedName) {
  const MoveCase& c = GetParam();
  NumberedNames(c.names);
  Keys(c.keys);
  Keys({kEnter});
  const PickOutcome out = Pick();

  const long chosen = c.first + c.highlight - 1;
  EXPECT_FALSE(out.still_open);
  EXPECT_EQ(out.result, Numbered(chosen));
  const std::vector<std::string> rows = ListNames();
  for (int i = 0; i < kListRows; ++i) {
    const long slot = c.first + i;
    EXPECT_EQ(rows[i], slot <= c.names ? Numbered(slot) : "") << "list row " << i + 1;
  }
  EXPECT_EQ(HighlightedListRow(), c.highlight);
  // The details follow the highlight.
  const long size = 100 + chosen;
  ASSERT_TRUE(out.sizes);
  EXPECT_EQ(out.sizes->static_size, size);
  EXPECT_EQ(Details(12).substr(0, 18), "STATIC SIZE  = " + std::to_string(size));
  // The terminal's pointer cannot be moved: it stays where it was.
  EXPECT_EQ(platform_.input.PointerCell().row, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PickerMoveTest,
    ::testing::Values(
        MoveCase{"EnterAtOnce", 3, {}, 1, 1},
        MoveCase{"FiveDownPastTheLast", 5, {kDown, kDown, kDown, kDown, kDown, kDown}, 1, 5},
        MoveCase{"FiveUpAtTheFirst", 5, {kUp, kUp}, 1, 1},
        MoveCase{"FiveEndIsHome", 5, {kDown, kDown, kEnd}, 1, 1},
        MoveCase{"FivePageDownKeepsTheFirst", 5, {kPgDn}, 1, 1},
        MoveCase{"FivePageDownKeepsTheRow", 5, {kDown, kDown, kPgDn}, 1, 3},
        MoveCase{"TwentySixPageDown", 26, {kPgDn}, 14, 1},
        // Two pages and one name more: a page down still shows a whole page, with the last
        // name below it, rather than the last page.
        MoveCase{"TwentySevenPageDown", 27, {kPgDn}, 14, 1},
        MoveCase{"TwentySevenTwoPagesDown", 27, {kPgDn, kPgDn}, 15, 1},
        MoveCase{"ThirtyPageDown", 30, {kPgDn}, 14, 1},
        MoveCase{"ThirtyTwoPagesDown", 30, {kPgDn, kPgDn}, 18, 1},
        MoveCase{"ThirtyLastRowStaysOnPageDown",
                 30,
                 {kPgDn, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                  kDown, kDown, kPgDn},
                 18,
                 13},
        MoveCase{"ThirtyUpScrollsAtTheFirstRow", 30, {kPgDn, kPgDn, kUp}, 17, 1},
        MoveCase{"ThirtyDownScrollsAtTheLastRow",
                 30,
                 {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                  kDown, kDown},
                 2,
                 13},
        MoveCase{"ThirtyDownStopsAtTheLastName",
                 30,
                 {kEnd, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                  kDown, kDown, kDown},
                 18,
                 13},
        MoveCase{"ThirtyPageUp", 30, {kPgDn, kPgDn, kPgUp}, 5, 1},
        MoveCase{"ThirtyPageUpToTheStart", 30, {kPgDn, kPgDn, kPgUp, kPgUp}, 1, 1},
        // End puts name 13 on top, exactly one page down: page up goes back to the first.
        MoveCase{"TwentyFivePageUpFromTheLastPage", 25, {kEnd, kPgUp}, 1, 1},
        MoveCase{"ThirtyPageUpKeepsTheRow", 30, {kPgDn, kDown, kDown, kPgUp}, 1, 3},
        MoveCase{"ThirtyEnd", 30, {kEnd}, 18, 1},
        MoveCase{"ThirtyHome", 30, {kEnd, kDown, kHome}, 1, 1},
        MoveCase{"ControlKeys", 30, {kCtrlC, kCtrlX, kCtrlX, kCtrlR, kCtrlE}, 1, 2},
        MoveCase{"CtrlPThenCtrlQIsHome", 30, {kPgDn, kDown, kCtrlP, kCtrlQ}, 1, 1},
        MoveCase{"CtrlPThenCtrlDIsEnd", 30, {kCtrlP, kCtrlD}, 18, 1},
        MoveCase{"CtrlPSwallowsAnotherKey", 30, {kPgDn, kCtrlP, kDown}, 14, 1},
        MoveCase{"CtrlPThenOtherKeysStillWork", 30, {kCtrlP, Pc{'x', 45}, kDown}, 1, 2},
        MoveCase{"CharacterWithACursorScanIsNoMove", 30, {Pc{'2', 80}, Pc{'8', 72}}, 1, 1},
        MoveCase{"ManyNamesEnd", 600, {kEnd}, 588, 1},
        MoveCase{
            "ManyNamesPageDownToTheLast",
            600,
            {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn,
             kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn,
             kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn,
             kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kEnd,
             kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown},
            588,
            13},
        MoveCase{"ManyNamesBackHome", 600, {kEnd, kUp, kHome}, 1, 1}),
    [](const auto& info) { return info.param.label; });

TEST_F(PickerTest, ManyNamesAreAllListedInOrder) {
  NumberedNames(600);
  // Page by page from the top: each page shows the next 13 names of the sorted table.
  for (int page = 0; page * kListRows < 588; ++page) {
    SCOPED_TRACE(page);
    // Every Pick starts again at the top, so page n needs n presses. The loop ends at page 45,
    // whose first name is 586, still below the last window start of 588, so no page is held short
    // and the plain formula fits.
    Keys(std::vector<Pc>(static_cast<std::size_t>(page), kPgDn));
    Keys({kEscape});
    EXPECT_EQ(Pick().result, "");
    const std::vector<std::string> rows = ListNames();
    for (int i = 0; i < kListRows; ++i) EXPECT_EQ(rows[i], Numbered(page * kListRows + i + 1));
  }
}

TEST_F(PickerTest, EscapeReturnsNothing) {
  NumberedNames(3);
  Keys({kDown, kEscape});
  const PickOutcome out = Pick();
  EXPECT_FALSE(out.still_open);
  EXPECT_EQ(out.result, "");
  // Shows that the Down was handled before Escape, so the empty result comes from cancelling and
  // not from a missing highlight.
  EXPECT_EQ(HighlightedListRow(), 2);
}

TEST_F(PickerTest, UnknownKeysKeepThePickerOpen) {
  NumberedNames(3);
  // A letter, a function key that has a scan code but no character, and Tab.
  Keys({Pc{'a', 30}, Pc{0, 59}, Pc{9, 15}});
  EXPECT_TRUE(Pick().still_open);
  EXPECT_EQ(HighlightedListRow(), 1);
}

class NoMousePickerTest : public PickerTest {
 protected:
  NoMousePickerTest() : PickerTest(false) {}
};

TEST_F(NoMousePickerTest, KeysWorkAndThePointerIsLeftAlone) {
  NumberedNames(3);
  Keys({kDown, kEnter});
  EXPECT_EQ(Pick(0).result, Numbered(2));
  EXPECT_EQ(platform_.input.PointerCell().row, 1);
}

// Between its commands the picker only waits for input: a wait in which nothing comes
// lasts until input comes, with no wake-up at the next tick boundary in between.
TEST_F(PickerTest, WaitsForTheNextKeyWithoutWakingAtTheNextTick) {
  NumberedNames(5);
  Keys({kDown});
  screen_.Idle().Idle();
  Keys({kEnter});
  const PickOutcome out = Pick();
  EXPECT_EQ(out.result, Numbered(2));
  EXPECT_EQ(screen_.Now(), 0);
}

}  // namespace
}  // namespace keldar
