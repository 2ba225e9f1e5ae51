// The layout of CONFIG.AD1 as keldar knows it, and its read and write rules.
#pragma once

#include <string>

namespace keldar {

// File positions (from 1) of the fields.
inline constexpr long kNamePosition = 1;     // 12 bytes
inline constexpr long kStaticPosition = 23;  // 16-bit words from here on
inline constexpr long kDynamicPosition = 25;
inline constexpr long kObjectsPosition = 27;
inline constexpr int kNameLength = 12;

// The values a memory word holds; the write rule keeps every value within them.
inline constexpr long kSmallestWordValue = 1;
inline constexpr long kLargestWordValue = 65536;

// Typed decimal digits as a value a memory word holds; false for no digits, anything but
// digits, or a value outside the range, which the user is asked to correct rather than
// have it wrap or saturate unseen.
bool WordValueFromDigits(const std::string& digits, long& value);

// Read rule: a little-endian signed word w reads as w when positive, else w + 65,536.
float ReadMemoryWord(const std::string& two_bytes);
// Write rule: the four little-endian bytes written for a value at its field.
std::string MemoryBytes(float value);
// The name field: the name filled out with blanks and cut to 12 characters.
std::string NameField(const std::string& name);

}  // namespace keldar
