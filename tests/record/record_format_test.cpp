// The record's read and write rules and the name field.
#include "record/record_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace keldar {
namespace {

// Takes numbers rather than a string literal because a literal converted to std::string ends at
// its first zero byte, and most words here contain one.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

struct ReadCase {
  std::string word;
  float value;
};

// The low byte comes first. A negative signed word has 65,536 added, so 00 80 is -32,768 and reads
// as 32,768; zero reads as 65,536, which leaves no word that means 0.
TEST(ReadMemoryWord, ReadsSignedWordsIntoOneTo65536) {
  const ReadCase cases[] = {
      {Bytes({0x00, 0x00}), 65536},
      {Bytes({0x01, 0x00}), 1},
      {Bytes({0xFF, 0x7F}), 32767},
      {Bytes({0x00, 0x80}), 32768},
      {Bytes({0xFF, 0xFF}), 65535},
      {Bytes({0x40, 0x9C}), 40000},
      {Bytes({0x70, 0x11}), 4464},
      {"  ", 8224},
      // A read that stopped at the end of the file leaves blanks in the buffer.
      {"", 8224},
      {Bytes({0x05}), 0x2005},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadMemoryWord(c.word), c.value) << "word of " << c.word.size() << " bytes";
  }
}

struct WriteCase {
  float value;
  std::string bytes;
};

// Rounding comes before the range: 0.5 rounds to 0 and is then raised to 1, while 65,535.5 rounds
// to 65,536 and stays. NaN has no nearer end and goes to 1.
TEST(MemoryBytes, WritesFourLittleEndianBytesSaturatedIntoTheWordRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const WriteCase cases[] = {
      {1000, Bytes({0xE8, 0x03, 0x00, 0x00})},
      {40000, Bytes({0x40, 0x9C, 0x00, 0x00})},
      {1, Bytes({0x01, 0x00, 0x00, 0x00})},
      {65535, Bytes({0xFF, 0xFF, 0x00, 0x00})},
      {65536, Bytes({0x00, 0x00, 0x01, 0x00})},
      {20, Bytes({0x14, 0x00, 0x00, 0x00})},
      // Outside 1..65,536 the value goes to the nearer end instead of wrapping.
      {0, Bytes({0x01, 0x00, 0x00, 0x00})},
      {-5, Bytes({0x01, 0x00, 0x00, 0x00})},
      {66000, Bytes({0x00, 0x00, 0x01, 0x00})},
      {131072, Bytes({0x00, 0x00, 0x01, 0x00})},
      {99999, Bytes({0x00, 0x00, 0x01, 0x00})},
      {1e30f, Bytes({0x00, 0x00, 0x01, 0x00})},
      {inf, Bytes({0x00, 0x00, 0x01, 0x00})},
      {-inf, Bytes({0x01, 0x00, 0x00, 0x00})},
      {nan, Bytes({0x01, 0x00, 0x00, 0x00})},
      // Halves go to the even neighbour, before the range is applied.
      {2.5f, Bytes({0x02, 0x00, 0x00, 0x00})},
      {3.5f, Bytes({0x04, 0x00, 0x00, 0x00})},
      {2.4f, Bytes({0x02, 0x00, 0x00, 0x00})},
      {2.6f, Bytes({0x03, 0x00, 0x00, 0x00})},
      {0.5f, Bytes({0x01, 0x00, 0x00, 0x00})},
      {1.5f, Bytes({0x02, 0x00, 0x00, 0x00})},
      {65535.5f, Bytes({0x00, 0x00, 0x01, 0x00})},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(MemoryBytes(c.value), c.bytes) << "value " << c.value;
  }
}

TEST(MemoryBytes, EveryValueOfTheRangeReadsBackUnchanged) {
  // A float holds every whole number up to 2^24 exactly, so neither the cast nor the exact
  // comparison loses anything.
  for (long v = 1; v <= 65536; ++v) {
    const std::string bytes = MemoryBytes(static_cast<float>(v));
    // ASSERT ends the test at the first bad value instead of reporting up to 65,536 of them.
    ASSERT_EQ(ReadMemoryWord(bytes.substr(0, 2)), static_cast<float>(v));
    // Only 65,536 reaches the upper half. When a load writes its values two bytes apart, the next
    // value's four bytes cover that half, so the lower word alone must carry the value.
    ASSERT_EQ(bytes.substr(2), v == 65536 ? Bytes({0x01, 0x00}) : Bytes({0x00, 0x00}));
  }
}

// A name of exactly twelve characters fills the field with no blank or terminator after it; one of
// fourteen loses its last two.
TEST(NameField, FillsWithBlanksAndCutsToTwelve) {
  const struct {
    std::string name;
    std::string field;
  } cases[] = {
      {"EUROPE.SC1", "EUROPE.SC1  "},
      {"ABCDEFGH.SC1", "ABCDEFGH.SC1"},
      {"ABCDEFGHIJ.SC1", "ABCDEFGHIJ.S"},
      {"A.SC1", "A.SC1       "},
      {"", "            "},
  };
  for (const auto& c : cases) EXPECT_EQ(NameField(c.name), c.field) << c.name;
}

}  // namespace
}  // namespace keldar
