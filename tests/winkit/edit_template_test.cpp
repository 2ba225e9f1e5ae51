// EditTemplateField: literal cells between the input cells, the cursor skipping them, and
// the filling and hand-over of the input cells at the end.
#include <gtest/gtest.h>

#include <string>

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "services/core/video.h"
#include "services/platform.h"
#include "winkit/edit_field.h"
#include "winkit/watched_surface.h"

namespace keldar {
namespace {

// The tests read the field back at this row and column, so it is drawn where the cursor stands
// when an edit starts.
constexpr int kRow = 8, kCol = 30;
constexpr int kLiteralAttr = 0x70, kAttr = 0x9F;

class EditTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.video.PlaceCursor(kRow, kCol);
    editor.SetEditOptions("_", 0, 1, 1, 1);
  }

  // An edit of the fixture's text, used length and output.
  TemplateEditResult Edit(const std::string& pattern, int allowed = 2, int must_fill = 0) {
    return editor.EditTemplateField(text, used, pattern, output, allowed, must_fill, kLiteralAttr,
                                    kAttr);
  }

  // One entry for each wait for input, counted from the field's first cell, so 0 is the template's
  // first cell.
  std::vector<int> CursorColumnsSeen() const {
    std::vector<int> cols;
    for (const auto& s : screen.seen) cols.push_back(s.cursor.col - kCol);
    return cols;
  }

  // The order of these three matters: members are built in the order declared, and the platform
  // takes the screen and the editor the platform.
  WatchedSurface screen;
  Platform platform{screen};
  LineEditor editor{platform};
  // Five blanks match the width of "##/##", and the four of the output match its input cells.
  std::string text = "     ";
  std::string output = "    ";
  int used = 0;
};

TEST_F(EditTemplateTest, EmptyHashCellsReadZeroAndInputGoesToOutput) {
  screen.Key('1').Key(13);
  const TemplateEditResult r = Edit("##/##");
  EXPECT_EQ(r.text, "10/00");
  EXPECT_EQ(r.output, "1000");
  EXPECT_EQ(r.used_length, 5);
  EXPECT_EQ(r.exit_key, 13);
  EXPECT_EQ(screen.Text(kRow, kCol, 5), "10/00");
  // 29 cells lie left of column 30, then come two input cells, the slash, two input cells and the
  // 46 cells left of the 80.
  EXPECT_EQ(screen.Attrs(kRow), "07x29 9Fx2 70x1 9Fx2 07x46");
}

TEST_F(EditTemplateTest, FillShowsInInputCellsOnly) {
  screen.watch_row = kRow;
  screen.Key('7').Key(13);
  Edit("##/##");
  ASSERT_EQ(screen.seen.size(), 2u);
  // Each entry is noted before its key is read: the first shows the untouched field, the second
  // the field after the 7.
  EXPECT_EQ(screen.seen[0].row_text.substr(kCol - 1, 5), "__/__");
  EXPECT_EQ(screen.seen[1].row_text.substr(kCol - 1, 5), "7_/__");
  EXPECT_EQ(screen.seen[1].row_attrs, "07x29 9Fx2 70x1 9Fx2 07x46");
}

TEST_F(EditTemplateTest, CursorSkipsTheLiteral) {
  screen.Type("12").ExtKey(kScanLeft).ExtKey(kScanEnd).Key(13);
  const TemplateEditResult r = Edit("##/##");
  // Typing 2 in column 1 moves the cursor to 3, past the slash in 2; Left goes back to 1, and End
  // returns to 3, after the last digit.
  EXPECT_EQ(CursorColumnsSeen(), (std::vector<int>{0, 1, 3, 1, 3}));
  EXPECT_EQ(r.text, "12/00");
  EXPECT_EQ(r.output, "1200");
}

TEST_F(EditTemplateTest, InsertMovesInputAcrossTheLiteral) {
  screen.Type("123").ExtKey(kScanHome).ExtKey(kScanIns).Key('9').Key(13);
  const TemplateEditResult r = Edit("##/##");
  // The 9 pushes the 2 from column 1 over the slash to column 3, and the 3 on to column 4.
  EXPECT_EQ(r.text, "91/23");
  EXPECT_EQ(r.output, "9123");
}

TEST_F(EditTemplateTest, BlankCellsAreClearedAndTheShorterStringSetsTheWidth) {
  text = "abcdefg";
  output = "xx";
  screen.Type("ab").Key(27);
  const TemplateEditResult r = Edit("  -  ", 1);
  // The edit covers five of the seven characters, so "fg" stays; the output keeps its two
  // characters although the template has four input cells.
  EXPECT_EQ(r.text, "ab-  fg");
  EXPECT_EQ(r.output, "ab");
  EXPECT_EQ(r.used_length, 5);
  EXPECT_EQ(r.exit_key, 27);
}

TEST_F(EditTemplateTest, UsedLengthCountsTheLiterals) {
  text = "12/3 ";
  // The four are 1, 2, the slash and 3; the blank fifth cell reads 0 at the end.
  used = 4;
  screen.Key(13);
  const TemplateEditResult r = Edit("##/##");
  EXPECT_EQ(r.text, "12/30");
  EXPECT_EQ(r.output, "1230");
}

// The start position counts the template's cells from 1; on a literal, the edit starts at
// the input cell after it.
TEST_F(EditTemplateTest, StartPositionCountsTheTemplatesCellsFromOne) {
  const struct {
    int start;
    std::string text;
  } cases[] = {{1, "92/34"}, {3, "12/94"}, {4, "12/94"}, {5, "12/39"}};
  // Every case starts from this text, as an edit hands back its result and leaves the fixture's
  // string alone.
  text = "12/34";
  used = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    platform.video.PlaceCursor(kRow, kCol);
    editor.SetEditStart(c.start, 0);
    screen.Key('9').Key(13);
    EXPECT_EQ(Edit("##/##").text, c.text);
  }
}

TEST_F(EditTemplateTest, MustFillWaitsForEveryInputCell) {
  text = "   ";
  screen.Key(13).Type("12").Key(13);
  const TemplateEditResult r = Edit("#-#", 2, 1);
  EXPECT_EQ(r.text, "1-2");
  // Only the first Enter is refused, with a bell; the one after both cells are filled ends the
  // edit.
  EXPECT_EQ(screen.Bells(), 1);
  EXPECT_EQ(r.exit_key, 13);
}

TEST_F(EditTemplateTest, EmptyTemplateReturnsAtOnce) {
  used = 2;
  const TemplateEditResult r = Edit("");
  EXPECT_EQ(r.exit_key, 0);
  EXPECT_EQ(r.text, "     ");
  EXPECT_EQ(r.used_length, 2);
  EXPECT_EQ(r.output, "    ");
  EXPECT_TRUE(screen.seen.empty());
}

}  // namespace
}  // namespace keldar
