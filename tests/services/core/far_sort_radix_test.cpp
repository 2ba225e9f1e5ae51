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

enum class Bytes { Names, Any, FewValues, OneValue };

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

}  // namespace
}  // namespace keldar
