// The terminal renderer: the exact bytes it sends for changes of cells, colours, blink
// mode and the cursor, the shortest way of each move, and that it sends nothing when
// nothing changed.
#include "services/terminal/terminal_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "services/core/cp437.h"

namespace keldar {
namespace {

class TerminalRendererTest : public ::testing::Test {
 protected:
  // Renders and returns the bytes of this render only.
  std::string Render() { return renderer.Render(grid, blink, cursor); }
  // A first render, so that later renders send differences only.
  void Settle() { Render(); }

  CellGrid grid{25};
  CursorState cursor;
  bool blink = false;
  TerminalRenderer renderer{25};
};

TEST_F(TerminalRendererTest, FirstRenderClearsAndSendsEveryCell) {
  std::string expected = "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m" + std::string(80, ' ');
  for (int r = 2; r <= 25; ++r)
    expected += "\x1b[" + std::to_string(r) + "H" + std::string(80, ' ');
  expected += "\x1b[4 q\x1b[H\x1b[?25h";
  EXPECT_EQ(Render(), expected);
}

TEST_F(TerminalRendererTest, NothingIsSentWhenNothingChanged) {
  Settle();
  EXPECT_EQ(Render(), "");
  grid.At(3, 3) = {'x', 0x1E};
  Render();
  EXPECT_EQ(Render(), "");
  // Writing the same cell again is no change either.
  grid.At(3, 3) = {'x', 0x1E};
  EXPECT_EQ(Render(), "");
}

// Unchanged cells are passed over several at a time: a change at any place of such a run,
// the first and last cells of the screen among them, is still found and sent alone.
TEST_F(TerminalRendererTest, AChangeAnywhereIsFoundAmongUnchangedCells) {
  Settle();
  const std::pair<int, int> places[] = {{1, 2}, {1, 3},   {1, 4},   {1, 5},   {1, 6},  {1, 80},
                                        {2, 1}, {13, 41}, {25, 77}, {25, 78}, {25, 80}};
  for (const auto& [row, col] : places) {
    grid.At(row, col).ch = 'Q';
    const std::string sent = Render();
    // The glyph, a move there and one back home: nothing of the rest of the screen.
    EXPECT_NE(sent.find('Q'), std::string::npos) << row << "," << col;
    EXPECT_LE(sent.size(), 13u) << row << "," << col;
    grid.At(row, col).ch = ' ';
    Render();
  }
}

// Only the rows the caller counts as changed are compared: a change in another row waits
// for a render that counts it.
TEST_F(TerminalRendererTest, OnlyTheRowsCountedAsChangedAreLookedAt) {
  Settle();
  grid.At(5, 10).ch = 'A';
  grid.At(9, 3).ch = 'B';
  const std::uint64_t row_5 = std::uint64_t{1} << 4;
  EXPECT_EQ(renderer.Render(grid, blink, cursor, row_5), "\x1b[5;10HA\x1b[H");
  EXPECT_EQ(renderer.Render(grid, blink, cursor, row_5), "");
  EXPECT_EQ(renderer.Render(grid, blink, cursor, std::uint64_t{1} << 8), "\x1b[9;3HB\x1b[H");
}

TEST_F(TerminalRendererTest, OneChangedCellCostsAMoveAndItsCharacter) {
  Settle();
  grid.At(5, 10).ch = 'A';
  // Same colours as the last cell sent: no SGR; the cursor goes back to where it was.
  EXPECT_EQ(Render(), "\x1b[5;10HA\x1b[H");
}

TEST_F(TerminalRendererTest, KeystrokeInAFieldIsSmall) {
  for (int c = 10; c < 30; ++c) grid.At(5, c) = {' ', 0x1E};
  cursor.row = 5;
  cursor.col = 10;
  Settle();
  // Typing puts a character under the cursor and moves it on: the terminal's own cursor
  // advance is used, and only the colour is set.
  grid.At(5, 10).ch = 'x';
  cursor.col = 11;
  const std::string first = Render();
  EXPECT_EQ(first, "\x1b[93;44mx");
  EXPECT_LT(first.size(), 32u);
  grid.At(5, 11).ch = 'y';
  cursor.col = 12;
  EXPECT_EQ(Render(), "y");
}

TEST_F(TerminalRendererTest, ColumnEightyIsNotReliedUponToWrap) {
  Settle();
  grid.At(2, 80).ch = 'A';
  grid.At(3, 1).ch = 'B';
  // After the last column only an absolute move is sure to land.
  EXPECT_EQ(Render(), "\n\x1b[79CA\x1b[3HB\x1b[H");
  grid.At(4, 80).ch = 'C';
  cursor.row = 4;
  cursor.col = 79;
  EXPECT_EQ(Render(), "\x1b[4;80HC\x1b[4;79H");
}

// One update: what is drawn before (sent after a first render of the empty grid), what
// changes, and the exact bytes of the update. Moves are the shortest of CUP, CUF/CUB/CUU/CUD, CR,
// BS and LF, or unchanged cells written again where that is shorter still.
struct MoveCase {
  const char* name;
  std::function<void(CellGrid&, CursorState&)> before;
  std::function<void(CellGrid&, CursorState&)> change;
  std::string bytes;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

void Put(CellGrid& grid, int row, int col, const std::string& text, std::uint8_t attr = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    grid.At(row, col + int(i)) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}
void Hide(CellGrid&, CursorState& cursor) { cursor.visible = false; }
void HiddenWith(CellGrid& grid, CursorState& cursor, int row, int col, const std::string& text,
                std::uint8_t attr = 0x07) {
  cursor.visible = false;
  Put(grid, row, col, text, attr);
}

const MoveCase kMoves[] = {
    {"BackspaceAfterTyping",
     [](CellGrid& g, CursorState& c) {
       Put(g, 5, 10, "123____", 0x1E);
       c = {5, 13, true, CursorShape::Underline};
     },
     [](CellGrid& g, CursorState& c) {
       g.At(5, 12).ch = '_';
       c.col = 12;
     },
     "\b_\b"},
    {"CursorOneLeftIsABackspace",
     [](CellGrid&, CursorState& c) {
       c = {9, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.col = 29; }, "\b"},
    {"CursorFarLeftIsCursorBack",
     [](CellGrid&, CursorState& c) {
       c = {9, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.col = 20; }, "\x1b[10D"},
    {"CursorToTheFirstColumnIsACarriageReturn",
     [](CellGrid&, CursorState& c) {
       c = {9, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.col = 1; }, "\r"},
    {"CursorNearTheLeftEdgeIsCarriageReturnAndForward",
     [](CellGrid&, CursorState& c) {
       c = {9, 70, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.col = 2; }, "\r\x1b[C"},
    {"CursorOneDownIsALineFeed",
     [](CellGrid&, CursorState& c) {
       c = {9, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.row = 10; }, "\n"},
    {"CursorFarDownIsCursorDown",
     [](CellGrid&, CursorState& c) {
       c = {2, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.row = 9; }, "\x1b[7B"},
    {"CursorUpIsCursorUp",
     [](CellGrid&, CursorState& c) {
       c = {9, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) { c.row = 8; }, "\x1b[A"},
    {"CursorToStartOfNextLine",
     [](CellGrid&, CursorState& c) {
       c = {9, 30, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) {
       c = {10, 1, true, CursorShape::Underline};
     },
     "\n\r"},
    {"CursorFarAwayIsAbsolute",
     [](CellGrid&, CursorState& c) {
       c = {20, 70, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) {
       c = {3, 12, true, CursorShape::Underline};
     },
     "\x1b[3;12H"},
    {"CursorHomeIsTheShortAbsolute",
     [](CellGrid&, CursorState& c) {
       c = {20, 70, true, CursorShape::Underline};
     },
     [](CellGrid&, CursorState& c) {
       c = {1, 1, true, CursorShape::Underline};
     },
     "\x1b[H"},
    {"ShortGapIsWrittenAgain", Hide,
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 1, "ab");
       Put(g, 7, 5, "c");
     },
     "\x1b[7Hab  c"},
    {"LongGapIsJumped", Hide,
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 1, "a");
       Put(g, 7, 20, "b");
     },
     "\x1b[7Ha\x1b[18Cb"},
    {"GapInOtherColoursIsJumped",
     [](CellGrid& g, CursorState& c) { HiddenWith(g, c, 7, 2, " ", 0x1E); },
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 1, "a");
       Put(g, 7, 3, "b");
     },
     "\r\x1b[37;40ma\x1b[Cb"},
    {"GapOfTheNextCellsColoursSavesItsColourChange",
     [](CellGrid& g, CursorState& c) { HiddenWith(g, c, 7, 2, "  ", 0x1E); },
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 1, "a");
       Put(g, 7, 4, "b", 0x1E);
     },
     "\r\x1b[37;40ma\x1b[93;44m  b"},
    {"GapOfWideGlyphsIsJumped",
     [](CellGrid& g, CursorState& c) { HiddenWith(g, c, 7, 2, "\xCD\xCD"); },
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 1, "a");
       Put(g, 7, 4, "b");
     },
     "\ra\x1b[2Cb"},
    {"NextRowSameStartIsLineFeedAndBackspaces", Hide,
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 10, "abc");
       Put(g, 8, 10, "def");
     },
     "\x1b[7;10Habc\n\b\b\bdef"},
    {"NextRowLongRunIsLineFeedAndCursorBack", Hide,
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 10, "abcdefgh");
       Put(g, 8, 10, "ijklmnop");
     },
     "\x1b[7;10Habcdefgh\n\x1b[8Dijklmnop"},
    {"NextRowFirstColumnIsCarriageReturnLineFeed", Hide,
     [](CellGrid& g, CursorState&) {
       Put(g, 7, 10, "ab");
       Put(g, 8, 1, "cd");
     },
     "\x1b[7;10Hab\n\rcd"},
    {"NextRowStraightBelowIsALineFeed", Hide,
     [](CellGrid& g, CursorState&) {
       Put(g, 8, 10, "ab");
       Put(g, 9, 12, "x");
     },
     "\x1b[8;10Hab\nx"},
};

