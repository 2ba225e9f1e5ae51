// Tests of the direct video services on an in-memory surface.
#include "services/core/video.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/memory_surface_fixture.h"

namespace keldar {
namespace {

// Colour numbers may exceed the four bits that an attribute has room for; the cases fix what
// becomes of the excess.
struct AttrCase {
  int foreground;
  int background;
  int attribute;
};

class MakeAttrTest : public ::testing::TestWithParam<AttrCase> {};

TEST_P(MakeAttrTest, BuildsTheAttributeByte) {
  const AttrCase& c = GetParam();
  EXPECT_EQ(MakeAttr(c.foreground, c.background), c.attribute);
}

// The background's low four bits become the high half and the foreground's the low half, while a
// foreground's bit 16 sets 0x80. So 20 on 0 gives 0x80 + 4 = 0x84, and 15 on 57 gives 0x9F, as 57
// is 48 + 9. Higher bits fall away: 35 on 18 counts as 3 on 2, 0x23.
INSTANTIATE_TEST_SUITE_P(Examples, MakeAttrTest,
                         ::testing::Values(AttrCase{15, 57, 0x9F}, AttrCase{31, 9, 0x9F},
                                           AttrCase{8, 0, 0x08}, AttrCase{0, 46, 0xE0},
                                           AttrCase{20, 0, 0x84}, AttrCase{15, 44, 0xCF},
                                           AttrCase{0, 55, 0x70}, AttrCase{7, 0, 0x07},
                                           AttrCase{32 + 3, 16 + 2, 0x23}, AttrCase{16, 8, 0x80}));

// The corners stand in the order the call takes them: top, left, bottom, right. A cell count of -1
// means that they span no rectangle.
struct SizeCase {
  int top, left, bottom, right;
  int cells;
};

class ScreenBufferSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ScreenBufferSizeTest, CountsTheCells) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(ScreenBufferSize(c.top, c.left, c.bottom, c.right), c.cells);
}

// Both corners belong to the rectangle, so equal corners give one cell, and rows 2 to 4 by columns
// 5 to 14 give 3 * 10 = 30.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ScreenBufferSizeTest,
    ::testing::Values(SizeCase{1, 1, 25, 80, 2000}, SizeCase{3, 10, 3, 10, 1},
                      SizeCase{2, 5, 4, 14, 30}, SizeCase{5, 1, 4, 80, -1},  // bottom above top
                      SizeCase{1, 10, 25, 9, -1},                            // right left of left
                      SizeCase{-1, 1, 5, 1, -1},                             // -1 is 65535 unsigned
                      SizeCase{1, 1, -1, 1, 65535},   // so bottom -1 is far down
                      SizeCase{1, 1, 256, 256, 0}));  // 65536 cells wrap to 0

// The tests act through the video services and check the result on the surface beneath them.
class VideoTest : public MemorySurfaceTest {
 protected:
  Video& video = platform.video;

  // Fills the grid with a pattern of distinct characters and attributes.
  void FillPattern() {
    CellGrid& grid = surface.Grid();
    // Cells next to each other differ in both parts, so a write that lands one row or column off
    // is seen: (1,1) holds 'I' with 0x0E, (1,2) 'J' with 0x0F and (2,1) 'P' with 0x1B.
    for (int r = 1; r <= grid.Rows(); ++r) {
      for (int c = 1; c <= CellGrid::kColumns; ++c) {
        grid.At(r, c) = Cell{static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                             static_cast<std::uint8_t>((r * 13 + c) & 0xFF)};
      }
    }
  }
  // Returns a copy, row by row, which later writes leave alone; the cell at (r, c) has the index
  // (r - 1) * 80 + (c - 1).
  std::vector<Cell> Cells() const { return surface.Grid().Cells(); }
};

