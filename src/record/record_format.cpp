// The read and write rules of the record's 16-bit memory words, and the name field.
#include "record/record_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scenery/size_rules.h"

namespace keldar {
namespace {

constexpr unsigned char kBlank = 32;

}  // namespace

float ReadMemoryWord(std::string_view two_bytes) {
  // A short buffer stands for a read past the end of the file, which leaves blanks.
  const unsigned lo = two_bytes.size() > 0 ? static_cast<unsigned char>(two_bytes[0]) : kBlank;
  const unsigned hi = two_bytes.size() > 1 ? static_cast<unsigned char>(two_bytes[1]) : kBlank;
  const auto word = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  return static_cast<float>(word > 0 ? long{word} : long{word} + 65536);
}

std::string MemoryBytes(float value) {
  // A word holds 1 to 65,536 (65,536 as 0x0000); anything outside is pulled to the nearer
  // end instead of wrapping, so the add-on never sees a size the user did not mean.
  // Clamping before rounding keeps huge values and NaN away from the integer conversion.
  double v = std::isnan(value) ? 0.0 : static_cast<double>(value);
  v = std::clamp(v, 0.0, static_cast<double>(kLargestWordValue) + 1);
  long whole = RoundHalfEven(v);
  if (whole < kSmallestWordValue) whole = kSmallestWordValue;
  if (whole > kLargestWordValue) whole = kLargestWordValue;
  const auto bits = static_cast<std::uint32_t>(whole);
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
  return bytes;
}

std::string MemoryWords(float static_memory, float dynamic_memory, float objects_active) {
  std::string bytes(static_cast<std::size_t>(kMemorySpan.length), '\0');
  const auto write = [&bytes](long position, float value) {
    bytes.replace(static_cast<std::size_t>(position - kMemorySpan.position), 4, MemoryBytes(value));
  };
  write(kStaticPosition, static_memory);
  write(kDynamicPosition, dynamic_memory);
  write(kObjectsPosition, objects_active);
  return bytes;
}

std::optional<long> WordValueFromDigits(std::string_view digits) {
  long v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > kLargestWordValue) return std::nullopt;
  }
  if (digits.empty() || v < kSmallestWordValue) return std::nullopt;
  return v;
}

std::string NameField(std::string_view name) {
  return (std::string(name) + std::string(kNameLength, static_cast<char>(kBlank)))
      .substr(0, kNameLength);
}

}  // namespace keldar
