// Each code page 437 glyph in the locale's character set: UTF-8 as it is, the locale's own
// character, the line-drawing set of the terminal, or an ASCII stand-in; one cell each,
// never a control byte, never UTF-8 outside it.
#include "services/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/core/cp437.h"

namespace keldar {
namespace {

TerminalCaps Vt100() {
  TerminalCaps caps;
  caps.described = true;
  caps.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.smacs = "\x0e";
  caps.rmacs = "\x0f";
  caps.enacs = "\x1b(B\x1b)0";
  return caps;
}

TerminalCaps Xterm() {
  TerminalCaps caps;
  caps.described = true;
  caps.colours = 8;
  caps.mouse = true;
  caps.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.smacs = "\x1b(0";
  caps.rmacs = "\x1b(B";
  return caps;
}

// The Linux console has the full block too, and enacs of its own.
TerminalCaps Linux() {
  TerminalCaps caps = Vt100();
  caps.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.enacs = "\x1b)0";
  return caps;
}

// A terminal with a line-drawing map but no way to switch to it, and one not described.
TerminalCaps NoSwitch() {
  TerminalCaps caps = Xterm();
  caps.smacs.clear();
  return caps;
}

struct Glyph {
  unsigned char code;
  std::string bytes;
  bool alternate;
};

void ExpectGlyphs(const TerminalCharset& set, const std::vector<Glyph>& glyphs) {
  for (const Glyph& g : glyphs) {
    EXPECT_EQ(set.Bytes(g.code), g.bytes) << "code " << int(g.code);
    EXPECT_EQ(set.Alternate(g.code), g.alternate) << "code " << int(g.code);
  }
}

TEST(TerminalCharset, Utf8IsCodePage437AsUtf8WhateverItsNameIsSpelt) {
  for (const char* codeset : {"UTF-8", "utf-8", "UTF8", "utf8"}) {
    SCOPED_TRACE(codeset);
    const TerminalCharset set = TerminalCharset::For(codeset, Vt100());
    for (int code = 0; code < 256; ++code) {
      const unsigned char ch = static_cast<unsigned char>(code);
      EXPECT_EQ(set.Bytes(ch), Cp437ToUtf8(std::string(1, static_cast<char>(ch)))) << code;
      EXPECT_FALSE(set.Alternate(ch));
    }
    EXPECT_EQ(set.Reset(), "");
  }
}

TEST(TerminalCharset, Latin1HasItsOwnLettersAndDrawsLinesWithTheAlternateSet) {
  const TerminalCharset set = TerminalCharset::For("ISO-8859-1", Vt100());
  ExpectGlyphs(set, {
                        {225, "\xDF", false},                                     // ß
                        {130, "\xE9", false},                                     // é
                        {129, "\xFC", false},                                     // ü
                        {156, "\xA3", false},                                     // £
                        {248, "\xB0", false},                                     // °
                        {20, "\xB6", false},                                      // ¶
                        {255, "\xA0", false},                                     // no-break space
                        {'A', "A", false},    {0, " ", false}, {201, "l", true},  // ╔
                        {205, "q", true},                                         // ═
                        {186, "x", true},                                         // ║
                        {206, "n", true},                                         // ╬
                        {180, "u", true},                                         // ┤
                        {176, "a", true},                                         // ░
                        {178, "a", true},                                         // ▓
                        {219, "#", false},  // █: the VT100 has no block
                        {223, "-", false},  // ▀
                        {1, "o", false},    // ☺
                        {224, "a", false},  // α
                    });
  EXPECT_EQ(set.AlternateOn(), "\x0e");
  EXPECT_EQ(set.AlternateOff(), "\x0f");
  EXPECT_EQ(set.Reset(), "\x1b(B\x1b)0\x0f");
}

TEST(TerminalCharset, AsciiDrawsLinesWithTheAlternateSetAndStandsInForTheRest) {
  const TerminalCharset set = TerminalCharset::For("ANSI_X3.4-1968", Xterm());
  ExpectGlyphs(set, {
                        {201, "l", true},
                        {187, "k", true},
                        {200, "m", true},
                        {188, "j", true},
                        {196, "q", true},
                        {179, "x", true},
                        {197, "n", true},
                        {216, "n", true},   // ╪
                        {177, "a", true},   // ▒
                        {219, "#", false},  // xterm has no block either
                        {225, "B", false},  // ß, most often a beta
                        {130, "e", false},
                        {248, "o", false},
                        {255, " ", false},
                        {127, "^", false},
                        {'~', "~", false},
                    });
  EXPECT_EQ(set.Reset(), "\x1b(B");
  // The Linux console has the block.
  ExpectGlyphs(TerminalCharset::For("ANSI_X3.4-1968", Linux()), {{219, "0", true}});
}

TEST(TerminalCharset, WithoutAWayToTheAlternateSetLinesAreAscii) {
  for (const TerminalCaps& caps : {NoSwitch(), TerminalCaps{}}) {
    const TerminalCharset set = TerminalCharset::For("ISO-8859-1", caps);
    ExpectGlyphs(set, {
                          {201, "+", false},
                          {205, "=", false},
                          {186, "|", false},
                          {196, "-", false},
                          {179, "|", false},
                          {206, "+", false},
                          {176, ":", false},
                          {219, "#", false},
                          {225, "\xDF", false},
                      });
    EXPECT_EQ(set.Reset(), "");
  }
}

TEST(TerminalCharset, OnlyOneByteCharactersOfTheSetThatAreNoControls) {
  // KOI8-R has its own lines, but puts the single ones on bytes that terminals take for
  // controls; EUC-JP has lines and Greek in two bytes, which a terminal may show wide.
  ExpectGlyphs(TerminalCharset::For("KOI8-R", Vt100()), {
                                                            {205, "\xA0", false},  // ═
                                                            {196, "q", true},      // ─ at 80h
                                                        });
  ExpectGlyphs(TerminalCharset::For("EUC-JP", Vt100()), {
                                                            {196, "q", true},
                                                            {224, "a", false},
                                                            {225, "B", false},
                                                            {'A', "A", false},
                                                        });
}

// Whatever the set and the terminal: one byte a glyph, no control byte among them,
// nothing above 127 where the set is ASCII or unknown, and the alternate set only for
// box, block and line glyphs on a terminal that can switch to it.
TEST(TerminalCharset, EveryGlyphFillsOneCellInEverySet) {
  const char* codesets[] = {"ISO-8859-1", "ISO-8859-15", "ANSI_X3.4-1968", "KOI8-R",      "CP1251",
                            "EUC-JP",     "ISO-8859-7",  "GB18030",        "NO-SUCH-SET", ""};
  const TerminalCaps terminals[] = {Vt100(), Xterm(), Linux(), NoSwitch(), TerminalCaps{}};
  for (const char* codeset : codesets) {
    for (const TerminalCaps& caps : terminals) {
      SCOPED_TRACE(std::string(codeset) + " with smacs " + ::testing::PrintToString(caps.smacs));
      const TerminalCharset set = TerminalCharset::For(codeset, caps);
      const std::string name = codeset;
      const bool ascii = name == "ANSI_X3.4-1968" || name == "NO-SUCH-SET" || name.empty();
      bool any_alternate = false;
      for (int code = 0; code < 256; ++code) {
        const unsigned char ch = static_cast<unsigned char>(code);
        ASSERT_EQ(set.Bytes(ch).size(), 1u) << code;
        const unsigned char b = static_cast<unsigned char>(set.Bytes(ch)[0]);
        EXPECT_FALSE(b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) << code << ": " << int(b);
        if (ascii) {
          EXPECT_LT(b, 0x80) << code;
        }
        if (set.Alternate(ch)) {
          any_alternate = true;
          EXPECT_FALSE(caps.smacs.empty());
          EXPECT_TRUE(ch >= 0xB0 && ch <= 0xDF) << code;
        }
      }
      EXPECT_EQ(set.Reset(), any_alternate ? caps.enacs + caps.rmacs : "");
    }
  }
}

}  // namespace
}  // namespace keldar
