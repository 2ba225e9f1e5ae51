// Tests of the slot table services, the field finder and the trimmers.
#include "services/core/far_strings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace keldar {
namespace {

// Checks reading and writing text in numbered slots of a byte block, finding the n-th delimited
// field of a text, and trimming blanks from a string. A slot starts at base + (slot - 1) x length,
// where the length is that of the text written or of the read asked for. The slot tests look at
// the raw bytes as well as the text read back. Field and trim rules are tables of cases, and both
// trimmers share one case type.
class FarSlotTest : public ::testing::Test {
 protected:
  // Bytes 0 to 63 hold 100 to 163, each value once, so a stray write or a shifted read is visible.
  FarSlotTest() : storage(64) { std::iota(storage.begin(), storage.end(), 100); }
  FarBlock Block() { return FarBlock(storage); }
  std::vector<unsigned char> storage;
};

TEST_F(FarSlotTest, SetWritesSlotThreeAtBaseTwoAndGetReadsItBack) {
  const std::vector<unsigned char> before = storage;
  // Slot 3 starts at 2 + 2 x 12 = 26 and ends at 37, the range the loop expects to have changed.
  FarSetString(Block(), 2, 3, "SCENERY1.SC1");

  for (std::size_t b = 0; b < storage.size(); ++b) {
    if (b >= 26 && b <= 37) {
      EXPECT_EQ(storage[b], static_cast<unsigned char>("SCENERY1.SC1"[b - 26])) << b;
    } else {
      EXPECT_EQ(storage[b], before[b]) << "byte " << b << " outside the slot changed";
    }
  }
  EXPECT_EQ(FarGetString(Block(), 2, 3, 12), "SCENERY1.SC1");
}

TEST_F(FarSlotTest, SlotsOfOneTableDoNotOverlap) {
  const char* names[] = {"ALPHA       ", "BRAVO       ", "CHARLIE     ", "DELTA       "};
  // All four slots are written before any is read, so a slot that ran into its neighbour would
  // have spoiled it by then. Together they cover bytes 5 to 52.
  for (long s = 1; s <= 4; ++s) FarSetString(Block(), 5, s, names[s - 1]);
  for (long s = 4; s >= 1; --s) {
    EXPECT_EQ(FarGetString(Block(), 5, s, 12), names[s - 1]) << "slot " << s;
  }
  EXPECT_EQ(storage[4], 104);                // in front of the table
  EXPECT_EQ(storage[5 + 4 * 12], 100 + 53);  // just past slot 4
}

TEST_F(FarSlotTest, SlotLengthComesFromTheTextAndTheReadLength) {
  // The length 4 is given because the text holds a zero byte, where a plain literal would end.
  // Slot 2 of that length is bytes 4 to 7.
  FarSetString(Block(), 0, 2, std::string("\x80\xff\0z", 4));
  EXPECT_EQ(storage[4], 0x80);
  EXPECT_EQ(storage[7], 'z');

  EXPECT_EQ(FarGetString(Block(), 0, 2, 4), std::string("\x80\xff\0z", 4));

  // A shorter read takes the slot of its own length: slot 3 of length 2 is bytes 4-5.
  const std::string two = FarGetString(Block(), 0, 3, 2);
  EXPECT_EQ(two, std::string("\x80\xff", 2));
  EXPECT_EQ(two.size(), 2u);
}

TEST_F(FarSlotTest, EmptyTextOrReadTouchesNothing) {
  const std::vector<unsigned char> before = storage;
  // With a length of 0 every slot would start at the base itself, so the whole block is compared
  // to show that nothing was written.
  FarSetString(Block(), 10, 1, "");
  EXPECT_EQ(FarGetString(Block(), 10, 1, 0), "");
  EXPECT_EQ(storage, before);
  // A read of nothing reaches no byte, even from a slot past the table's end.
  EXPECT_EQ(FarGetString(Block(), 1000, 1000, 0), "");
}

TEST(FarSlotLargeTable, SlotsBeyondSixtyFourKilobytesAreReached) {
  std::vector<unsigned char> storage(70000, 0);
  // The quotient is 5750, so the slot covers bytes 68,992 to 69,003 and still ends inside the
  // 70,000 bytes.
  const long slot = 69000 / 12;  // starts past 65,536
  FarSetString(FarBlock(storage), 4, slot, "FARAWAY .SC1");
  EXPECT_EQ(storage[4 + (slot - 1) * 12], 'F');
  EXPECT_EQ(FarGetString(FarBlock(storage), 4, slot, 12), "FARAWAY .SC1");
}

// Fields and start positions both count from 1. Only the low byte of n is used, and a low byte of
// 0 asks for field 256.
struct FieldCase {
  const char* name;
  std::string text;
  std::string delimiter;
  int n;
  int start;
  int length;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FindNthCharTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FindNthCharTest, GivesStartAndLength) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(FindNthChar(c.text, c.delimiter, c.n), (TextField{c.start, c.length}));
}

