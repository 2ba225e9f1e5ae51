// How each code page 437 character goes out to the terminal, in the character set of the
// locale: as UTF-8 where the locale speaks it; else as the locale's own character where
// its set has one for the glyph; else, for the box, block and line glyphs, through the
// terminal's alternate (line-drawing) character set; else as a one-cell ASCII stand-in.
// Outside UTF-8 not one byte of UTF-8 is sent, and every character fills one cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/terminal/terminal_caps.h"

namespace keldar {

class TerminalCharset {
 public:
  // Code page 437 as UTF-8.
  static TerminalCharset Utf8();
  // For the locale's character set, named as nl_langinfo(CODESET) names it, on a terminal
  // of that description.
  static TerminalCharset For(const std::string& codeset, const TerminalCaps& caps);

  // How one character goes out: its bytes (one to four, held in place, so that a table of
  // them is made and copied without a string for each), and whether they are sent with the
  // alternate set on.
  struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool alternate = false;
    std::string_view View() const { return {bytes.data(), size}; }
  };

  const Glyph& GlyphOf(unsigned char ch) const { return glyphs_[ch]; }
  // The bytes that show the character.
  std::string_view Bytes(unsigned char ch) const { return glyphs_[ch].View(); }
  // Whether those bytes are sent with the alternate set on; the others need it off.
  bool Alternate(unsigned char ch) const { return glyphs_[ch].alternate; }
  const std::string& AlternateOn() const { return on_; }
  const std::string& AlternateOff() const { return off_; }
  // The bytes that make the alternate set ready and leave the normal one on, for a
  // terminal in an unknown state: empty where no character needs the alternate set.
  const std::string& Reset() const { return reset_; }

 private:
  std::array<Glyph, 256> glyphs_;
  std::string on_;
  std::string off_;
  std::string reset_;
};

}  // namespace keldar
