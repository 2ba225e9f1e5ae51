#include "services/terminal/terminal_caps.h"

// The terminfo library's header defines a macro for every capability name; it stays in
// this file.
#include <term.h>

#include <string_view>

namespace keldar {
namespace {

// A string capability without its padding ("$<5>", "$<2*/>"), which only delays output on
// terminals of long ago; "" when the description does not have it.
std::string WithoutPadding(const char* value) {
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  const std::string_view text = value;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "$<") {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

TerminalCaps ReadTerminalCaps(const std::string& term, int fd) {
  TerminalCaps caps;
  if (term.empty()) return caps;
  int status = 0;
  // With a status to fill, the library prints nothing of its own.
  if (setupterm(term.c_str(), fd, &status) != 0) return caps;  // 0: the library's OK
  caps.described = true;
  // The capabilities by their places in the description (term.h's names), not by a search
  // of the names for each one.
  const int colours = max_colors;  // negative when the description has none
  caps.colours = colours > 0 ? colours : 0;
  caps.mouse = !WithoutPadding(key_mouse).empty();
  caps.acsc = WithoutPadding(acs_chars);
  caps.smacs = WithoutPadding(enter_alt_charset_mode);
  caps.rmacs = WithoutPadding(exit_alt_charset_mode);
  caps.enacs = WithoutPadding(ena_acs);
  // The library keeps the description it read as its current one; nothing else needs it.
  del_curterm(cur_term);
  return caps;
}

bool ShowsColours(const TerminalCaps& caps, const char* no_color) {
  if (no_color != nullptr && no_color[0] != '\0') return false;
  return !caps.described || caps.colours >= 8;
}

}  // namespace keldar
