#include "services/core/locale_text.h"

#include <langinfo.h>

#include <algorithm>
#include <cwchar>

#include "services/core/cp437.h"

namespace keldar {

std::string LocaleTextToCp437(std::string_view text) {
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968") return Utf8ToCp437(text);
  // In UTF-8 each ASCII byte is its own character and code page 437 has it at the same
  // place: most text needs no conversion, and none of the first one's set-up.
  if (codeset == "UTF-8" && std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      })) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < text.size()) {
    wchar_t wc = 0;
    const std::size_t used = std::mbrtowc(&wc, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      // No character, or only the start of one: this byte stands for nothing.
      out += '?';
      ++at;
      state = std::mbstate_t{};
      continue;
    }
    // glibc's wide characters are Unicode code points.
    const int ch = wc == 0 ? 0 : UnicodeToCp437(static_cast<char32_t>(wc));
    out += ch >= 0 ? static_cast<char>(ch) : '?';
    at += used == 0 ? 1 : used;
  }
  return out;
}

}  // namespace keldar
