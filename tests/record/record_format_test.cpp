// The record's number rules and the name field.
#include "record/record_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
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
  long value;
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
  long value;
  std::string bytes;
};

TEST(MemoryBytes, WritesFourLittleEndianBytesSaturatedIntoTheWordRange) {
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
      {std::numeric_limits<long>::max(), Bytes({0x00, 0x00, 0x01, 0x00})},
      {std::numeric_limits<long>::min(), Bytes({0x01, 0x00, 0x00, 0x00})},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(MemoryBytes(c.value), c.bytes) << "value " << c.value;
  }
}

TEST(MemoryBytes, EveryValueOfTheRangeReadsBackUnchanged) {
  for (long v = 1; v <= 65536; ++v) {
    const std::string bytes = MemoryBytes(v);
    ASSERT_EQ(ReadMemoryWord(bytes.substr(0, 2)), v);
    ASSERT_EQ(bytes.substr(2), v == 65536 ? Bytes({0x01, 0x00}) : Bytes({0x00, 0x00}));
  }
}

// The three four-byte writes at 23, 25 and 27 in that order: each covers the upper half of
// the one before.
TEST(MemoryWords, HoldTheLowWordsOfStaticAndDynamicAndAllOfObjects) {
  EXPECT_EQ(MemoryWords(1000, 2000, 20), Bytes({0xE8, 0x03, 0xD0, 0x07, 0x14, 0x00, 0x00, 0x00}));
  EXPECT_EQ(MemoryWords(65536, 65536, 65536),
            Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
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

// A load's one write holds what its writes one by one leave: bytes 13-22 as they were, and
// where the file ended before them, the zero bytes of the hole the writes past its end make.
TEST(SceneryRecordBytes, KeepBytesThirteenToTwentyTwoAndFillTheHoleWithZeros) {
  const std::string words = MemoryWords(22000, 5500, 20);
  const struct {
    std::string between;
    std::string kept;
  } cases[] = {
      {"0123456789", "0123456789"},
      {"012", std::string("012\0\0\0\0\0\0\0", 10)},
      {"", std::string(10, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.between);
    const std::string bytes = SceneryRecordBytes("EUROPE.SC1", c.between, 22000, 5500, 20);
    EXPECT_EQ(bytes, "EUROPE.SC1  " + c.kept + words);
  }
}

// The tenth is single precision's 0.1, a hair above a tenth, and the sum is rounded to the
// nearest whole number: so 5 and 15 go up, where a true tenth would give exact halves.
TEST(RaisedSize, AddsTheSinglePrecisionTenthAndRoundsToTheNearest) {
  const struct {
    long size;
    long raised;
  } cases[] = {
      {0, 0},
      {1, 1},
      {5, 6},
      {15, 17},
      {35, 39},
      {1000, 1100},
      {5000, 5500},
      {20000, 22000},
      {59578, 65536},
      {60000, 66000},
      {1000000, 1100000},
      // 2^26 and 3 x 2^26 raise to exact halves, 73,819,750.5 and 221,459,251.5: each goes
      // to its even neighbour, the first down and the second up.
      {67108864, 73819750},
      {201326592, 221459252},
  };
  for (const auto& c : cases) EXPECT_EQ(RaisedSize(c.size), c.raised) << c.size;
}

TEST(WordValueFromDigits, TakesOneTo65536AndNothingElse) {
  const struct {
    std::string digits;
    std::optional<long> value;
  } cases[] = {
      {"1", 1},
      {"00001", 1},
      {"65536", 65536},
      {"40000", 40000},
      {"0", std::nullopt},
      {"00000", std::nullopt},
      {"65537", std::nullopt},
      {"99999", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"-5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WordValueFromDigits(c.digits), c.value) << c.digits;
}

}  // namespace
}  // namespace keldar
