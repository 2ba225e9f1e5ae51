// Slots of a caller-owned table of fixed-length texts, the field finder and the trimmers.
#include "services/core/far_strings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace keldar {

namespace {

// Byte offset of a slot from the start of the block.
std::size_t SlotOffset(long base, long slot, std::size_t length) {
  return static_cast<std::size_t>(base) + static_cast<std::size_t>(slot - 1) * length;
}

template <typename IsBlank>
Trimmed Trim(std::string text, int mode, IsBlank is_blank) {
  Trimmed t{std::move(text), 0};
  std::string& s = t.text;
  int length = static_cast<int>(s.size());
  if (s.empty()) return t;
  const int flags = mode & 0xFF;
  if (flags & 2) {
    while (length > 0 && is_blank(static_cast<unsigned char>(s[length - 1]))) --length;
    if (length == 0) return t;
  }
  if (flags & 1) {
    int first = 0;
    while (first < length && is_blank(static_cast<unsigned char>(s[first]))) ++first;
    if (first == length) return t;
    if (first > 0) {
      // Only the kept run moves down; the tail beyond it keeps its old bytes.
      std::copy(s.begin() + first, s.begin() + length, s.begin());
      length -= first;
    }
  }
  t.length = length;
  return t;
}

}  // namespace

void FarSetString(FarBlock block, long base, long slot, std::string_view text) {
  if (text.empty()) return;
  std::copy(text.begin(), text.end(), block.begin() + SlotOffset(base, slot, text.size()));
}

std::string FarGetString(ConstFarBlock block, long base, long slot, std::size_t slot_length) {
  std::string text(slot_length, '\0');
  if (slot_length == 0) return text;
  const auto from = block.begin() + SlotOffset(base, slot, slot_length);
  std::copy(from, from + slot_length, text.begin());
  return text;
}

TextField FindNthChar(std::string_view text, std::string_view delimiter, int n) {
  if (delimiter.empty()) return {0, -1};
  const char mark = delimiter[0];
  int field = n & 0xFF;
  if (field == 0) field = 256;

  // Skip the field - 1 delimiters in front of the wanted field.
  std::size_t from = 0;
  for (int k = 1; k < field; ++k) {
    const std::size_t at = text.find(mark, from);
    if (at == std::string_view::npos) return {static_cast<int>(text.size()) + 1, 0};
    from = at + 1;
  }
  std::size_t to = text.find(mark, from);
  if (to == std::string_view::npos) to = text.size();
  return {static_cast<int>(from) + 1, static_cast<int>(to - from)};
}

Trimmed TrimString(std::string text, int mode) {
  return Trim(std::move(text), mode, [](unsigned char c) { return c <= 32; });
}

Trimmed TrimSpaces(std::string text, int mode) {
  return Trim(std::move(text), mode, [](unsigned char c) { return c == 32; });
}

}  // namespace keldar
