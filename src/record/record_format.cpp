// The record's number rules and the name field.
#include "record/record_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace keldar {
namespace {

constexpr unsigned char kBlank = 32;

// The nearest whole number, an exact half going to the even neighbour (2.5 gives 2, 3.5
// gives 4), held within what a long holds.
long RoundHalfEven(double value) {
  constexpr double kLargest = static_cast<double>(std::numeric_limits<long>::max());
  if (!(value < kLargest)) return std::numeric_limits<long>::max();
  if (!(value > -kLargest)) return -std::numeric_limits<long>::max();
  return std::lrint(value);
}

}  // namespace

long ReadMemoryWord(std::string_view two_bytes) {
  const unsigned lo = two_bytes.size() > 0 ? static_cast<unsigned char>(two_bytes[0]) : kBlank;
  const unsigned hi = two_bytes.size() > 1 ? static_cast<unsigned char>(two_bytes[1]) : kBlank;
  const auto word = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  return word > 0 ? long{word} : long{word} + 65536;
}

std::string MemoryBytes(long value) {
  // A word holds 1 to 65,536 (65,536 as 0x0000); anything outside is pulled to the nearer
  // end instead of wrapping, so the add-on never sees a size the user did not mean.
  const auto bits =
      static_cast<std::uint32_t>(std::clamp(value, kSmallestWordValue, kLargestWordValue));
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
  return bytes;
}

std::string MemoryWords(long static_memory, long dynamic_memory, long objects_active) {
  std::string bytes(static_cast<std::size_t>(kMemorySpan.length), '\0');
  const auto write = [&bytes](long position, long value) {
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

std::string SceneryRecordBytes(std::string_view name, std::string_view between, long static_memory,
                               long dynamic_memory, long objects_active) {
  std::string kept(between.substr(0, static_cast<std::size_t>(kBetweenSpan.length)));
  kept.resize(static_cast<std::size_t>(kBetweenSpan.length), '\0');
  return NameField(name) + kept + MemoryWords(static_memory, dynamic_memory, objects_active);
}

long RaisedSize(long size) {
  constexpr double kTenth = static_cast<double>(0.1f);
  const double whole = static_cast<double>(size);
  return RoundHalfEven(whole * kTenth + whole);
}

}  // namespace keldar