// A terminal that reads the bytes, to check where they put the cells and the cursor.
class Screen {
 public:
  Screen() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Screen() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // The first cell, from the top left, whose character differs from the grid's.
  std::string FirstDifference(const CellGrid& grid) const {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
        const char32_t shown = cell.chars[0] == 0 ? U' ' : char32_t(cell.chars[0]);
        const char32_t want = grid.At(r, c).ch == 0 ? U' ' : Cp437ToUnicode(grid.At(r, c).ch);
        if (shown != want) return "row " + std::to_string(r) + " col " + std::to_string(c);
      }
    }
    return "";
  }
  std::pair<int, int> Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

class TerminalRendererMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TerminalRendererMoveTest, SendsTheShortestBytes) {
  const MoveCase& c = GetParam();
  CellGrid grid(25);
  CursorState cursor;
  TerminalRenderer renderer(25);
  Screen screen;
  std::string out = renderer.Render(grid, false, cursor);
  c.before(grid, cursor);
  out += renderer.Render(grid, false, cursor);
  screen.Feed(out);
  c.change(grid, cursor);
  out = renderer.Render(grid, false, cursor);
  EXPECT_EQ(out, c.bytes);
  // The bytes put every cell where the grid has it, and the cursor on its cell.
  screen.Feed(out);
  EXPECT_EQ(screen.FirstDifference(grid), "");
  if (cursor.visible) {
    EXPECT_EQ(screen.Cursor(), std::make_pair(cursor.row, cursor.col));
  }
  EXPECT_EQ(renderer.Render(grid, false, cursor), "");
}

