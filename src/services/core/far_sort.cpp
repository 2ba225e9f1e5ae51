// The in-place sort of fixed-length records in a caller-owned table: an iterative
// quicksort with a median-of-three pivot, ordered by a key column range whose bytes
// compare as signed 8-bit values; tables of 12-byte records keyed on the whole record go to
// the radix sort of far_sort_radix.h instead.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "services/core/far_sort_radix.h"
#include "services/core/far_strings.h"

namespace keldar {

namespace {

// One pending range: the byte offset of its first record and its number of records.
struct Range {
  std::size_t first;
  std::size_t count;
};

// The smaller range is always sorted first, so the stack never holds more than
// 1 + log2(count) entries; this covers any count a size_t can hold.
constexpr std::size_t kStackEntries = 66;

constexpr std::uint64_t kTopBits = 0x8080808080808080;

// The order of two words loaded from memory whose bytes compare as signed 8-bit values, the
// first byte first.
int OrderOfWords(std::uint64_t x, std::uint64_t y) {
  if constexpr (std::endian::native == std::endian::little) {
    x = __builtin_bswap64(x);
    y = __builtin_bswap64(y);
  }
  x ^= kTopBits;
  y ^= kTopBits;
  return x < y ? -1 : 1;
}

class RecordTable {
 public:
  RecordTable(unsigned char* data, std::size_t record_length, std::size_t key_offset,
              std::size_t key_length)
      : data_(data), record_(record_length), key_offset_(key_offset), key_(key_length) {}

  // Negative, zero or positive as the first key orders before, with or after the second.
  // With each byte's top bit flipped, signed bytes order as unsigned ones do, and then
  // eight (or four) of them at a time order as one big-endian word.
  int Compare(const unsigned char* a, const unsigned char* b) const {
    std::size_t k = 0;
    for (; k + 8 <= key_; k += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      if (x != y) return OrderOfWords(x, y);
    }
    if (k + 4 <= key_) {
      std::uint32_t x;
      std::uint32_t y;
      std::memcpy(&x, a + k, 4);
      std::memcpy(&y, b + k, 4);
      // Widened to 64 bits, the four bytes still order first byte first.
      if (x != y) return OrderOfWords(std::uint64_t{x}, std::uint64_t{y});
      k += 4;
    }
    for (; k < key_; ++k) {
      const int x = static_cast<signed char>(a[k]);
      const int y = static_cast<signed char>(b[k]);
      if (x != y) return x - y;
    }
    return 0;
  }
  const unsigned char* Key(std::size_t record) const { return data_ + record + key_offset_; }
  int CompareRecords(std::size_t a, std::size_t b) const { return Compare(Key(a), Key(b)); }

  void Swap(std::size_t a, std::size_t b) {
    if (a == b) return;
    unsigned char* x = data_ + a;
    unsigned char* y = data_ + b;
    unsigned char held[32];
    for (std::size_t k = 0; k < record_; k += sizeof held) {
      const std::size_t n = std::min(sizeof held, record_ - k);
      std::memcpy(held, x + k, n);
      std::memcpy(x + k, y + k, n);
      std::memcpy(y + k, held, n);
    }
  }

 private:
  unsigned char* data_;
  std::size_t record_;
  std::size_t key_offset_;
  std::size_t key_;
};

}  // namespace

void SortFarRecords(FarBlock block, long base, int record_length, int first_column, int last_column,
                    long count) {
  if (count < 2) return;
  // A key outside its record has no order to sort by.
  if (record_length < 1 || first_column < 1 || last_column < first_column ||
      last_column > record_length || base < 0) {
    return;
  }
  const std::size_t r = static_cast<std::size_t>(record_length);
  // The whole record is the key: records of equal keys are the same bytes, so the radix
  // sort's order is this sort's, byte for byte.
  if (r == kRadixRecordLength && first_column == 1 && last_column == record_length) {
    SortTwelveByteRecords(block.data() + base, static_cast<std::size_t>(count));
    return;
  }
  const std::size_t key_length = static_cast<std::size_t>(last_column - first_column + 1);
  RecordTable table(block.data(), r, static_cast<std::size_t>(first_column - 1), key_length);
  std::vector<unsigned char> pivot(key_length);

  Range stack[kStackEntries];
  std::size_t top = 0;
  stack[0] = {static_cast<std::size_t>(base), static_cast<std::size_t>(count)};

  for (;;) {
    const Range range = stack[top];
    if (range.count < 2) {
      if (top == 0) return;
      --top;
      continue;
    }
    const std::size_t f = range.first;
    const std::size_t last = f + (range.count - 1) * r;
    const std::size_t mid = f + (range.count / 2) * r;

    if (table.CompareRecords(mid, last) > 0) table.Swap(mid, last);
    if (table.CompareRecords(f, last) > 0) table.Swap(f, last);
    if (table.CompareRecords(f, mid) > 0) table.Swap(f, mid);

    // A copy, so that the swaps below cannot move the pivot.
    const unsigned char* mid_key = table.Key(mid);
    pivot.assign(mid_key, mid_key + key_length);

    std::size_t i = f;
    std::size_t j = last;
    for (;;) {
      while (table.Compare(table.Key(i), pivot.data()) < 0) i += r;
      while (table.Compare(table.Key(j), pivot.data()) > 0) j -= r;
      if (i > j) break;
      if (i < j) table.Swap(i, j);
      i += r;
      // j stays at the block's first byte rather than step in front of it.
      if (j >= r) j -= r;
      if (!(i < j)) break;
    }

    const std::size_t left_count = j >= f ? (j - f) / r + 1 : 0;
    const std::size_t right_count = last >= i ? (last - i) / r + 1 : 0;
    if (right_count >= left_count) {
      stack[top] = {i, right_count};
      stack[++top] = {f, left_count};
    } else {
      stack[top] = {f, left_count};
      stack[++top] = {i, right_count};
    }
  }
}

}  // namespace keldar
