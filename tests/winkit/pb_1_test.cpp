// DrawWindow: frames, titles, shadows, the explosion and the resets of the caller's values.
#include "winkit/pb_1.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "services/core/video.h"
#include "support/memory_surface.h"

namespace keldar {
namespace {

// The window most tests draw: interior rows 5-6 and columns 10-14, a single frame in white
// on blue, no shadow, no title, drawn at once.
WindowSpec Window() {
  return {.top = 5,
          .left = 10,
          .bottom = 6,
          .right = 14,
          .frame_style = 1,
          .foreground = 15,
          .background = 1,
          .explode = 0,
          .shadow = 0,
          .title_colour = -1,
          .title = "",
          .page = 0,
          .no_retrace = 1};
}

// Fills the screen with a lattice of dots in 71h, so that every cell a window touches
// stands out.
void Lattice(MemorySurface& screen) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) screen.Grid().At(r, c) = Cell{'.', 0x71};
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class DrawWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Lattice(screen); }

  WindowSpec Draw(WindowSpec w) { return DrawWindow(video, std::move(w)); }

  MemorySurface screen;
  Video video{screen};
};

TEST_F(DrawWindowTest, DoubleFrameWithDarkShadowOnTheLeft) {
  WindowSpec w = Window();
  w.top = 2, w.left = 20, w.bottom = 2, w.right = 60;
  w.frame_style = 2, w.shadow = -2;
  const WindowSpec after = Draw(w);

  EXPECT_EQ(screen.Text(1, 19, 43), "╔" + Repeat("═", 41) + "╗");
  EXPECT_EQ(screen.Text(2, 19, 43), "║" + Repeat(" ", 41) + "║");
  EXPECT_EQ(screen.Text(3, 19, 43), "╚" + Repeat("═", 41) + "╝");
  EXPECT_EQ(screen.Attrs(1), "71x18 1Fx43 71x19");
  EXPECT_EQ(screen.Attrs(2), "71x16 08x2 1Fx43 71x19");
  EXPECT_EQ(screen.Attrs(3), "71x16 08x2 1Fx43 71x19");
  EXPECT_EQ(screen.Attrs(4), "71x16 08x43 71x21");
  // The shadow recolours only: the lattice beneath stays readable.
  EXPECT_EQ(screen.Text(4), Repeat(".", 80));
  EXPECT_EQ(screen.Text(2, 17, 2), "..");
  EXPECT_EQ(screen.Attrs(5), "71x80");

  EXPECT_EQ(after.shadow, 0);
  EXPECT_EQ(after.explode, 0);
  EXPECT_EQ(after.frame_style, 2);
  EXPECT_FALSE(screen.Cursor().visible);
}

// What comes back is the window as given but for the values a window resets.
TEST_F(DrawWindowTest, ComesBackAsGivenButForTheResets) {
  WindowSpec w = Window();
  w.frame_style = 9, w.explode = 2, w.shadow = -1, w.title = "Menu", w.title_colour = 14;
  w.page = 1, w.no_retrace = 0;
  WindowSpec want = w;
  want.frame_style = 0, want.explode = 0, want.shadow = 0, want.title = "";
  EXPECT_EQ(Draw(w), want);
}

struct StyleCase {
  int style;
  int style_after;
  const char* top;
  const char* middle;
  const char* bottom;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << "style " << c.style; }

class FrameStyleTest : public DrawWindowTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(FrameStyleTest, DrawsTheStyleCharacters) {
  const StyleCase& c = GetParam();
  WindowSpec w = Window();  // interior rows 5-6, columns 10-14
  w.frame_style = c.style;
  const WindowSpec after = Draw(w);
  EXPECT_EQ(screen.Text(4, 9, 7), c.top);
  EXPECT_EQ(screen.Text(5, 9, 7), c.middle);
  EXPECT_EQ(screen.Text(6, 9, 7), c.middle);
  EXPECT_EQ(screen.Text(7, 9, 7), c.bottom);
  EXPECT_EQ(screen.Text(8, 9, 7), ".......");
  for (int r = 4; r <= 7; ++r) EXPECT_EQ(screen.Attrs(r), "71x8 1Fx7 71x65") << r;
  EXPECT_EQ(after.frame_style, c.style_after);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameStyleTest,
    ::testing::Values(StyleCase{0, 0, "       ", "       ", "       "},
                      StyleCase{1, 1, "┌─────┐", "│     │", "└─────┘"},
                      StyleCase{2, 2, "╔═════╗", "║     ║", "╚═════╝"},
                      StyleCase{3, 3, "╓─────╖", "║     ║", "╙─────╜"},
                      StyleCase{4, 4, "╒═════╕", "│     │", "╘═════╛"},
                      // Out of range: no lines, and the caller's style reads 0.
                      StyleCase{7, 0, "       ", "       ", "       "},
                      StyleCase{-1, 0, "       ", "       ", "       "}));

