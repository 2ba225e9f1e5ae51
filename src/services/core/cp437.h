// Code page 437, the character set of the program's screen and of DOS names, and its
// conversion to and from Unicode text as Linux terminals and file systems use it.
#pragma once

#include <string>
#include <string_view>

namespace keldar {

// The Unicode character that shows the code page 437 character (0 shows as a blank,
// 1-31 and 127 as their PC glyphs).
char32_t Cp437ToUnicode(unsigned char ch);
// The code page 437 character for a Unicode character, or -1 when there is none.
int UnicodeToCp437(char32_t u);

// The UTF-8 form of a Unicode character.
std::string Utf8Of(char32_t u);
std::string Cp437ToUtf8(std::string_view cp437);
// Invalid UTF-8 bytes and characters without a code page 437 form become "?".
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace keldar
