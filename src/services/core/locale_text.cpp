#include "services/core/locale_text.h"

#include <langinfo.h>

#include <cwchar>

#include "services/core/cp437.h"

namespace keldar {

std::string LocaleTextToCp437(std::string_view text) {
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") return Utf8ToCp437(text);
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
