// The 12-byte records (slots, below) are sorted as numbers that stand for them: a slot's
// first eight bytes and its last four, each byte's top bit flipped (so that signed bytes
// order as unsigned ones do), the first byte most significant. A run of a few thousand
// slots is copied out as such numbers and sorted by a least-significant-byte-first radix
// sort over the bytes that vary in it, then copied back; a longer run is first parted in
// place by its next byte into 256 runs (an American flag sort), so that the room the
// numbers take stays bounded however large the table.
#include "services/core/far_sort_radix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace keldar {

namespace {

constexpr std::size_t kSlot = kRadixRecordLength;
// A run of at most this many slots is sorted as numbers; a longer one is parted first.
constexpr std::size_t kNumberedRun = 1 << 16;
// Below this many numbers, a comparison sort is quicker than passes over 256 counts.
constexpr std::size_t kComparedRun = 64;

using Slot = std::array<unsigned char, kSlot>;

struct Key {
  std::uint64_t head;
  std::uint32_t tail;
  bool operator<(const Key& other) const {
    return head != other.head ? head < other.head : tail < other.tail;
  }
  // Byte k of the slot, its top bit flipped.
  unsigned Byte(std::size_t k) const {
    return k < 8 ? static_cast<unsigned>(head >> (56 - 8 * k)) & 0xFFu
                 : static_cast<unsigned>(tail >> (24 - 8 * (k - 8))) & 0xFFu;
  }
};

Key KeyOf(const unsigned char* slot) {
  std::uint64_t head;
  std::uint32_t tail;
  std::memcpy(&head, slot, 8);
  std::memcpy(&tail, slot + 8, 4);
  if constexpr (std::endian::native == std::endian::little) {
    head = __builtin_bswap64(head);
    tail = __builtin_bswap32(tail);
  }
  return {head ^ 0x8080808080808080u, tail ^ 0x80808080u};
}

void StoreKey(unsigned char* slot, const Key& key) {
  std::uint64_t head = key.head ^ 0x8080808080808080u;
  std::uint32_t tail = key.tail ^ 0x80808080u;
  if constexpr (std::endian::native == std::endian::little) {
    head = __builtin_bswap64(head);
    tail = __builtin_bswap32(tail);
  }
  std::memcpy(slot, &head, 8);
  std::memcpy(slot + 8, &tail, 4);
}

Slot Load(const unsigned char* at) {
  Slot slot;
  std::memcpy(slot.data(), at, kSlot);
  return slot;
}

void Store(unsigned char* at, const Slot& slot) { std::memcpy(at, slot.data(), kSlot); }

unsigned Bucket(const unsigned char* slot, std::size_t depth) { return slot[depth] ^ 0x80u; }

class SlotSorter {
 public:
  void SortRun(unsigned char* first, std::size_t count, std::size_t depth);

 private:
  void SortNumbered(unsigned char* first, std::size_t count);
  void PartByByte(unsigned char* first, std::size_t count, std::size_t depth);

  std::vector<Key> keys_;
  std::vector<Key> spare_;
};

void SlotSorter::SortNumbered(unsigned char* first, std::size_t count) {
  keys_.resize(count);
  for (std::size_t i = 0; i < count; ++i) keys_[i] = KeyOf(first + i * kSlot);
  if (count < kComparedRun) {
    std::sort(keys_.begin(), keys_.end());
  } else {
    // Only the bytes in which the run's slots differ need a pass.
    Key all_ones{~std::uint64_t{0}, ~std::uint32_t{0}};
    Key any_one{0, 0};
    for (const Key& key : keys_) {
      all_ones.head &= key.head;
      all_ones.tail &= key.tail;
      any_one.head |= key.head;
      any_one.tail |= key.tail;
    }
    const Key differing{all_ones.head ^ any_one.head, all_ones.tail ^ any_one.tail};
    spare_.resize(count);
    for (std::size_t k = kSlot; k-- > 0;) {
      if (differing.Byte(k) == 0) continue;
      std::array<std::size_t, 256> at{};
      for (const Key& key : keys_) ++at[key.Byte(k)];
      std::size_t sum = 0;
      for (std::size_t& place : at) sum += std::exchange(place, sum);
      for (const Key& key : keys_) spare_[at[key.Byte(k)]++] = key;
      keys_.swap(spare_);
    }
  }
  for (std::size_t i = 0; i < count; ++i) StoreKey(first + i * kSlot, keys_[i]);
}

// Parts a run whose slots agree in their first `depth` bytes by byte depth, in place, and
// sorts each part.
void SlotSorter::PartByByte(unsigned char* first, std::size_t count, std::size_t depth) {
  std::array<std::size_t, 256> sizes{};
  for (std::size_t i = 0; i < count; ++i) ++sizes[Bucket(first + i * kSlot, depth)];
  std::array<std::size_t, 256> next;
  std::array<std::size_t, 256> end;
  std::size_t at = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    next[b] = at;
    at += sizes[b];
    end[b] = at;
  }
  // Each slot is carried to the next free place of its part, the one found there taken on
  // in its stead, until the place reached is its own.
  for (unsigned b = 0; b < 256; ++b) {
    while (next[b] < end[b]) {
      Slot carried = Load(first + next[b] * kSlot);
      unsigned to = Bucket(carried.data(), depth);
      while (to != b) {
        unsigned char* place = first + next[to]++ * kSlot;
        const Slot found = Load(place);
        Store(place, carried);
        carried = found;
        to = Bucket(carried.data(), depth);
      }
      Store(first + next[b]++ * kSlot, carried);
    }
  }
  std::size_t start = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    if (sizes[b] > 1) SortRun(first + start * kSlot, sizes[b], depth + 1);
    start += sizes[b];
  }
}

// Sorts a run whose slots agree in their first `depth` bytes.
void SlotSorter::SortRun(unsigned char* first, std::size_t count, std::size_t depth) {
  if (count < 2 || depth == kSlot) return;
  if (count <= kNumberedRun) {
    SortNumbered(first, count);
  } else {
    PartByByte(first, count, depth);
  }
}

}  // namespace

void SortTwelveByteRecords(unsigned char* records, std::size_t count) {
  SlotSorter sorter;
  sorter.SortRun(records, count, 0);
}

}  // namespace keldar
