// The picker's list window and the details of the highlighted scenery: its text, its
// sizes with their raised values, the missing dynamic file, and sceneries whose static
// file cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "scenery/picker_test_support.h"
#include "services/core/video.h"

namespace keldar {
namespace {

using namespace testing;  // the picker fixture and the key constants

TEST_F(PickerTest, ThreeNamesAreListedSortedWithTheFirstDetailed) {
  dir_.WriteScenery("B.SC1", 200, "Scenery B");
  dir_.WriteScenery("A.SC1", 300, "Alpine valleys and lakes of A.");
  dir_.WriteScenery("C.SC1", 400, "Scenery C");
  dir_.WriteScenery("A.DY1", 1234);
  Keys({kEscape});
  const PickOutcome out = Pick();
  EXPECT_EQ(out.result, "");

  EXPECT_EQ(ListNames(), (std::vector<std::string>{"A.SC1", "B.SC1", "C.SC1", "", "", "", "", "",
                                                   "", "", "", "", ""}));
  EXPECT_EQ(HighlightedListRow(), 1);
  // The frame lies around the 14-column list.
  EXPECT_EQ(screen_.Text(kListTop - 1, kListLeft - 1, 16), "╔══════════════╗");
  EXPECT_EQ(screen_.Text(18 + 1, kListLeft - 1, 16), "╚══════════════╝");

  EXPECT_EQ(screen_.Text(11, 11, 30), "Alpine valleys and lakes of A.");
  for (int c = 11; c <= 40; ++c) EXPECT_EQ(screen_.AttrAt(11, c), 0x9B) << c;
  EXPECT_EQ(Details(12), Padded("STATIC SIZE  = 300   330  "));
  EXPECT_EQ(Details(13), Padded("DYNAMIC SIZE = 1234   1357  "));
  for (int c = 11; c <= 44; ++c) {
    EXPECT_EQ(screen_.AttrAt(12, c), 0x9F) << c;
    EXPECT_EQ(screen_.AttrAt(13, c), 0x9F) << c;
  }
  EXPECT_EQ(out.sizes, (SceneryFileSizes{300, 1234, true}));
}

// The list's window takes the caller's title and explode.
TEST_F(PickerTest, TitleIsDrawnAndTheWindowExplodes) {
  NumberedNames(2);
  Keys({kEscape});
  PickerCall call = LoadCall(2);
  call.title = "List";
  call.explode = 2;
  const PickerResult picked = PickSceneryFile(platform_, call);
  EXPECT_EQ(picked.name, "");
  EXPECT_EQ(screen_.Text(kListTop - 1, kListLeft - 1, 16), "╔[List]════════╗");
  EXPECT_EQ(screen_.AttrAt(kListTop - 1, kListLeft), 0x9F);
  EXPECT_EQ(screen_.AttrAt(kListTop - 1, kListLeft + 1), 0x9E);
  // The window grew out from its centre, waiting two scan lines a step.
  EXPECT_GT(screen_.Now(), 0);
}

struct SizeCase {
  std::string label;
  long static_size;
  long dynamic_size;  // -1: no dynamic file
  std::string static_line;
  std::string dynamic_line;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

class PickerSizeTest : public PickerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PickerSizeTest, SizeLinesShowTheRaisedValues) {
  const SizeCase& c = GetParam();
  dir_.WriteScenery("X.SC1", c.static_size);
  if (c.dynamic_size >= 0) dir_.WriteScenery("X.DY1", c.dynamic_size);
  platform_.video.PrintAt("#", 12, 45, 0x1E, 0, 1);  // where the details window has its frame
  Keys({kEnter});
  const PickOutcome out = Pick();
  EXPECT_EQ(out.result, "X.SC1");
  // A line longer than the window is cut at its edge; the frame stays.
  EXPECT_EQ(Details(12), Padded(c.static_line.substr(0, 34)));
  EXPECT_EQ(Details(13), Padded(c.dynamic_line.substr(0, 34)));
  EXPECT_EQ(screen_.Text(12, 45, 1), "#");
  EXPECT_EQ(screen_.AttrAt(12, 45), 0x1E);
  // Sizes are signed 32-bit numbers: a larger file reports the largest one.
  ASSERT_TRUE(out.sizes);
  EXPECT_EQ(out.sizes->static_size, std::min(c.static_size, 2147483647L));
  EXPECT_EQ(out.sizes->dynamic_size,
            c.dynamic_size < 0 ? 0 : std::min(c.dynamic_size, 2147483647L));
  EXPECT_EQ(out.sizes->has_dynamic, c.dynamic_size >= 0);
  const int dynamic_attr = c.dynamic_size < 0 ? 0x91 : 0x9F;
  for (int col = 11; col < 11 + std::min(34, static_cast<int>(c.dynamic_line.size())); ++col) {
    EXPECT_EQ(screen_.AttrAt(13, col), dynamic_attr) << col;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PickerSizeTest,
    ::testing::Values(SizeCase{"FifteenRaisedUp", 15, 35, "STATIC SIZE  = 15   17  ",
                               "DYNAMIC SIZE = 35   39  "},
                      SizeCase{"Europe", 20000, 5000, "STATIC SIZE  = 20000   22000  ",
                               "DYNAMIC SIZE = 5000   5500  "},
                      SizeCase{"Empty", 0, 0, "STATIC SIZE  = 0   0  ", "DYNAMIC SIZE = 0   0  "},
                      SizeCase{"NoDynamicFile", 60000, -1, "STATIC SIZE  = 60000   66000  ",
                               "DYNAMIC SIZE = No File       "},
                      // One cell too long for the window: its last blank is cut.
                      SizeCase{"WiderThanTheWindow", 9500000, 1,
                               "STATIC SIZE  = 9500000   10450000  ", "DYNAMIC SIZE = 1   1  "},
                      // The largest size there is, on both lines: each cut after 34 cells.
                      SizeCase{"FiveGibibytesHeldAtTheLargestSize", 5L << 30, 5L << 30,
                               "STATIC SIZE  = 2147483647   2362232012  ",
                               "DYNAMIC SIZE = 2147483647   2362232012  "}),
    [](const auto& info) { return info.param.label; });

TEST_F(PickerTest, ShorterLinesLeaveNothingOfLongerOnes) {
  dir_.WriteScenery("A.SC1", 1234567, "A long text of thirty letters!");
  dir_.WriteScenery("A.DY1", 987654);
  dir_.WriteScenery("B.SC1", 43, "B");
  platform_.video.PrintAt("#", 12, 45, 0x1E, 0, 1);
  platform_.video.PrintAt("#", 13, 45, 0x1E, 0, 1);
  Keys({kDown, kEnter});
  const PickOutcome out = Pick();
  EXPECT_EQ(out.result, "B.SC1");
  // The text of a short file keeps blanks where it has no bytes.
  EXPECT_EQ(screen_.Text(11, 11, 30), "B" + std::string(29, ' '));
  EXPECT_EQ(Details(12), Padded("STATIC SIZE  = 43   47  "));
  EXPECT_EQ(Details(13), Padded("DYNAMIC SIZE = No File       "));
  for (int c = 40; c <= 44; ++c) EXPECT_EQ(screen_.AttrAt(13, c), 0x9F) << c;
  EXPECT_EQ(screen_.Text(12, 45, 1), "#");
  EXPECT_EQ(screen_.Text(13, 45, 1), "#");
  ASSERT_TRUE(out.sizes);
  EXPECT_EQ(out.sizes->dynamic_size, 0);
  EXPECT_FALSE(out.sizes->has_dynamic);
}

TEST_F(PickerTest, EmptyDirectoryDrawsBlankRowsAndReturnsAtOnce) {
  dir_.WriteScenery("SCENE.SC2", 10);
  dir_.MakeDir("WORLD.SC1");
  const PickOutcome out = Pick();  // an empty script: any wait for input would end it
  EXPECT_FALSE(out.still_open);
  EXPECT_EQ(out.result, "");
  for (int r = kListTop; r < kListTop + kListRows; ++r) {
    EXPECT_EQ(screen_.Text(r, kListLeft, 14), std::string(14, ' '));
    for (int c = kListLeft; c < kListLeft + 14; ++c) EXPECT_EQ(screen_.AttrAt(r, c), kRowAttr);
  }
  EXPECT_EQ(Details(12), std::string(34, ' '));
  // No scenery was read, so no sizes come back.
  EXPECT_FALSE(out.sizes.has_value());
}

// B.SC1 is listed, then taken away while the list waits: its details stay A's, so it may
// not be chosen.
struct UnreadableCase {
  std::string label;
  std::vector<Pc> keys;
  int left_clicks;
  bool still_open;
  std::string result;
  int bells;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.label; }

class PickerUnreadableTest : public PickerTest,
                             public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  void SetUp() override {
    dir_.WriteScenery("A.SC1", 100, "Readable A");
    dir_.WriteScenery("A.DY1", 50);
    dir_.WriteScenery("B.SC1", 200, "Taken away B");
    dir_.WriteScenery("B.DY1", 7777);
    dir_.WriteScenery("C.SC1", 300, "Readable C");
    screen_.Do([this] { dir_.Remove("B.SC1"); });
  }
};

TEST_P(PickerUnreadableTest, ChoosingItIsRefused) {
  const UnreadableCase& c = GetParam();
  Keys(c.keys);
  for (int i = 0; i < c.left_clicks; ++i) screen_.Click(kListTop + 1, 55);
  const PickOutcome out = Pick();
  EXPECT_EQ(out.still_open, c.still_open);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(screen_.Bells(), c.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Refusal, PickerUnreadableTest,
    ::testing::Values(
        UnreadableCase{"EnterStaysOpen", {kDown, kEnter}, 0, true, "", 1},
        UnreadableCase{"SecondClickStaysOpen", {kDown}, 2, true, "", 1},
        UnreadableCase{"EscapeStillCancels", {kDown, kEnter, kEscape}, 0, false, "", 1},
        UnreadableCase{
            "ReadableNeighbourAbove", {kDown, kEnter, kUp, kEnter}, 0, false, "A.SC1", 1},
        UnreadableCase{"ReadableNeighbourBelow", {kDown, kDown, kEnter}, 0, false, "C.SC1", 0},
        UnreadableCase{"HomeAndEndStillMove",
                       {kDown, kEnd, kDown, kEnter, kHome, kEnter},
                       0,
                       false,
                       "A.SC1",
                       1}),
    [](const auto& info) { return info.param.label; });

TEST_F(PickerTest, UnreadableSceneryKeepsThePreviousDetails) {
  dir_.WriteScenery("A.SC1", 100, "Readable A");
  dir_.WriteScenery("A.DY1", 50);
  dir_.WriteScenery("B.SC1", 200, "Taken away B");
  screen_.Do([this] { dir_.Remove("B.SC1"); });
  Keys({kDown, kEscape});
  const PickOutcome out = Pick();
  EXPECT_EQ(out.result, "");
  EXPECT_EQ(HighlightedListRow(), 2);
  EXPECT_EQ(screen_.Text(11, 11, 10), "Readable A");
  EXPECT_EQ(Details(12), Padded("STATIC SIZE  = 100   110  "));
  ASSERT_TRUE(out.sizes);
  EXPECT_EQ(out.sizes->static_size, 100);
  EXPECT_EQ(out.sizes->dynamic_size, 50);
}

}  // namespace
}  // namespace keldar
