// The name table's sort gives the order SortFarRecords gives, for tables of every length
// around the points where its method changes and for every kind of byte.
#include "scenery/name_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "services/core/far_strings.h"

namespace keldar {
namespace {

enum class Bytes { Names, Any, FewValues, OneValue };

std::vector<unsigned char> Table(std::size_t count, Bytes bytes, std::mt19937& random) {
  std::vector<unsigned char> table(count * kSortedSlotLength);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char* slot = table.data() + i * kSortedSlotLength;
    switch (bytes) {
      case Bytes::Names: {
        // Names as a directory holds them: blank-padded, in no order.
        char name[32];
        const unsigned n = random() % 2000000;
        std::snprintf(name, sizeof name, "%c%u.SC1", 'A' + static_cast<int>(n % 26), n / 26);
        std::string padded(name);
        padded.resize(kSortedSlotLength, ' ');
        std::copy(padded.begin(), padded.end(), slot);
        break;
      }
      case Bytes::Any:
        for (std::size_t k = 0; k < kSortedSlotLength; ++k)
          slot[k] = static_cast<unsigned char>(random());
        break;
      case Bytes::FewValues:
        // Signed and unsigned orders differ here: 0x7F sorts after 0x80.
        for (std::size_t k = 0; k < kSortedSlotLength; ++k) {
          static constexpr unsigned char kValues[] = {0x00, 0x7F, 0x80, 0xFF, ' '};
          slot[k] = kValues[random() % 5];
        }
        break;
      case Bytes::OneValue:
        for (std::size_t k = 0; k < kSortedSlotLength; ++k) slot[k] = 'A';
        break;
    }
  }
  return table;
}

TEST(NameSort, OrdersAsTheFarTableSortDoes) {
  std::mt19937 random(22);
  for (const Bytes bytes : {Bytes::Names, Bytes::Any, Bytes::FewValues, Bytes::OneValue}) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{63},
                                    std::size_t{64}, std::size_t{65}, std::size_t{1000},
                                    std::size_t{65536}, std::size_t{65537}, std::size_t{200000}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(bytes)) + ": " + std::to_string(count));
      std::vector<unsigned char> table = Table(count, bytes, random);
      // The far table's slots begin after its first word.
      std::vector<unsigned char> far(2 + table.size(), ' ');
      std::copy(table.begin(), table.end(), far.begin() + 2);
      SortFarRecords(FarBlock(far.data(), far.size()), 2, 12, 1, 12, static_cast<long>(count));
      SortNameSlots(table.data(), count);
      ASSERT_TRUE(std::equal(table.begin(), table.end(), far.begin() + 2));
    }
  }
}

}  // namespace
}  // namespace keldar