INSTANTIATE_TEST_SUITE_P(Moves, TerminalRendererMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
  int attr;
  bool blink;
  const char* sgr;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.attr << " " << c.sgr; }

class TerminalRendererColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TerminalRendererColourTest, AttributeBecomesAnsiColours) {
  const ColourCase& c = GetParam();
  CellGrid grid(25);
  for (long i = 0; i < grid.CellCount(); ++i) grid.AtIndex(i)->attr = std::uint8_t(c.attr);
  TerminalRenderer renderer(25);
  CursorState cursor;
  const std::string out = renderer.Render(grid, c.blink, cursor);
  const std::string sgr = std::string("\x1b[") + c.sgr + "m";
  const std::size_t at = out.find(sgr);
  ASSERT_NE(at, std::string::npos) << "attr " << c.attr;
  // Every cell has the same colours: they are set once.
  EXPECT_EQ(out.find("m", at + sgr.size()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    PcToAnsi, TerminalRendererColourTest,
    ::testing::Values(ColourCase{0x07, false, "0;37;40"}, ColourCase{0x1E, false, "0;93;44"},
                      ColourCase{0x08, false, "0;90;40"}, ColourCase{0x70, false, "0;30;47"},
                      ColourCase{0x4F, false, "0;97;41"}, ColourCase{0x2A, false, "0;92;42"},
                      ColourCase{0x3C, false, "0;91;46"}, ColourCase{0x5D, false, "0;95;45"},
                      ColourCase{0x61, false, "0;34;43"}, ColourCase{0x0B, false, "0;96;40"},
                      ColourCase{0x09, false, "0;94;40"}, ColourCase{0x06, false, "0;33;40"},
                      // Bit 7: a bright background, or blinking on the dark one.
                      ColourCase{0x9F, false, "0;97;104"}, ColourCase{0xE0, false, "0;30;103"},
                      ColourCase{0xC7, false, "0;37;101"}, ColourCase{0xF0, false, "0;30;107"},
                      ColourCase{0x9F, true, "0;97;44;5"}, ColourCase{0xE0, true, "0;30;43;5"},
                      ColourCase{0x1E, true, "0;93;44"}),
    [](const ::testing::TestParamInfo<ColourCase>& info) {
      char name[32];
      std::snprintf(name, sizeof name, "Attr%02X%s", info.param.attr,
                    info.param.blink ? "Blinking" : "Bright");
      return std::string(name);
    });

TEST_F(TerminalRendererTest, CharactersAreCodePage437AsUtf8) {
  const unsigned char codes[] = {201, 205, 187, 186, 200, 188, 206, 225, 176, 1, 127, 0, 'A'};
  for (std::size_t i = 0; i < sizeof codes; ++i) grid.At(4, int(i) + 1).ch = codes[i];
  const std::string expected =
      "\u2554\u2550\u2557\u2551\u255A\u255D\u256C\u00DF\u2591\u263A\u2302 A";
  EXPECT_NE(Render().find(expected), std::string::npos);
}

TEST_F(TerminalRendererTest, BlinkModeChangeResendsTheCellsWithBitSeven) {
  grid.At(1, 1) = {'*', 0x9F};
  Settle();
  blink = true;
  EXPECT_EQ(Render(), "\x1b[97;44;5m*\b");
  blink = false;
  EXPECT_EQ(Render(), "\x1b[104;25m*\b");
}

TEST_F(TerminalRendererTest, CursorChangesAreSentOnlyWhenTheyHappen) {
  Settle();
  cursor.visible = false;
  EXPECT_EQ(Render(), "\x1b[?25l");
  EXPECT_EQ(Render(), "");
  // A hidden cursor is not moved.
  cursor.row = 10;
  cursor.col = 20;
  EXPECT_EQ(Render(), "");
  cursor.visible = true;
  EXPECT_EQ(Render(), "\x1b[10;20H\x1b[?25h");
  cursor.shape = CursorShape::Block;
  EXPECT_EQ(Render(), "\x1b[2 q");
  cursor.shape = CursorShape::Underline;
  EXPECT_EQ(Render(), "\x1b[4 q");
  cursor.col = 21;
  EXPECT_EQ(Render(), " ");  // the cell written again is the shortest step right
  // Off the grid the cursor cannot be seen.
  cursor.row = 26;
  EXPECT_EQ(Render(), "\x1b[?25l");
  cursor.row = 0;
  EXPECT_EQ(Render(), "");
}

TEST_F(TerminalRendererTest, ForceRepaintSendsEverythingAgain) {
  grid.At(1, 1) = {'Q', 0x1E};
  const std::string first = Render();
  ASSERT_EQ(Render(), "");
  renderer.ForceRepaint();
  EXPECT_EQ(Render(), first);
}

TEST_F(TerminalRendererTest, NoticeReplacesTheGridUntilTheNextRender) {
  Settle();
  const TerminalRenderer::Notice one = renderer.RenderNotice({"too small"}, 11, 41);
  EXPECT_EQ(one.bytes, "\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[6;17Htoo small");
  EXPECT_EQ(one.last_row, 6);
  // Each line centred, the lines together in the middle.
  const TerminalRenderer::Notice three = renderer.RenderNotice({"needs", "has", "q"}, 10, 41);
  EXPECT_EQ(three.bytes, "\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[4;19Hneeds\n\b\b\b\bhas\n\b\bq");
  EXPECT_EQ(three.last_row, 6);
  // The notice is cut to the terminal's width, and its lines to the terminal's rows.
  const TerminalRenderer::Notice cut = renderer.RenderNotice({"too small", "and more"}, 1, 3);
  EXPECT_EQ(cut.bytes.substr(cut.bytes.size() - 3), "too");
  EXPECT_EQ(cut.bytes.find("and"), std::string::npos);
  EXPECT_EQ(cut.last_row, 1);
  // The grid comes back whole, on a cleared screen, with the cursor shown again.
  const std::string back = Render();
  EXPECT_EQ(back.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(back, TerminalRenderer(25).Render(grid, blink, cursor));
}

}  // namespace
}  // namespace keldar