// A field past the end starts one beyond the text with length 0: OAKLAND.SC1 has 11 characters, so
// the start is 12. 256 + 2 has the low byte 2 and finds the B of A.B.C at position 3. After 255
// dots, field 256 starts at position 256, and n = 512 reaches it too, its low byte being 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, FindNthCharTest,
    ::testing::Values(FieldCase{"NamePart", "OAKLAND.SC1", ".", 1, 1, 7},
                      FieldCase{"Extension", "OAKLAND.SC1", ".", 2, 9, 3},
                      FieldCase{"PastTheLastField", "OAKLAND.SC1", ".", 3, 12, 0},
                      FieldCase{"FarPastTheLastField", "OAKLAND.SC1", ".", 9, 12, 0},
                      FieldCase{"NoDelimiterWholeText", "OAKLAND", ".", 1, 1, 7},
                      FieldCase{"TrailingDelimiter", "OAKLAND.", ".", 2, 9, 0},
                      FieldCase{"LeadingDelimiter", ".SC1", ".", 1, 1, 0},
                      FieldCase{"EmptyMiddleField", "A..B", ".", 2, 3, 0},
                      FieldCase{"FieldAfterEmptyOne", "A..B", ".", 3, 4, 1},
                      FieldCase{"EmptyText", "", ".", 1, 1, 0},
                      FieldCase{"EmptyTextLaterField", "", ".", 2, 1, 0},
                      FieldCase{"OnlyFirstDelimiterCharCounts", "A.B-C", "-.", 2, 5, 1},
                      FieldCase{"LowByteOfN", "A.B.C", ".", 256 + 2, 3, 1},
                      FieldCase{"ZeroLowByteIsField256", "A.B", ".", 0, 4, 0},
                      FieldCase{"Field256Exists", std::string(255, '.') + "XY", ".", 256, 256, 2},
                      FieldCase{"Field256ByZero", std::string(255, '.') + "XY", ".", 512, 256, 2},
                      FieldCase{"HighBytesAreOrdinary", "\xe4\xf6.\x81", ".", 2, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The length -1 tells a missing delimiter from an empty field, which has length 0 and a start of
// at least 1.
TEST(FindNthChar, EmptyDelimiterGivesMinusOneAndNoField) {
  EXPECT_EQ(FindNthChar("OAKLAND.SC1", "", 1), (TextField{0, -1}));
  EXPECT_EQ(FindNthChar("", "", 3), (TextField{0, -1}));
}

// In the mode, bit 1 trims the left and bit 2 the right, so 3 does both; other bits have no
// effect.
struct TrimCase {
  const char* name;
  std::string text;
  int mode;
  int length;          // reported
  std::string result;  // the whole string afterwards
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimStringTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimStringTest, TrimsInPlace) {
  const TrimCase& c = GetParam();
  const Trimmed trimmed = TrimString(c.text, c.mode);
  EXPECT_EQ(trimmed.length, c.length);
  EXPECT_EQ(trimmed.text, c.result);
  // Trimming never shortens the string. A caller has to take the first `length` characters, as
  // what lies behind them can be left over from before the move.
  EXPECT_EQ(trimmed.text.size(), c.text.size());
}

// Left trimming copies the kept part to the front and leaves the rest: "  AB  " in mode 3 keeps
// AB, writes it over the two leading blanks and gives "ABAB  ". Mode 1 keeps "AB  " and gives "AB
// ". Right trimming alone moves nothing and only lowers the length. Here every byte up to 32 is
// blank, including zero and tab, while 0x21 and 0xFF are not.
INSTANTIATE_TEST_SUITE_P(
    Modes, TrimStringTest,
    ::testing::Values(TrimCase{"RightOfPaddedSlot", "OAKLAND     ", 2, 7, "OAKLAND     "},
                      TrimCase{"BothSidesMovesLettersDown", "  AB  ", 3, 2, "ABAB  "},
                      TrimCase{"LeftOnlyKeepsTrailingBlanks", "  AB  ", 1, 4, "AB    "},
                      TrimCase{"ModeZeroFullLength", "  AB  ", 0, 6, "  AB  "},
                      TrimCase{"ModeWithoutTrimBits", "  AB  ", 4, 6, "  AB  "},
                      TrimCase{"OnlyLowByteOfMode", "  AB  ", 256 + 2, 4, "  AB  "},
                      TrimCase{"HighModeBitsIgnored", "  AB  ", 0x300, 6, "  AB  "},
                      TrimCase{"AllBlankRight", "    ", 2, 0, "    "},
                      TrimCase{"AllBlankLeft", "    ", 1, 0, "    "},
                      TrimCase{"AllBlankBoth", "    ", 3, 0, "    "},
                      TrimCase{"Empty", "", 3, 0, ""}, TrimCase{"NothingToTrim", "AB", 3, 2, "AB"},
                      TrimCase{"ZeroByteAndTabAreBlank", std::string("\0\tAB\t\0", 6), 3, 2,
                               std::string("ABAB\t\0", 6)},
                      TrimCase{"ControlCharsRight", "AB\r\n\x1f", 2, 2, "AB\r\n\x1f"},
                      TrimCase{"ByteAbove32IsNotBlank", "\x21 A \xff", 3, 5, "\x21 A \xff"},
                      TrimCase{"InnerBlanksStay", " A B ", 3, 3, "A BB "}),
    [](const auto& info) { return std::string(info.param.name); });

class TrimSpacesTest : public ::testing::TestWithParam<TrimCase> {};

// Uses the same modes and result form as TrimString, but only the space character counts as blank.
TEST_P(TrimSpacesTest, TrimsOnlySpaces) {
  const TrimCase& c = GetParam();
  const Trimmed trimmed = TrimSpaces(c.text, c.mode);
  EXPECT_EQ(trimmed.length, c.length);
  EXPECT_EQ(trimmed.text, c.result);
  EXPECT_EQ(trimmed.text.size(), c.text.size());
}

// The text with zero bytes and tabs at its ends keeps all 6 characters here, where TrimString
// leaves 2. For space, tab, space in mode 3 the tab moves to the front and its old copy stays,
// giving tab, tab, space with length 1.
INSTANTIATE_TEST_SUITE_P(Modes, TrimSpacesTest,
                         ::testing::Values(TrimCase{"BothSides", "  AB  ", 3, 2, "ABAB  "},
                                           TrimCase{"ZeroByteAndTabAreKept",
                                                    std::string("\0\tAB\t\0", 6), 3, 6,
                                                    std::string("\0\tAB\t\0", 6)},
                                           TrimCase{"SpacesAroundTab", " \t ", 3, 1, "\t\t "},
                                           TrimCase{"AllSpaces", "   ", 3, 0, "   "},
                                           TrimCase{"Empty", "", 2, 0, ""},
                                           TrimCase{"ModeZero", " A ", 0, 3, " A "}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keldar