TEST_F(VideoTest, PrintAtWritesCharactersWithTheLowByteOfTheAttribute) {
  video.PrintAt("OAK \xC4\xB3", 3, 10, 0x14E, 0, 0);
  // The six characters fill columns 10 to 15; the text is read from column 9 to 16 so that a blank
  // on either side shows nothing spilled over.
  EXPECT_EQ(surface.Text(3, 9, 8), " OAK ─│ ");
  for (int c = 10; c <= 15; ++c) EXPECT_EQ(surface.AttrAt(3, c), 0x4E) << c;
  EXPECT_EQ(surface.AttrAt(3, 9), 0x07);
  EXPECT_EQ(surface.AttrAt(3, 16), 0x07);
}

// The video memory tells which rows were written with something new, so that a back end
// compares only those: a write of what a row already holds changes none, a text that runs
// on into the next row changes both, and each service notes the rows it changed.
TEST_F(VideoTest, OnlyRowsWrittenWithSomethingNewCountAsChanged) {
  VideoMemory& memory = surface.Memory();
  // Row 1 is bit 0, so row 4 is the value 8.
  const auto bit = [](int row) { return std::uint64_t{1} << (row - 1); };
  video.PrintAt("same", 4, 10, 0x1E, 0, 1);
  // Taking the rows also clears them, so the first write of "same" does not count in the next
  // check.
  memory.TakeChangedRows();
  video.PrintAt("same", 4, 10, 0x1E, 0, 1);
  // The 'a' is already the second letter of "same" at column 11, in the same attribute.
  video.PutCell(4, 11, Cell{'a', 0x1E});
  video.PaintAttr(4, 10, 4, 13, 0x1E, 0, 1);
  EXPECT_EQ(memory.TakeChangedRows(), 0u);
  video.PrintAt("new", 4, 10, 0x1E, 0, 1);
  EXPECT_EQ(memory.TakeChangedRows(), bit(4));
  video.PrintAt("0123456789", 7, 75, 0x1F, 0, 1);
  EXPECT_EQ(memory.TakeChangedRows(), bit(7) | bit(8));
  video.PutCell(9, 1, Cell{'x', 0x07});
  video.PaintAttr(11, 1, 12, 2, 0x4F, 0, 1);
  EXPECT_EQ(memory.TakeChangedRows(), bit(9) | bit(11) | bit(12));
  // Four cells for the two rows by two columns restored below, all unlike what the screen holds
  // there.
  std::vector<Cell> saved(4, Cell{'s', 0x20});
  video.ScreenRestore(saved, 0, 20, 1, 21, 2, 0, 1);
  EXPECT_EQ(memory.TakeChangedRows(), bit(20) | bit(21));
  // A write straight into the grid counts every row.
  surface.Grid().At(2, 2).ch = 'g';
  EXPECT_EQ(memory.TakeChangedRows(), VideoMemory::kAllRows);
}

TEST_F(VideoTest, PrintAtWithEmptyTextChangesNothing) {
  FillPattern();
  const std::vector<Cell> before = Cells();
  video.PrintAt("", 5, 5, 0x1F, 0, 0);
  EXPECT_EQ(Cells(), before);
}

TEST_F(VideoTest, PrintAtPastTheLastColumnGoesOnInTheNextRow) {
  video.PrintAt("0123456789", 7, 75, 0x1F, 0, 0);
  // Columns 75 to 80 take six of the ten digits, and the other four start row 8.
  EXPECT_EQ(surface.Text(7, 74, 7), " 012345");
  EXPECT_EQ(surface.Text(8, 1, 5), "6789 ");
  // Attrs gives a row as runs of equal attributes: 74 cells of 0x07, then 6 of 0x1F.
  EXPECT_EQ(surface.Attrs(7), "07x74 1Fx6");
  EXPECT_EQ(surface.Attrs(8), "1Fx4 07x76");
}

