// Text that the system gives in the locale's character set (file names), in code page 437.
#pragma once

#include <string>
#include <string_view>

namespace keldar {

// Decoded with the locale's character set (LC_CTYPE); bytes that are no character of it,
// and characters without a code page 437 form, become "?". The C locale's set is plain
// ASCII and says nothing of the bytes above 127: since file names on Linux are UTF-8
// nearly everywhere, there they are read as UTF-8.
std::string LocaleTextToCp437(std::string_view text);

}  // namespace keldar
