// A compiled terminfo description (the format of term(5), 16- or 32-bit numbers, with or
// without the extended section), read for the few capabilities keldar uses. It takes a
// description exactly where the terminfo library would take it: the same checks of every
// count and offset, the same reading of absent and cancelled values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldar {

struct TerminfoEntry {
  // "gn" and "hc": the library refuses a generic or hard-copy terminal.
  bool generic = false;
  bool hard_copy = false;
  // "colors" as stored: -1 when absent, -2 when cancelled.
  int colours = -1;
  // "kmous", "acsc", "smacs", "rmacs", "enacs" as stored, padding and all: empty when
  // absent or cancelled.
  std::string kmous;
  std::string acsc;
  std::string smacs;
  std::string rmacs;
  std::string enacs;
};

// The description in the bytes of its file (as much of it as the library reads:
// kTerminfoReadLimit bytes); nothing where the library would find it garbled.
std::optional<TerminfoEntry> ParseTerminfoEntry(std::string_view bytes);

inline constexpr std::size_t kTerminfoReadLimit = 32768 + 1;

}  // namespace keldar
