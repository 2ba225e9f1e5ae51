// JSON strings of the text keldar prints: always UTF-8, whatever the locale, with every
// control character as a \u escape of its value, as JSON wants.
#pragma once

#include <string>
#include <string_view>

namespace keldar {

// Code page 437 bytes as a JSON string, quotes included: control bytes (0-31, 127) as
// \u escapes of their values, the others as the characters the screen shows for them.
std::string JsonString(std::string_view cp437);

// Text as the system or the user gives it (a path, a file's name), read in the locale's
// character set as messages read it (in the C locale, as UTF-8), as a JSON string: a C0
// or C1 control or DEL as a \u escape of its code point, a byte that is no character as
// "?".
std::string JsonSystemString(std::string_view text);

}  // namespace keldar