TEST_F(VideoTest, PrintAtPastTheLastRowIsClipped) {
  FillPattern();
  std::vector<Cell> want = Cells();
  video.PrintAt("ABCDEFGHIJ", 25, 78, 0x2F, 0, 0);
  // Only A, B and C fit, in columns 78 to 80 of the last row; index 24 * 80 + 77 is column 78 of
  // row 25.
  for (int k = 0; k < 3; ++k) want[24 * 80 + 77 + k] = Cell{std::uint8_t('A' + k), 0x2F};
  EXPECT_EQ(Cells(), want);

  const std::vector<Cell> before = Cells();
  // These two start after the last cell and before the first, and none of their characters reaches
  // the grid.
  video.PrintAt("XYZ", 26, 1, 0x2F, 0, 0);
  video.PrintAt("XYZ", 0, -5, 0x2F, 0, 0);
  EXPECT_EQ(Cells(), before);
}

// Unlike PrintAt, a cell past the last column does not go on in the next row.
TEST_F(VideoTest, PutCellWritesOneCellOnTheGridAndDropsOthers) {
  FillPattern();
  std::vector<Cell> want = Cells();
  video.PutCell(25, 80, Cell{'Z', 0x4E});
  video.PutCell(1, 1, Cell{'A', 0x70});
  want[24 * 80 + 79] = Cell{'Z', 0x4E};
  want[0] = Cell{'A', 0x70};
  EXPECT_EQ(Cells(), want);
  for (const auto& [row, col] : {std::pair{1, 81}, {26, 1}, {0, 5}, {5, 0}, {-1, -1}}) {
    video.PutCell(row, col, Cell{'Q', 0x1F});
  }
  // The whole grid is compared, so a cell carried over an edge would be found too: (1, 81) would
  // turn up at (2, 1), and (5, 0) at (4, 80).
  EXPECT_EQ(Cells(), want);
}

TEST_F(VideoTest, PaintAttrSetsAttributesAndKeepsCharacters) {
  FillPattern();
  const std::vector<Cell> before = Cells();
  video.PaintAttr(3, 5, 6, 20, 0x4E, 0, 0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const Cell& was = before[(r - 1) * 80 + (c - 1)];
      const Cell& now = surface.Grid().At(r, c);
      EXPECT_EQ(now.ch, was.ch) << r << "," << c;
      // Both corners are inside, so 4 rows of 16 cells change their attribute.
      const bool inside = r >= 3 && r <= 6 && c >= 5 && c <= 20;
      EXPECT_EQ(now.attr, inside ? 0x4E : was.attr) << r << "," << c;
    }
  }
}

TEST_F(VideoTest, PaintAttrReachingOffTheGridIsClipped) {
  video.PaintAttr(24, 79, 30, 90, 0x70, 0, 1);
  EXPECT_EQ(surface.Attrs(24), "07x78 70x2");
  // Row 25 still begins with 0x07: the columns past 80 in row 24 are dropped and do not run on
  // into the next row.
  EXPECT_EQ(surface.Attrs(25), "07x78 70x2");
  EXPECT_EQ(surface.Attrs(23), "07x80");
}

TEST_F(VideoTest, ScreenSaveAndRestoreGiveBackTheRectangle) {
  FillPattern();
  const std::vector<Cell> before = Cells();
  // Five rows of 21 columns, 105 cells.
  const int cells = ScreenBufferSize(4, 10, 8, 30);
  const int offset = 3;
  // The buffer has three cells before the saved rectangle and two after it, marked with '#' to
  // show whether the save keeps within its part.
  const std::vector<Cell> buffer = video.ScreenSave(
      std::vector<Cell>(offset + cells + 2, Cell{'#', 0x99}), offset, 4, 10, 8, 30, 0, 0);
  ASSERT_EQ(buffer.size(), std::size_t(offset + cells + 2));

  // The buffer holds the rectangle row by row, after the offset, without gaps.
  for (int k = 0; k < cells; ++k) {
    // For k = 22 this is row 5, column 11: one full row of 21 cells and one cell more.
    EXPECT_EQ(buffer[offset + k], surface.Grid().At(4 + k / 21, 10 + k % 21)) << k;
  }
  EXPECT_EQ(buffer[0], (Cell{'#', 0x99}));
  EXPECT_EQ(buffer[offset + cells], (Cell{'#', 0x99}));

  video.PaintAttr(1, 1, 25, 80, 0x1F, 0, 0);
  // 400 characters fill rows 5 to 9, so the damage reaches beyond the rectangle on its sides and
  // below it.
  video.PrintAt(std::string(400, 'x'), 5, 1, 0x2E, 0, 0);
  // Expected is the damaged screen with only the rectangle put back, so a restore that wrote
  // outside it would fail.
  std::vector<Cell> want = Cells();
  for (int r = 4; r <= 8; ++r) {
    for (int c = 10; c <= 30; ++c) want[(r - 1) * 80 + (c - 1)] = before[(r - 1) * 80 + (c - 1)];
  }
  video.ScreenRestore(buffer, offset, 4, 10, 8, 30, 0, 0);
  EXPECT_EQ(Cells(), want);
}

