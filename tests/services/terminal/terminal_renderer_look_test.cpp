// The renderer on terminals without colours or without UTF-8: the exact bytes of the
// monochrome attributes and of the switches to and from the line-drawing set, and the
// screen a terminal makes of them.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <string>

#include "services/core/cp437.h"
#include "services/terminal/terminal_renderer.h"
#include "support/terminal_checks.h"

namespace keldar {
namespace {

TerminalCaps Xterm() {
  TerminalCaps caps;
  caps.described = true;
  caps.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.smacs = "\x1b(0";
  caps.rmacs = "\x1b(B";
  return caps;
}

TerminalCaps Vt100() {
  TerminalCaps caps = Xterm();
  caps.smacs = "\x0e";
  caps.rmacs = "\x0f";
  caps.enacs = "\x1b(B\x1b)0";
  return caps;
}

void Put(CellGrid& grid, int row, int col, const std::string& text, std::uint8_t attr = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    grid.At(row, col + int(i)) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

// A terminal that reads the bytes: the character, and the monochrome attributes, of a cell.
class Screen {
 public:
  Screen() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Screen() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // As a Latin-1 terminal reads them: each byte the character of its code.
  void FeedLatin1(const std::string& bytes) {
    std::string utf8;
    for (unsigned char b : bytes) utf8 += Utf8Of(b);
    Feed(utf8);
  }
  VTermScreenCell At(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  std::u32string Text(int row, int col, int count) const {
    std::u32string text;
    for (int c = col; c < col + count; ++c) {
      const uint32_t ch = At(row, c).chars[0];
      text += ch == 0 ? U' ' : char32_t(ch);
    }
    return text;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

struct MonoCase {
  int attr;
  bool blink;
  const char* sgr;  // as the first render sends it
  bool bold, underline, reverse;
};
void PrintTo(const MonoCase& c, std::ostream* os) { *os << c.attr << " " << c.sgr; }

class MonochromeTest : public ::testing::TestWithParam<MonoCase> {};

TEST_P(MonochromeTest, AttributeShowsAsOnAMonochromeAdapter) {
  const MonoCase& c = GetParam();
  CellGrid grid(25);
  for (long i = 0; i < grid.CellCount(); ++i) grid.AtIndex(i)->attr = std::uint8_t(c.attr);
  TerminalRenderer renderer(25, TerminalCharset::Utf8(), Palette::Monochrome);
  const std::string out = renderer.Render(grid, c.blink, CursorState{});
  const std::string sgr = std::string("\x1b[") + c.sgr + "m";
  const std::size_t at = out.find(sgr, 1);
  ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(out.substr(0, 40));
  // The same for every cell: set once.
  EXPECT_EQ(out.find("m", at + sgr.size()), std::string::npos);
  Screen screen;
  screen.Feed(out);
  const VTermScreenCell cell = screen.At(12, 40);
  EXPECT_EQ(cell.attrs.bold != 0, c.bold);
  EXPECT_EQ(cell.attrs.underline != 0, c.underline);
  EXPECT_EQ(cell.attrs.reverse != 0, c.reverse);
  EXPECT_EQ(cell.attrs.blink != 0, c.blink && (c.attr & 0x80) != 0);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, MonochromeTest,
    ::testing::Values(
        MonoCase{0x07, false, "0", false, false, false},   // light grey on black
        MonoCase{0x70, false, "0;7", false, false, true},  // the picker's highlight
        MonoCase{0x78, false, "0;1;7", true, false, true},
        MonoCase{0x01, false, "0;4", false, true, false},  // blue on black
        MonoCase{0x09, false, "0;1;4", true, true, false},
        MonoCase{0x0F, false, "0;1", true, false, false},
        MonoCase{0x1E, false, "0;1", true, false, false},  // yellow on blue: bright only
        MonoCase{0x71, false, "0", false, false, false},   // blue on grey is no underline
        MonoCase{0x17, false, "0", false, false, false},   // grey on blue is no reverse
        MonoCase{0xE0, false, "0", false, false, false},   // black on yellow
        MonoCase{0xF0, false, "0;7", false, false, true},  // on bright white
        MonoCase{0xF0, true, "0;5;7", false, false, true},
        MonoCase{0x81, true, "0;4;5", false, true, false},
        MonoCase{0x9F, true, "0;1;5", true, false, false}),
    [](const ::testing::TestParamInfo<MonoCase>& info) {
      char name[32];
      std::snprintf(name, sizeof name, "Attr%02X%s", info.param.attr,
                    info.param.blink ? "Blinking" : "Bright");
      return std::string(name);
    });

class LookTest : public ::testing::Test {
 protected:
  std::string Render(TerminalRenderer& renderer) { return renderer.Render(grid, false, cursor); }
  void SetUp() override { cursor.visible = false; }

  CellGrid grid{25};
  CursorState cursor;
};

TEST_F(LookTest, MonochromeChangesOnlyWhatChangedAndStartsAgainToTurnOff) {
  TerminalRenderer renderer(25, TerminalCharset::Utf8(), Palette::Monochrome);
  Render(renderer);
  Put(grid, 5, 10, "a", 0x07);
  Put(grid, 5, 11, "b", 0x70);
  Put(grid, 5, 12, "c", 0x78);
  Put(grid, 5, 13, "d", 0x70);
  Put(grid, 5, 14, "e", 0x07);
  Put(grid, 5, 15, "f", 0x1F);  // a colour change that shows the same
  EXPECT_EQ(Render(renderer), "\x1b[5;10Ha\x1b[7mb\x1b[1mc\x1b[0;7md\x1b[0me\x1b[1mf");
  // No colour is ever sent, whatever the attributes.
  for (int a = 0; a < 256; ++a) grid.AtIndex(a)->attr = std::uint8_t(a);
  std::string all = Render(renderer);
  renderer.ForceRepaint();
  all += renderer.Render(grid, true, cursor);
  for (int p : testing::SgrParameters(all))
    EXPECT_TRUE(p == 0 || p == 1 || p == 4 || p == 5 || p == 7) << p;
}

// A cell is looked at again only when its glyph or attribute changed or the blink mode did,
// and sent only when it then looks different: on a monochrome adapter many attributes look
// alike, and without bit 7 one looks the same in both blink modes.
TEST_F(LookTest, AnAttributeThatLooksTheSameIsNotSentAgain) {
  TerminalRenderer renderer(25, TerminalCharset::For("ANSI_X3.4-1968", Xterm()),
                            Palette::Monochrome);
  Screen screen;
  const auto render = [&](bool blink) {
    const std::string out = renderer.Render(grid, blink, cursor);
    screen.Feed(out);
    return out;
  };
  Put(grid, 5, 10, "a\xC4\xC4z", 0x07);
  render(false);
  // Green on black and grey on blue show as grey on black does.
  Put(grid, 5, 10, "a\xC4", 0x02);
  Put(grid, 5, 12, "\xC4z", 0x17);
  EXPECT_EQ(render(false), "");
  EXPECT_EQ(render(true), "");
  EXPECT_EQ(render(false), "");
  // Bit 7 blinks in the blink mode only.
  grid.At(5, 11).attr = 0x82;
  EXPECT_EQ(render(false), "");
  EXPECT_EQ(render(true), "\x1b[5;11H\x1b[5m\x1b(0q");
  EXPECT_EQ(render(false), "\b\x1b[0mq");
  grid.At(5, 12).attr = 0x87;
  grid.At(5, 13).attr = 0x07;
  // The next cell blinks too; the one after it only changed to another look-alike.
  EXPECT_EQ(render(true), "\b\x1b[5mqq");
  // What the terminal shows after all these is what one full render shows.
  Screen full;
  renderer.ForceRepaint();
  full.Feed(renderer.Render(grid, true, cursor));
  EXPECT_EQ(screen.Text(5, 9, 6), full.Text(5, 9, 6));
  for (int c = 9; c <= 14; ++c) {
    EXPECT_EQ(screen.At(5, c).attrs.blink, full.At(5, c).attrs.blink) << c;
    EXPECT_EQ(screen.At(5, c).attrs.reverse, full.At(5, c).attrs.reverse) << c;
  }
  EXPECT_EQ(full.At(5, 12).attrs.blink, 1u);
}

TEST_F(LookTest, LineGlyphsSwitchToTheAlternateSetAndBack) {
  TerminalRenderer renderer(25, TerminalCharset::For("ANSI_X3.4-1968", Xterm()), Palette::Colours);
  // The first render makes the terminal's character set known.
  EXPECT_EQ(Render(renderer).rfind("\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b[?25l", 0), 0u);
  Put(grid, 5, 10, "\xC9\xCD\xCD\xBB");  // ╔══╗
  EXPECT_EQ(Render(renderer), "\x1b[5;10H\x1b(0lqqk");
  // The set stays on until a cell needs the other.
  Put(grid, 6, 10,
      "\xBA"
      "A"
      "\xBA");
  EXPECT_EQ(Render(renderer), "\n\b\b\b\bx\x1b(BA\x1b(0x");
  // A gap of line glyphs costs its switches when written again: jumped here...
  Put(grid, 6, 9, "z");
  Put(grid, 6, 13, "y");
  EXPECT_EQ(Render(renderer), "\b\b\b\b\x1b(Bz\x1b[3Cy");
  // ...but written again where the set is on already.
  Put(grid, 5, 10, "\xCC");
  Put(grid, 5, 12, "\xCE");
  EXPECT_EQ(Render(renderer), "\x1b[5;10H\x1b(0tqn");
  Screen screen;
  renderer.ForceRepaint();
  screen.Feed(Render(renderer));
  EXPECT_EQ(screen.Text(5, 9, 6), U" ├─┼┐ ");
  EXPECT_EQ(screen.Text(6, 9, 6), U"z│A│y ");
}

TEST_F(LookTest, TheVt100SetIsMadeReadyAtEveryRepaintAndLeftForTheNotice) {
  TerminalRenderer renderer(25, TerminalCharset::For("ISO-8859-1", Vt100()), Palette::Monochrome);
  Put(grid, 1, 1, "\xC9\xE1");  // ╔ß
  EXPECT_EQ(
      Render(renderer), "\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b)0\x0f\x1b[?25l\x1b[0m\x0el\x0f\xDF" +
                            std::string(78, ' ') +
                            [] {
                              std::string rest;
                              for (int r = 2; r <= 25; ++r)
                                rest += "\x1b[" + std::to_string(r) + "H" + std::string(80, ' ');
                              return rest;
                            }() +
                            "\x1b[4 q");
  Put(grid, 2, 2, "\xCD");
  EXPECT_EQ(Render(renderer), "\x1b[2;2H\x0eq");
  // A notice is text: the normal set comes back first.
  EXPECT_EQ(renderer.RenderNotice({"small"}, 10, 40).bytes,
            "\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b(B\x1b)0\x0f\x1b[5;18Hsmall");
  Screen screen;
  renderer.ForceRepaint();
  screen.FeedLatin1(Render(renderer));
  EXPECT_EQ(screen.Text(1, 1, 3), U"┌\u00DF ");
  EXPECT_EQ(screen.Text(2, 1, 3), U" ─ ");
}

}  // namespace
}  // namespace keldar
