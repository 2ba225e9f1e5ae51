// The radix sort of 12-byte records against a reference order of the same records, for
// tables of every length around the points where its method changes and for every kind of
// byte.
#include "services/core/far_sort_radix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace keldar {
namespace {

using Record = std::array<unsigned char, kRadixRecordLength>;

enum class Bytes { Names, Any, FewValues, OneValue, MixedCaseNames };

std::vector<Record> Records(std::size_t count, Bytes bytes, std::mt19937& random) {
  std::vector<Record> records(count);
  for (Record& record : records) {
    switch (bytes) {
      case Bytes::Names: {
        // Names as a directory holds them: blank-padded, in no order.
        char name[32];
        const unsigned n = random() % 2000000;
        std::snprintf(name, sizeof name, "%c%u.SC1", 'A' + static_cast<int>(n % 26), n / 26);
        std::string padded(name);
        padded.resize(kRadixRecordLength, ' ');
        std::copy(padded.begin(), padded.end(), record.begin());
        break;
      }
      case Bytes::Any:
        for (unsigned char& c : record) c = static_cast<unsigned char>(random());
        break;
      case Bytes::FewValues:
        // Signed and unsigned orders differ here: 0x7F sorts after 0x80.
        for (unsigned char& c : record) {
          static constexpr unsigned char kValues[] = {0x00, 0x7F, 0x80, 0xFF, ' '};
          c = kValues[random() % 5];
        }
        break;
      case Bytes::OneValue: record.fill('A'); break;
      case Bytes::MixedCaseNames: {
        // Host names whose letters are of either case, many of one DOS name; bytes next to
        // the letters ('@', '[', '`', '{') and of code page 437's upper half among them.
        static constexpr unsigned char kBytes[] = {'a', 'A', 'z', 'Z',  '@',  '[', '`',
                                                   '{', '0', ' ', 0x82, 0x90, 'b', 'B'};
        for (unsigned char& c : record) c = kBytes[random() % (random() % 2 == 0 ? 4 : 14)];
        break;
      }
    }
  }
  return records;
}

// The records in the order of their bytes taken as signed 8-bit numbers, the first first.
std::vector<Record> ReferenceOrder(std::vector<Record> records) {
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
          return static_cast<signed char>(x) < static_cast<signed char>(y);
        });
  });
  return records;
}

// The ASCII letters of a record made upper case.
Record Folded(Record record) {
  for (unsigned char& c : record) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  }
  return record;
}

bool SignedLess(const Record& a, const Record& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return static_cast<signed char>(x) < static_cast<signed char>(y);
      });
}

// The rows in the order of their DOS names (letters as upper case), and rows of one DOS
// name in the order of their own bytes.
std::vector<Record> DosNameOrder(std::vector<Record> records) {
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    const Record x = Folded(a), y = Folded(b);
    return x != y ? SignedLess(x, y) : SignedLess(a, b);
  });
  return records;
}

TEST(FarSortRadix, OrdersAsSignedBytesFirstByteFirst) {
  std::mt19937 random(22);
  for (const Bytes bytes : {Bytes::Names, Bytes::Any, Bytes::FewValues, Bytes::OneValue}) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{63},
                                    std::size_t{64}, std::size_t{65}, std::size_t{1000},
                                    std::size_t{65536}, std::size_t{65537}, std::size_t{200000}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(bytes)) + ": " + std::to_string(count));
      const std::vector<Record> records = Records(count, bytes, random);
      // The records laid end to end, with guard bytes behind them that must stay.
      std::vector<unsigned char> table(count * kRadixRecordLength + 16, 0xA5);
      for (std::size_t i = 0; i < count; ++i) {
        std::copy(records[i].begin(), records[i].end(), table.begin() + i * kRadixRecordLength);
      }
      SortTwelveByteRecords(table.data(), count);
      const std::vector<Record> want = ReferenceOrder(records);
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(
            std::equal(want[i].begin(), want[i].end(), table.begin() + i * kRadixRecordLength))
            << "record " << i + 1 << " of " << count;
      }
      ASSERT_TRUE(std::all_of(table.end() - 16, table.end(), [](unsigned char c) {
        return c == 0xA5;
      })) << "a byte behind the table";
    }
  }
}

TEST(FarSortRadix, OrdersHostNamesByTheirDosNamesAndThenByTheirBytes) {
  std::mt19937 random(23);
  for (const Bytes bytes : {Bytes::MixedCaseNames, Bytes::Names, Bytes::Any, Bytes::FewValues}) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{63}, std::size_t{64},
          std::size_t{1000}, std::size_t{65536}, std::size_t{65537}, std::size_t{200000}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(bytes)) + ": " + std::to_string(count));
      std::vector<Record> records = Records(count, bytes, random);
      std::vector<unsigned char> table(count * kRadixRecordLength);
      for (std::size_t i = 0; i < count; ++i) {
        std::copy(records[i].begin(), records[i].end(), table.begin() + i * kRadixRecordLength);
      }
      SortDosNameRows(table.data(), count);
      const std::vector<Record> want = DosNameOrder(std::move(records));
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(
            std::equal(want[i].begin(), want[i].end(), table.begin() + i * kRadixRecordLength))
            << "row " << i + 1 << " of " << count;
      }
    }
  }
}

}  // namespace
}  // namespace keldar
