// Names and paths as keldar's messages and command-line output show them. They come out in
// the locale's character set and never hold a byte that a terminal would act on instead
// of showing it (ESC, BEL, a line's end, the C1 controls). The terminal's glyphs use the
// same conversion into the locale's set (CharsetConverter).
#pragma once

#include <iconv.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace keldar {

// Reads text in the locale's character set (LC_CTYPE) one character at a time, as the
// system's names are read. In the C locale it reads UTF-8, since file names on Linux are
// UTF-8 nearly everywhere.
class LocaleDecoder {
 public:
  // One character: its bytes and its code point. A byte that begins no character of the
  // set has no code point.
  struct Character {
    std::string_view bytes;
    std::optional<char32_t> code;
  };

  // The text must outlive the decoder.
  explicit LocaleDecoder(std::string_view text);

  // The next character; nothing at the end of the text.
  std::optional<Character> Next();

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  bool utf8_ = true;  // UTF-8, or the locale's own set through the C library
};

// True for the code points that a terminal takes as controls: C0, DEL and C1.
inline bool IsControlCode(char32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
}

// Converts Unicode characters one at a time into a character set, named as
// nl_langinfo(CODESET) names it.
class CharsetConverter {
 public:
  explicit CharsetConverter(const std::string& codeset);
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  // False when iconv does not know the set: then no character converts.
  bool Known() const { return cd_ != kNone; }
  // The character's bytes in the set. Nothing when the set lacks it, when iconv would put
  // a substitute in its place, or when the set has it only as a control byte, which a
  // terminal would act on instead of showing.
  std::optional<std::string> Bytes(char32_t code) const;

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

class ShownText {
 public:
  // For the character set of the locale as LC_CTYPE is set now.
  ShownText();

  // Code page 437 text (a DOS name, a scenery's text, the DOS path) as the screen shows
  // it: each character's glyph as the locale's set has it (the control bytes as their PC
  // glyphs, ESC as an arrow), "?" for a glyph the set lacks.
  std::string FromCp437(std::string_view cp437) const;
  // Text that the system or the user gave (a path, a file name, an argument), decoded as
  // LocaleDecoder decodes it. Characters stay as they are, except that a C0 control or DEL
  // becomes the PC glyph the PATH line shows for it, and a C1 control, a byte that starts
  // no character or a character the set lacks becomes "?".
  std::string FromSystem(std::string_view text) const;

 private:
  enum class Set { Utf8, Ascii, Other };
  Set set_ = Set::Utf8;
  std::array<std::string, 256> cp437_;  // each code page 437 character in the set
};

// A line for the error output: "keldar: ", the report as ShownText::FromSystem shows it,
// and the line's end. Whatever the report holds, it reaches the terminal as text on one
// line.

std::string MessageLine(std::string_view report);
// Writes the message line of the report on the error output.
void PrintReport(std::string_view report);

}  // namespace keldar
