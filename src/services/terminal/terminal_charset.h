// How each code page 437 character goes out to the terminal, in the character set of the
// locale: as UTF-8 where the locale speaks it; else as the locale's own character where
// its set has one for the glyph; else, for the box, block and line glyphs, through the
// terminal's alternate (line-drawing) character set; else as a one-cell ASCII stand-in.
// Outside UTF-8 not one byte of UTF-8 is sent, and every character fills one cell.
#pragma once

#include <array>
#include <string>

#include "services/terminal/terminal_caps.h"

namespace keldar {

class TerminalCharset {
 public:
  // Code page 437 as UTF-8.
  static TerminalCharset Utf8();
  // For the locale's character set, named as nl_langinfo(CODESET) names it, on a terminal
  // of that description.
  static TerminalCharset For(const std::string& codeset, const TerminalCaps& caps);

  // The bytes that show the character.
  const std::string& Bytes(unsigned char ch) const { return glyphs_[ch].bytes; }
  // Whether those bytes are sent with the alternate set on; the others need it off.
  bool Alternate(unsigned char ch) const { return glyphs_[ch].alternate; }
  const std::string& AlternateOn() const { return on_; }
  const std::string& AlternateOff() const { return off_; }
  // The bytes that make the alternate set ready and leave the normal one on, for a
  // terminal in an unknown state: empty where no character needs the alternate set.
  const std::string& Reset() const { return reset_; }

 private:
  struct Glyph {
    std::string bytes;
    bool alternate = false;
  };

  std::array<Glyph, 256> glyphs_;
  std::string on_;
  std::string off_;
  std::string reset_;
};

}  // namespace keldar
