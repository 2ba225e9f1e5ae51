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

// A slot as the numbers that sort it: its first eight bytes and its last four, and, for
// rows sorted by their DOS names, which of its bytes were lower-case letters (bit 11 for the
// first byte), the least significant part.
struct Key {
  std::uint64_t head;
  std::uint32_t tail;
  std::uint16_t lower = 0;
  bool operator<(const Key& other) const {
    if (head != other.head) return head < other.head;
    if (tail != other.tail) return tail < other.tail;
    return lower < other.lower;
  }
  // Byte k of the slot, its top bit flipped; bytes 12 and 13 are those of lower.
  unsigned Byte(std::size_t k) const {
    if (k < 8) return static_cast<unsigned>(head >> (56 - 8 * k)) & 0xFFu;
    if (k < kSlot) return static_cast<unsigned>(tail >> (24 - 8 * (k - 8))) & 0xFFu;
    return k == kSlot ? static_cast<unsigned>(lower >> 8) : static_cast<unsigned>(lower & 0xFFu);
  }
};

// How slots compare: on their bytes as they are, or on the DOS names of host names
// (ASCII letters as upper case) and then on the bytes.
enum class Order { Bytes, DosNames };

unsigned char Folded(unsigned char byte) { return byte >= 'a' && byte <= 'z' ? byte - 32 : byte; }

template <Order kOrder>
Key KeyOf(const unsigned char* slot) {
  unsigned char bytes[kSlot];
  std::memcpy(bytes, slot, kSlot);
  std::uint16_t lower = 0;
  if constexpr (kOrder == Order::DosNames) {
    for (std::size_t i = 0; i < kSlot; ++i) {
      if (Folded(bytes[i]) == bytes[i]) continue;
      bytes[i] = Folded(bytes[i]);
      lower |= static_cast<std::uint16_t>(1u << (kSlot - 1 - i));
    }
  }
  std::uint64_t head;
  std::uint32_t tail;
  std::memcpy(&head, bytes, 8);
  std::memcpy(&tail, bytes + 8, 4);
  if constexpr (std::endian::native == std::endian::little) {
    head = __builtin_bswap64(head);
    tail = __builtin_bswap32(tail);
  }
  return {head ^ 0x8080808080808080u, tail ^ 0x80808080u, lower};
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
  for (std::size_t i = 0; i < kSlot; ++i) {
    if ((key.lower >> (kSlot - 1 - i)) & 1u) slot[i] = static_cast<unsigned char>(slot[i] + 32);
  }
}

Slot Load(const unsigned char* at) {
  Slot slot;
  std::memcpy(slot.data(), at, kSlot);
  return slot;
}

void Store(unsigned char* at, const Slot& slot) { std::memcpy(at, slot.data(), kSlot); }

template <Order kOrder>
unsigned Bucket(const unsigned char* slot, std::size_t depth) {
  const unsigned char byte = kOrder == Order::DosNames ? Folded(slot[depth]) : slot[depth];
  return byte ^ 0x80u;
}

template <Order kOrder>
class SlotSorter {
 public:
  void SortRun(unsigned char* first, std::size_t count, std::size_t depth);

 private:
  void SortNumbered(unsigned char* first, std::size_t count);
  void PartByByte(unsigned char* first, std::size_t count, std::size_t depth);

  std::vector<Key> keys_;
  std::vector<Key> spare_;
};

template <Order kOrder>
void SlotSorter<kOrder>::SortNumbered(unsigned char* first, std::size_t count) {
  keys_.resize(count);
  for (std::size_t i = 0; i < count; ++i) keys_[i] = KeyOf<kOrder>(first + i * kSlot);
  if (count < kComparedRun) {
    std::sort(keys_.begin(), keys_.end());
  } else {
    // Only the bytes in which the run's slots differ need a pass.
    Key all_ones{~std::uint64_t{0}, ~std::uint32_t{0}, 0xFFFF};
    Key any_one{0, 0, 0};
    for (const Key& key : keys_) {
      all_ones.head &= key.head;
      all_ones.tail &= key.tail;
      all_ones.lower &= key.lower;
      any_one.head |= key.head;
      any_one.tail |= key.tail;
      any_one.lower |= key.lower;
    }
    const Key differing{all_ones.head ^ any_one.head, all_ones.tail ^ any_one.tail,
                        static_cast<std::uint16_t>(all_ones.lower ^ any_one.lower)};
    spare_.resize(count);
    for (std::size_t k = kSlot + 2; k-- > 0;) {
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
template <Order kOrder>
void SlotSorter<kOrder>::PartByByte(unsigned char* first, std::size_t count, std::size_t depth) {
  std::array<std::size_t, 256> sizes{};
  for (std::size_t i = 0; i < count; ++i) ++sizes[Bucket<kOrder>(first + i * kSlot, depth)];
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
      unsigned to = Bucket<kOrder>(carried.data(), depth);
      while (to != b) {
        unsigned char* place = first + next[to]++ * kSlot;
        const Slot found = Load(place);
        Store(place, carried);
        carried = found;
        to = Bucket<kOrder>(carried.data(), depth);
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

// Sorts a run whose slots agree in their first `depth` bytes. Slots that agree in all of
// them are the same bytes, or, by DOS names, rows of one DOS name, whose lower-case letters
// still order them.
template <Order kOrder>
void SlotSorter<kOrder>::SortRun(unsigned char* first, std::size_t count, std::size_t depth) {
  if (count < 2 || (depth == kSlot && kOrder == Order::Bytes)) return;
  if (count <= kNumberedRun || depth == kSlot) {
    SortNumbered(first, count);
  } else {
    PartByByte(first, count, depth);
  }
}

}  // namespace

void SortTwelveByteRecords(unsigned char* records, std::size_t count) {
  SlotSorter<Order::Bytes> sorter;
  sorter.SortRun(records, count, 0);
}

void SortDosNameRows(unsigned char* rows, std::size_t count) {
  SlotSorter<Order::DosNames> sorter;
  sorter.SortRun(rows, count, 0);
}

}  // namespace keldar
