// Slots of a caller-owned table of fixed-length texts, the field finder and the trimmers.
#include "services/core/far_strings.h"

#include <algorithm>
#include <cstddef>

namespace keldar {

namespace {

// Byte offset of a slot from the start of the block; the slot's length is the text's.
std::size_t SlotOffset(const long& base, const long& slot, std::size_t length) {
  return static_cast<std::size_t>(base) + static_cast<std::size_t>(slot - 1) * length;
}

template <typename IsBlank>
void Trim(std::string& text, const int& mode, int& length, IsBlank is_blank) {
  length = static_cast<int>(text.size());
  if (text.empty()) {
    length = 0;
    return;
  }
  const int flags = mode & 0xFF;
  if (flags & 2) {
    while (length > 0 && is_blank(static_cast<unsigned char>(text[length - 1]))) --length;
    if (length == 0) return;
  }
  if (flags & 1) {
    int first = 0;
    while (first < length && is_blank(static_cast<unsigned char>(text[first]))) ++first;
    if (first == length) {
      length = 0;
      return;
    }
    if (first > 0) {
      // Only the kept run moves down; the tail beyond it keeps its old bytes.
      std::copy(text.begin() + first, text.begin() + length, text.begin());
      length -= first;
    }
  }
}

}  // namespace

void FarSetString(const FarBlock& block, const long& base, const long& slot,
                  const std::string& text) {
  if (text.empty()) return;
  std::copy(text.begin(), text.end(), block.begin() + SlotOffset(base, slot, text.size()));
}

void FarGetString(const FarBlock& block, const long& base, const long& slot, std::string& buffer) {
  if (buffer.empty()) return;
  const auto from = block.begin() + SlotOffset(base, slot, buffer.size());
  std::copy(from, from + buffer.size(), buffer.begin());
}

void FindNthChar(const std::string& text, const std::string& delimiter, const int& n, int& start,
                 int& length) {
  if (delimiter.empty()) {
    length = -1;
    return;
  }
  const char mark = delimiter[0];
  int field = n & 0xFF;
  if (field == 0) field = 256;

  // Skip the field - 1 delimiters in front of the wanted field.
  std::size_t from = 0;
  for (int k = 1; k < field; ++k) {
    const std::size_t at = text.find(mark, from);
    if (at == std::string::npos) {
      start = static_cast<int>(text.size()) + 1;
      length = 0;
      return;
    }
    from = at + 1;
  }
  std::size_t to = text.find(mark, from);
  if (to == std::string::npos) to = text.size();
  start = static_cast<int>(from) + 1;
  length = static_cast<int>(to - from);
}

void TrimString(std::string& text, const int& mode, int& length) {
  Trim(text, mode, length, [](unsigned char c) { return c <= 32; });
}

void TrimSpaces(std::string& text, const int& mode, int& length) {
  Trim(text, mode, length, [](unsigned char c) { return c == 32; });
}

}  // namespace keldar
