// Makes JSON strings of the text keldar prints. They are UTF-8 whatever the locale, and
// every control character becomes a \u escape, as JSON requires.
#pragma once

#include <string>
#include <string_view>

namespace keldar {

// Makes a JSON string, quotes included, of code page 437 bytes. Control bytes (0-31, 127)
// become \u escapes of their values; the others become the characters the screen shows.
std::string JsonString(std::string_view cp437);

// Makes a JSON string of text that the system or the user gave (a path, a file name). The
// text is decoded in the locale's set as messages decode it (as UTF-8 in the C locale).
// Controls (C0, DEL, C1) become \u escapes; a byte that starts no character becomes "?".

std::string JsonSystemString(std::string_view text);

}  // namespace keldar