struct ShadowCase {
  int shadow;
  const char* rows[5];  // attributes of rows 4 to 8
  const char* row8;     // text of row 8, columns 1-20
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << "shadow " << c.shadow; }

class ShadowTest : public DrawWindowTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, ShadowFollowsTheOutline) {
  const ShadowCase& c = GetParam();
  WindowSpec w = Window();  // frame rows 4-7, columns 9-15
  w.shadow = c.shadow;
  const WindowSpec after = Draw(w);
  for (int r = 4; r <= 8; ++r) EXPECT_EQ(screen.Attrs(r), c.rows[r - 4]) << "row " << r;
  EXPECT_EQ(screen.Text(8, 1, 20), c.row8);
  EXPECT_EQ(screen.Attrs(9), "71x80");
  EXPECT_EQ(after.shadow, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShadowTest,
    ::testing::Values(ShadowCase{0,
                                 {"71x8 1Fx7 71x65", "71x8 1Fx7 71x65", "71x8 1Fx7 71x65",
                                  "71x8 1Fx7 71x65", "71x80"},
                                 "...................."},
                      ShadowCase{-1,
                                 {"71x8 1Fx7 71x65", "71x6 00x2 1Fx7 71x65", "71x6 00x2 1Fx7 71x65",
                                  "71x6 00x2 1Fx7 71x65", "71x6 00x7 71x67"},
                                 "...................."},
                      ShadowCase{-2,
                                 {"71x8 1Fx7 71x65", "71x6 08x2 1Fx7 71x65", "71x6 08x2 1Fx7 71x65",
                                  "71x6 08x2 1Fx7 71x65", "71x6 08x7 71x67"},
                                 "...................."},
                      ShadowCase{-3,
                                 {"71x8 1Fx7 71x65", "71x8 1Fx7 08x2 71x63", "71x8 1Fx7 08x2 71x63",
                                  "71x8 1Fx7 08x2 71x63", "71x10 08x7 71x63"},
                                 "...................."},
                      ShadowCase{-40,
                                 {"71x8 1Fx7 71x65", "71x8 1Fx7 08x2 71x63", "71x8 1Fx7 08x2 71x63",
                                  "71x8 1Fx7 08x2 71x63", "71x10 08x7 71x63"},
                                 "...................."},
                      // Positive: shade characters in the shadow value as attribute.
                      ShadowCase{7,
                                 {"71x8 1Fx7 71x65", "71x6 07x2 1Fx7 71x65", "71x6 07x2 1Fx7 71x65",
                                  "71x6 07x2 1Fx7 71x65", "71x6 07x7 71x67"},
                                 "......░░░░░░░......."}));

TEST_F(DrawWindowTest, PositiveShadowWritesShadeBesideTheSides) {
  WindowSpec w = Window();
  w.shadow = 7;
  Draw(w);
  for (int r = 5; r <= 7; ++r) EXPECT_EQ(screen.Text(r, 7, 2), "░░") << r;
}

struct TitleCase {
  std::string title;
  int colour;
  int background;
  const char* top;    // row 4, columns 9-20
  const char* attrs;  // row 4
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << "title \"" << c.title << "\" colour " << c.colour;
}

class TitleTest : public DrawWindowTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TitleSetIntoTheTopEdge) {
  const TitleCase& c = GetParam();
  WindowSpec w = Window();  // interior columns 10-19: ten wide
  w.right = 19;
  w.background = c.background;
  w.title = c.title;
  w.title_colour = c.colour;
  const WindowSpec after = Draw(w);
  EXPECT_EQ(screen.Text(4, 9, 12), c.top);
  EXPECT_EQ(screen.Attrs(4), c.attrs);
  EXPECT_EQ(screen.Text(7, 9, 12), "└──────────┘");
  EXPECT_EQ(after.title, "");
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTest,
    ::testing::Values(
        // w - 3 characters fit; w - 2 do not, and the edge stays plain.
        TitleCase{"1234567", -1, 1, "┌[1234567]─┐", "71x8 1Fx12 71x60"},
        TitleCase{"12345678", -1, 1, "┌──────────┐", "71x8 1Fx12 71x60"},
        TitleCase{"", 14, 1, "┌──────────┐", "71x8 1Fx12 71x60"},
        // A colour number takes the window's background; the brackets keep the frame's.
        TitleCase{"Path", 14, 57, "┌[Path]────┐", "71x8 9Fx2 9Ex4 9Fx6 71x60"},
        TitleCase{"Path", 112, 57, "┌[Path]────┐", "71x8 9Fx2 70x4 9Fx6 71x60"},
        TitleCase{"Path", 0, 1, "┌[Path]────┐", "71x8 1Fx2 10x4 1Fx6 71x60"}));

