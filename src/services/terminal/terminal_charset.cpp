#include "services/terminal/terminal_charset.h"

#include <cstddef>
#include <optional>

#include "services/core/cp437.h"
#include "services/core/shown_text.h"
#include "services/terminal/typed_text.h"

namespace keldar {
namespace {

// The box, block and line glyphs by the VT100 name of the line-drawing character that
// shows them: double and mixed lines as the single line of the same shape, every shade
// as the checkerboard.
struct LineGlyph {
  unsigned char code;
  char name;
};
constexpr LineGlyph kLineGlyphs[] = {
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},  // top left corners
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},  // top right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},  // bottom left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},  // bottom right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},  // tees pointing right
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},  // pointing left
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},  // pointing down
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},  // pointing up
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'},  // crossings
    {0xC4, 'q'}, {0xCD, 'q'},                            // horizontal lines
    {0xB3, 'x'}, {0xBA, 'x'},                            // vertical lines
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},               // shades
    {0xDB, '0'},                                         // the full block
};

// One ASCII character for each glyph that has no other way out, chosen to keep the
// layout and something of the look: corners and crossings "+", lines "-", "=" and "|",
// letters without their accents. Code 225 is a beta as often as a sharp s.
constexpr char kLowStandIns[] = " oo****o#o#oodd*><|!PS-|^v><L-^v";
constexpr char kHighStandIns[] =
    "Cueaaaac"
    "eeeiiiAA"
    "EaAooouu"
    "yOUcLYPf"
    "aiounNao"
    "?--%%!<>"
    ":##|++++"
    "++|+++++"
    "++++-+++"
    "+++++=++"
    "++++++++"
    "+++#_||-"
    "aBGpEout"
    "FOOd8fen"
    "=+><||/~"
    "o..vn2# ";
static_assert(sizeof kLowStandIns == 32 + 1 && sizeof kHighStandIns == 128 + 1);

char StandIn(unsigned char ch) {
  if (ch < 32) return kLowStandIns[ch];
  if (ch == 127) return '^';
  if (ch < 128) return static_cast<char>(ch);
  return kHighStandIns[ch - 128];
}

char LineName(unsigned char ch) {
  for (const LineGlyph& g : kLineGlyphs) {
    if (g.code == ch) return g.name;
  }
  return 0;
}

// The one byte that the locale's set has for the Unicode character, or -1: none, or one
// that takes more bytes (in a set of several bytes a character may fill two cells).
int LocaleByte(const CharsetConverter& converter, char32_t u) {
  const std::optional<std::string> bytes = converter.Bytes(u);
  return bytes && bytes->size() == 1 ? static_cast<unsigned char>((*bytes)[0]) : -1;
}

}  // namespace

TerminalCharset TerminalCharset::Utf8() {
  TerminalCharset set;
  for (int ch = 0; ch < 256; ++ch) {
    // Every code page 437 character lies in the first plane: three bytes at most.
    const char32_t u = Cp437ToUnicode(static_cast<unsigned char>(ch));
    Glyph& glyph = set.glyphs_[ch];
    if (u < 0x80) {
      glyph.bytes = {static_cast<char>(u)};
      glyph.size = 1;
    } else if (u < 0x800) {
      glyph.bytes = {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
      glyph.size = 2;
    } else {
      glyph.bytes = {static_cast<char>(0xE0 | (u >> 12)),
                     static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (u & 0x3F))};
      glyph.size = 3;
    }
  }
  return set;
}

TerminalCharset TerminalCharset::For(const std::string& codeset, const TerminalCaps& caps) {
  if (IsUtf8Codeset(codeset)) return Utf8();
  // What the terminal takes for each VT100 line-drawing name; 0 where it has nothing.
  std::array<char, 128> drawn{};
  if (!caps.smacs.empty() && !caps.rmacs.empty()) {
    for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
      const unsigned char name = static_cast<unsigned char>(caps.acsc[i]);
      if (name < drawn.size()) drawn[name] = caps.acsc[i + 1];
    }
  }
  // A set that iconv does not know leaves ASCII, which every terminal has.
  const CharsetConverter converter(codeset);

  TerminalCharset set;
  bool alternate_used = false;
  for (int code = 0; code < 256; ++code) {
    const unsigned char ch = static_cast<unsigned char>(code);
    Glyph& glyph = set.glyphs_[ch];
    const int own = LocaleByte(converter, Cp437ToUnicode(ch));
    const char name = LineName(ch);
    glyph.size = 1;
    if (own >= 0) {
      glyph.bytes[0] = static_cast<char>(own);
    } else if (name != 0 && drawn[static_cast<unsigned char>(name)] != 0) {
      glyph.bytes[0] = drawn[static_cast<unsigned char>(name)];
      glyph.alternate = true;
      alternate_used = true;
    } else {
      glyph.bytes[0] = StandIn(ch);
    }
  }
  if (alternate_used) {
    set.on_ = caps.smacs;
    set.off_ = caps.rmacs;
    set.reset_ = caps.enacs + caps.rmacs;
  }
  return set;
}

}  // namespace keldar
