// The layout of CONFIG.AD1 as keldar knows it, and its read and write rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldar {

// File positions (from 1) of the fields.
inline constexpr long kNamePosition = 1;     // 12 bytes
inline constexpr long kStaticPosition = 23;  // 16-bit words from here on
inline constexpr long kDynamicPosition = 25;
inline constexpr long kObjectsPosition = 27;
inline constexpr int kNameLength = 12;

// A stretch of the record: its first position (from 1) and its length in bytes.
struct RecordSpan {
  long position;
  int length;
};
// What the writes cover: the name field, and the three memory words written as four bytes
// each (23 to 30).
inline constexpr RecordSpan kNameSpan{kNamePosition, kNameLength};
inline constexpr RecordSpan kMemorySpan{kStaticPosition, 8};

// The values a memory word holds; the write rule keeps every value within them.
inline constexpr long kSmallestWordValue = 1;
inline constexpr long kLargestWordValue = 65536;

// Typed decimal digits as a value a memory word holds; nothing for no digits, anything but
// digits, or a value outside the range, which the user is asked to correct rather than
// have it wrap or saturate unseen.
std::optional<long> WordValueFromDigits(std::string_view digits);

// Read rule: a little-endian signed word w reads as w when positive, else w + 65,536.
float ReadMemoryWord(std::string_view two_bytes);
// Write rule: the four little-endian bytes written for a value at its field.
std::string MemoryBytes(float value);
// Bytes 23 to 30 as the write rule's three four-byte writes at 23, 25 and 27 leave them,
// in that order: each later write covers the upper half of the one before, so the file
// holds the low words of STATIC and DYNAMIC and the four bytes of OBJECTS.
std::string MemoryWords(float static_memory, float dynamic_memory, float objects_active);
// The name field: the name filled out with blanks and cut to 12 characters.
std::string NameField(std::string_view name);

}  // namespace keldar