TEST_F(DrawWindowTest, ExplodedWindowEndsAsTheDrawnOne) {
  WindowSpec drawn = Window();
  drawn.top = 6, drawn.left = 50, drawn.bottom = 18, drawn.right = 63;
  drawn.frame_style = 3, drawn.shadow = -2, drawn.title = "Pick";
  drawn.title_colour = 14;
  Draw(drawn);
  const std::string expected = screen.Dump(1, 25);

  for (int explode : {-1, 5}) {
    MemorySurface other;
    Lattice(other);
    Video other_video(other);
    WindowSpec w = drawn;
    w.explode = explode;
    const WindowSpec after = DrawWindow(other_video, w);
    EXPECT_EQ(other.Dump(1, 25), expected) << "explode " << explode;
    EXPECT_EQ(after.explode, 0);
    EXPECT_EQ(after.shadow, 0);
    EXPECT_EQ(after.title, "");
    // Six growth steps (rows 12 to 6 one at a time), each followed by its wait of
    // scan lines of 31,778 ns; a negative count never waits.
    EXPECT_EQ(other.Now(), explode > 0 ? 6 * 5 * 31'778 : 0) << "explode " << explode;
  }
}

TEST_F(DrawWindowTest, ExplosionGrowsColumnsInThreesFromTheCentre) {
  // Interior 20-60 starts at column 40 and needs 7 steps of three to reach column 20; its
  // one row is there from the start. Each step waits one scan line.
  WindowSpec w = Window();
  w.top = 10, w.left = 20, w.bottom = 10, w.right = 60;
  w.explode = 1;
  Draw(w);
  EXPECT_EQ(screen.Now(), 7 * 31'778);
  EXPECT_EQ(screen.Text(9, 19, 43), "┌" + Repeat("─", 41) + "┐");
  EXPECT_EQ(screen.Text(11, 19, 43), "└" + Repeat("─", 41) + "┘");
}

TEST_F(DrawWindowTest, WindowsOffTheScreenAreClippedAndInvertedOnesEnd) {
  WindowSpec off = Window();
  off.top = 24, off.left = 75, off.bottom = 40, off.right = 200;
  off.shadow = -3, off.explode = -1, off.title = "Wide";
  Draw(off);
  EXPECT_EQ(screen.Text(23, 74, 7), "┌[Wide]");
  EXPECT_EQ(screen.Text(24, 74, 7), "│      ");

  WindowSpec inverted = Window();
  inverted.top = 10, inverted.bottom = 5, inverted.left = 30, inverted.right = 20;
  inverted.explode = 2;
  inverted.shadow = 3;
  const WindowSpec after = Draw(inverted);
  EXPECT_EQ(after.explode, 0);
  EXPECT_EQ(after.shadow, 0);
}

}  // namespace
}  // namespace keldar