TEST_F(VideoTest, WholeScreenSaveAndRestore) {
  FillPattern();
  const std::vector<Cell> before = Cells();
  const std::vector<Cell> saved = video.ScreenSave(std::vector<Cell>(2000), 0, 1, 1, 25, 80, 0, 1);
  video.ClearScreen();
  // Without a real change in between, the comparison after the restore would prove nothing.
  ASSERT_NE(Cells(), before);
  video.ScreenRestore(saved, 0, 1, 1, 25, 80, 0, 1);
  EXPECT_EQ(Cells(), before);
}

TEST_F(VideoTest, SaveIntoAShortBufferStaysWithinIt) {
  FillPattern();
  // The rectangle has 160 cells, but after the offset of 2 only three places are left: they take
  // (1,1) to (1,3), and the buffer does not grow.
  const std::vector<Cell> buffer = video.ScreenSave(std::vector<Cell>(5), 2, 1, 1, 2, 80, 0, 0);
  ASSERT_EQ(buffer.size(), 5u);
  EXPECT_EQ(buffer[0], Cell{});  // cells before the offset keep what they held
  EXPECT_EQ(buffer[2], surface.Grid().At(1, 1));
  EXPECT_EQ(buffer[4], surface.Grid().At(1, 3));
  video.ScreenRestore(buffer, 2, 10, 1, 11, 80, 0, 0);  // must not read past the buffer
  // The last cell the buffer holds, index 4, is the third of the rectangle and so lands in column
  // 3.
  EXPECT_EQ(surface.Grid().At(10, 3), surface.Grid().At(1, 3));
}

TEST_F(VideoTest, SplitAttrWithBrightBackgrounds) {
  video.SetBlink(0);
  EXPECT_FALSE(surface.BlinkMode());
  // Without blinking the whole high half is the background, so 0x9F is 15 on 9.
  EXPECT_EQ(video.SplitAttr(0x9F), (AttrColours{15, 9}));
  EXPECT_EQ(video.SplitAttr(0x1E), (AttrColours{14, 1}));
}

TEST_F(VideoTest, SplitAttrWithBlinking) {
  video.SetBlink(5);
  EXPECT_TRUE(surface.BlinkMode());
  // With blinking the top bit goes to the foreground as 16: 0x9F splits into 15 + 16 = 31 on 1. An
  // attribute without that bit splits alike in both modes.
  EXPECT_EQ(video.SplitAttr(0x9F), (AttrColours{31, 1}));
  EXPECT_EQ(video.SplitAttr(0x1E), (AttrColours{14, 1}));
  // In blink mode the split undoes MakeAttr of a blinking foreground.
  EXPECT_EQ(video.SplitAttr(MakeAttr(20, 3)), (AttrColours{20, 3}));
  video.SetBlink(0);
  EXPECT_FALSE(surface.BlinkMode());
}

TEST_F(VideoTest, ClearScreenBlanksEveryCellAndHomesTheCursor) {
  FillPattern();
  // Moves the cursor away from the corner first, so that its return there can be seen.
  video.PlaceCursor(12, 40);
  video.ClearScreen();
  for (const Cell& cell : Cells()) ASSERT_EQ(cell, (Cell{32, 0x07}));
  EXPECT_EQ(surface.Cursor().row, 1);
  EXPECT_EQ(surface.Cursor().col, 1);
}

