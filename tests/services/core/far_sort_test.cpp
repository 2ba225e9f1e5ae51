// Tests of the record sort against a reference order of the same keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "services/core/far_strings.h"

namespace keldar {
namespace {

using Record = std::vector<unsigned char>;

// Sorts tables of fixed-length records and checks the result against std::stable_sort on the same
// keys. A table is laid out in a byte vector filled with this guard value, sorted in place, and
// then read back record by record. The shared check compares the key sequence, the set of whole
// records and the bytes around the table. Random tables, all small arrangements and ordered inputs
// go through that check, while a few short tests spell out the wanted bytes.
constexpr unsigned char kGuard = 0xA5;

// A table of records laid end to end from a base offset, with guard bytes in front of
// and behind it, so that a write outside the records shows.
struct Table {
  int record_length;
  // Offset of the first record in storage, and so also the number of guard bytes in front; at base
  // 0 there are none.
  long base;
  std::vector<unsigned char> storage;

  // The size is base, records and tail together: three 12-byte records at base 3 take 3 + 36 + 16
  // = 55 bytes. Every record must be exactly `length` bytes long, or the copies would overlap or
  // leave gaps.
  Table(const std::vector<Record>& records, int length, long base_offset, std::size_t tail = 16)
      : record_length(length),
        base(base_offset),
        storage(base_offset + records.size() * length + tail, kGuard) {
    for (std::size_t n = 0; n < records.size(); ++n) {
      std::copy(records[n].begin(), records[n].end(), storage.begin() + base + n * record_length);
    }
  }
  // Reads whole records by position from the base, so it shows the order the table has at the time
  // of the call. The count must not exceed the records stored.
  std::vector<Record> Records(std::size_t count) const {
    std::vector<Record> out;
    for (std::size_t n = 0; n < count; ++n) {
      auto from = storage.begin() + base + n * record_length;
      out.emplace_back(from, from + record_length);
    }
    return out;
  }
  // Columns count from 1 and both ends belong to the key. The count may be smaller than the table,
  // which then leaves the later records out of the sort.
  void Sort(int first_column, int last_column, long count) {
    SortFarRecords(FarBlock(storage), base, record_length, first_column, last_column, count);
  }
};

// The key of a record as signed bytes, so that std::vector's ordering is the key order.
std::vector<signed char> KeyOf(const Record& r, int first_column, int last_column) {
  // Columns 10 to 12 become indexes 9 to 11, since the end iterator is one past the last column.
  // Copying into signed char turns 0x80 into -128 and 0xFF into -1, so high bytes compare below
  // letters.
  return {r.begin() + first_column - 1, r.begin() + last_column};
}

// Sorts the records with the routine and checks against std::stable_sort: the same
// sequence of keys, the same records as a multiset, and no byte outside the table moved.
void ExpectSortsLikeReference(const std::vector<Record>& records, int record_length,
                              int first_column, int last_column, long base) {
  Table table(records, record_length, base);
  // Taken before the sort, since the guard check at the end needs the bytes as they were.
  const std::vector<unsigned char> before = table.storage;
  table.Sort(first_column, last_column, static_cast<long>(records.size()));
  const std::vector<Record> sorted = table.Records(records.size());

  std::vector<Record> reference = records;
  std::stable_sort(reference.begin(), reference.end(), [&](const Record& a, const Record& b) {
    return KeyOf(a, first_column, last_column) < KeyOf(b, first_column, last_column);
  });
  // Only keys are compared here, because records with equal keys may come out in any order among
  // themselves. The stable order of the reference is not demanded of the routine.
  for (std::size_t n = 0; n < records.size(); ++n) {
    ASSERT_EQ(KeyOf(sorted[n], first_column, last_column),
              KeyOf(reference[n], first_column, last_column))
        << "key of record " << n + 1 << " of " << records.size();
  }
  // Equal keys alone would not show a record that was lost, doubled or mixed with another. Sorting
  // both sides by their whole contents removes the order, so any such damage leaves the two lists
  // different.
  std::vector<Record> got_set = sorted;
  std::vector<Record> want_set = records;
  std::sort(got_set.begin(), got_set.end());
  std::sort(want_set.begin(), want_set.end());
  EXPECT_TRUE(got_set == want_set) << "records were not kept whole";

  // One past the last record byte. Everything before the base and from here on is outside the
  // table and must be unchanged.
  const std::size_t end = base + records.size() * record_length;
  for (std::size_t b = 0; b < table.storage.size(); ++b) {
    if (b < static_cast<std::size_t>(base) || b >= end) {
      ASSERT_EQ(table.storage[b], before[b]) << "byte " << b << " outside the table";
    }
  }
}

// The generator is seeded on each call, so a failing seed can be run again with the same records.
// The alphabet must not be empty, because size() - 1 would wrap round to a huge upper bound.
std::vector<Record> RandomRecords(std::size_t count, int length, const std::string& alphabet,
                                  std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<Record> out(count, Record(length));
  for (Record& r : out) {
    for (unsigned char& c : r) c = static_cast<unsigned char>(alphabet[pick(rng)]);
  }
  return out;
}

std::string AllBytes() {
  std::string s;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end. Appending byte by byte also keeps the zero byte, at which a string literal passed as a
  // pointer would stop.
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

struct SortCase {
  const char* name;
  std::size_t count;
  int record_length;
  int first_column;
  int last_column;
  long base;
  std::string alphabet;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortFarRecordsRandom : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortFarRecordsRandom, MatchesReferenceOrder) {
  const SortCase& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSortsLikeReference(RandomRecords(c.count, c.record_length, c.alphabet, seed),
                             c.record_length, c.first_column, c.last_column, c.base);
    // A failed ASSERT leaves only the helper it stands in, so without this check the remaining
    // seeds would run and bury the first failure.
    if (HasFatalFailure()) return;
  }
}

const std::string kNames = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ ";
// Two letters make many equal keys: in FewDistinctKeys, 300 records share just two one-byte keys.
const std::string kFew = "AB";

// The long cases mix the compare widths: columns 2 to 38 are 37 bytes, or 4 x 8 + 4 + 1, and
// columns 2 to 6 are 4 + 1. 10000 records of 12 bytes take 120,000 bytes, well past 65,536. In the
// literal with \xff the A stands apart, since a hex escape would otherwise take it in as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Tables, SortFarRecordsRandom,
    ::testing::Values(
        SortCase{"None", 0, 12, 1, 12, 0, kNames}, SortCase{"One", 1, 12, 1, 12, 0, kNames},
        SortCase{"Two", 2, 12, 1, 12, 0, kFew}, SortCase{"Three", 3, 12, 1, 12, 3, kFew},
        SortCase{"FourAtBlockStart", 4, 12, 1, 12, 0, kFew},
        SortCase{"Seven", 7, 12, 1, 12, 5, kNames}, SortCase{"Names", 100, 12, 1, 12, 0, kNames},
        SortCase{"NamesAtOffset", 257, 12, 1, 12, 37, kNames},
        SortCase{"FewDistinctKeys", 300, 12, 1, 1, 0, kFew},
        SortCase{"KeyOfLastThreeColumns", 500, 12, 10, 12, 0, kNames},
        SortCase{"KeyInTheMiddle", 211, 9, 4, 5, 1, "ABC"},
        SortCase{"AllByteValues", 400, 12, 1, 12, 2, AllBytes()},
        SortCase{"HighAndLowBytes", 150, 4, 1, 2, 0,
                 "\x01\x7f\x80\xff"
                 "A"},
        SortCase{"OneByteRecords", 1000, 1, 1, 1, 0, AllBytes()},
        // Keys compared in words of eight and four bytes and a byte left over, and records
        // longer than the swap's chunk.
        SortCase{"FiveByteKey", 300, 7, 2, 6, 1, AllBytes()},
        SortCase{"LongKeyOfLongRecords", 300, 40, 2, 38, 3, AllBytes()},
        SortCase{"LongKeysOfBytesAroundTheSign", 300, 40, 1, 29, 0, "\x7f\x80"},
        SortCase{"LargerThan64KB", 10000, 12, 1, 12, 0, kNames},
        SortCase{"LargerThan64KBColumnKey", 10000, 12, 10, 12, 7, "ABCD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortFarRecords, EveryArrangementOfUpToFourRecords) {
  // Every sequence of keys drawn from three values, and a tag byte to follow each record.
  for (std::size_t count = 0; count <= 4; ++count) {
    // Ends as 3 to the power of count, so 81 for four records; starting from 1 lets the empty
    // table be tried once.
    std::size_t arrangements = 1;
    for (std::size_t k = 0; k < count; ++k) arrangements *= 3;
    for (std::size_t a = 0; a < arrangements; ++a) {
      std::vector<Record> records;
      // The digits of this number in base 3 choose the keys, lowest digit first. With two records,
      // arrangement 5 gives 5 % 3 = 2, an 'A', and then 1, the byte 0x90, which has to sort in
      // front of it.
      std::size_t code = a;
      for (std::size_t k = 0; k < count; ++k) {
        records.push_back({static_cast<unsigned char>("B\x90"
                                                      "A"[code % 3]),
                           static_cast<unsigned char>('0' + k)});
        code /= 3;
      }
      for (long base : {0L, 2L}) {
        SCOPED_TRACE("count " + std::to_string(count) + " arrangement " + std::to_string(a) +
                     " base " + std::to_string(base));
        ExpectSortsLikeReference(records, 2, 1, 1, base);
      }
    }
  }
}

TEST(SortFarRecords, HighBytesOrderBeforeLetters) {
  Table table({{'B', 'O', 'B'},
               {0xE9, 'T', 'E'},
               {'A', 'N', 'N'},
               {0x80, 'X', 'X'},
               {'z', 'z', 'z'},
               {0xFF, 'A', 'A'}},
              3, 0);
  table.Sort(1, 3, 6);
  // As signed numbers the first bytes are -128, -23, -1, 65, 66 and 122.
  const std::vector<Record> want = {{0x80, 'X', 'X'}, {0xE9, 'T', 'E'}, {0xFF, 'A', 'A'},
                                    {'A', 'N', 'N'},  {'B', 'O', 'B'},  {'z', 'z', 'z'}};
  EXPECT_EQ(table.Records(6), want);
}

TEST(SortFarRecords, LastThreeColumnsDecideAndTheRestTravels) {
  Table table({Record{'Z', 'Z', 'C'}, Record{'Y', 'Y', 'A'}, Record{'X', 'X', 'B'}}, 3, 1);
  // The key is the third column alone; the first two columns would give a different order if they
  // were compared.
  table.Sort(3, 3, 3);
  const std::vector<Record> want = {{'Y', 'Y', 'A'}, {'X', 'X', 'B'}, {'Z', 'Z', 'C'}};
  EXPECT_EQ(table.Records(3), want);
}

TEST(SortFarRecords, ManyEqualKeysKeepTheirRecords) {
  // Equal keys, every record told apart by its tag in the non-key bytes.
  std::vector<Record> records;
  // The tag is n in two bytes, low byte first, so all 2000 records differ. With one key
  // throughout, the key comparison cannot fail and the comparison of whole records does the work.
  for (int n = 0; n < 2000; ++n) {
    records.push_back(
        {static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8), 'K', 'E', 'Y'});
  }
  ExpectSortsLikeReference(records, 5, 3, 5, 0);
  ExpectSortsLikeReference(records, 5, 3, 5, 11);
}

TEST(SortFarRecords, OrderedAndReversedInputs) {
  std::vector<Record> up;
  for (int n = 0; n < 3000; ++n) {
    // Splits n into its high part and its low seven bits: 300 becomes 2 and 44. The high part
    // reaches only 23.
    up.push_back({static_cast<unsigned char>(n >> 7), static_cast<unsigned char>(n & 0x7F)});
  }
  std::vector<Record> down(up.rbegin(), up.rend());
  // Both bytes stay below 128, so the table is in key order already.
  ExpectSortsLikeReference(up, 2, 1, 2, 0);
  ExpectSortsLikeReference(down, 2, 1, 2, 0);
  // Organ pipe: rising then falling.
  std::vector<Record> pipe(up.begin(), up.begin() + 1500);
  // The second half of the falling table runs from 1499 down to 0, so each key of the rising half
  // appears twice.
  pipe.insert(pipe.end(), down.begin() + 1500, down.end());
  ExpectSortsLikeReference(pipe, 2, 1, 2, 3);
}

TEST(SortFarRecords, CountSmallerThanTheTableSortsOnlyThePrefix) {
  Table table({{'D'}, {'C'}, {'B'}, {'A'}}, 1, 0);
  // Only D and C are in the count; B and A sort before them but must stay behind.
  table.Sort(1, 1, 2);
  const std::vector<Record> want = {{'C'}, {'D'}, {'B'}, {'A'}};
  EXPECT_EQ(table.Records(4), want);
}

TEST(SortFarRecords, KeyOutsideTheRecordLeavesTheTableAlone) {
  const std::vector<Record> records = {{'B', 'A'}, {'A', 'B'}};
  struct Geometry {
    int record_length, first, last;
  };
  // In turn: a first column below 1, a last column beyond the record, a first column after the
  // last, and a record length of zero.
  for (const Geometry& g :
       {Geometry{2, 0, 1}, Geometry{2, 2, 3}, Geometry{2, 2, 1}, Geometry{0, 1, 1}}) {
    Table table(records, 2, 0);
    const std::vector<unsigned char> before = table.storage;
    // Called directly because Table::Sort would pass the table's own record length of 2 and never
    // the zero under test.
    SortFarRecords(FarBlock(table.storage), table.base, g.record_length, g.first, g.last, 2);
    EXPECT_EQ(table.storage, before) << g.record_length << " " << g.first << " " << g.last;
  }
}

}  // namespace
}  // namespace keldar