TEST_F(VideoTest, CursorPlacementVisibilityAndShape) {
  video.PlaceCursor(7, 33);
  video.ShowCursor(0);
  video.SetCursorShape(CursorShape::Block);
  EXPECT_EQ(surface.Cursor().row, 7);
  EXPECT_EQ(surface.Cursor().col, 33);
  EXPECT_FALSE(surface.Cursor().visible);
  EXPECT_EQ(surface.Cursor().shape, CursorShape::Block);
  // The service's own report must agree with the surface's state checked above.
  EXPECT_EQ(video.Cursor(), (CursorState{7, 33, false, CursorShape::Block}));
  // Any value but 0 shows the cursor, as -1 does here.
  video.ShowCursor(-1);
  EXPECT_TRUE(surface.Cursor().visible);
  EXPECT_TRUE(video.Cursor().visible);
}

TEST_F(VideoTest, WaitRetraceOfZeroReturnsAtOnceAndCountsLengthenTheWait) {
  const Nanos start = surface.Now();
  video.WaitRetrace(0);
  // The wait is measured on the surface's clock, which must not have moved at all.
  EXPECT_EQ(surface.Now(), start);
  video.WaitRetrace(10);
  const Nanos ten = surface.Now() - start;
  EXPECT_GT(ten, 0);
  video.WaitRetrace(20);
  // Twice the count takes exactly twice the time.
  EXPECT_EQ(surface.Now() - start - ten, 2 * ten);
}

class TallScreenTest : public ::testing::TestWithParam<int> {};

TEST_P(TallScreenTest, ScreenRowsAndClearScreenFollowTheSurface) {
  // Each test builds its own surface with the row count of its parameter; declared before the
  // Video that uses it, it is destroyed after it.
  MemorySurface surface(GetParam());
  Video video(surface);
  const int rows = video.ScreenRows();
  EXPECT_EQ(rows, GetParam());

  // Four letters from column 77 end in the very last cell, so the bottom row is shown to be usable
  // to its end.
  video.PrintAt("LAST", rows, 77, 0x1F, 0, 0);
  EXPECT_EQ(surface.Text(rows, 77, 4), "LAST");
  // The rows a terminal chose stay: there is no mode to switch to.
  video.SetScreenRows(rows == 25 ? 50 : 25);
  // The count asked for always differs from the surface's own, so a change would be noticed.
  EXPECT_EQ(video.ScreenRows(), GetParam());
  video.ClearScreen();
  for (const Cell& cell : surface.Grid().Cells()) ASSERT_EQ(cell, (Cell{32, 0x07}));
}

TEST_P(TallScreenTest, ReplaceAttrChangesOnlyTheFirst2000Cells) {
  MemorySurface surface(GetParam());
  Video video(surface);
  video.PaintAttr(1, 1, GetParam(), 80, 0x1E, 0, 0);
  // Half a row in another attribute, which the replacement must pass over.
  video.PaintAttr(2, 1, 2, 40, 0x4F, 0, 0);
  video.ReplaceAttr(0x1E, 0x70);
  EXPECT_EQ(surface.Attrs(1), "70x80");
  EXPECT_EQ(surface.Attrs(2), "4Fx40 70x40");
  EXPECT_EQ(surface.Attrs(25), "70x80");
  if (GetParam() > 25) {
    // The first 2000 cells are 25 rows of 80, so row 26 is the first to keep the old attribute.
    EXPECT_EQ(surface.Attrs(26), "1Ex80");
  }
}

// 25 rows are exactly the 2000 cells; 43 and 50 have rows beyond them.
INSTANTIATE_TEST_SUITE_P(Modes, TallScreenTest, ::testing::Values(25, 43, 50));

}  // namespace
}  // namespace keldar
