/*
 * Stores packed entries in an anonymous mapping that Add fills and TakeLast empties from the end,
 * both resizing it through Remap. A resize may move the mapping, so no pointer into it outlasts
 * one. For the entries taken to be free of twins, KeepFirstOfEach has to run after the last Add
 * and before the first TakeLast.
 */
#include "services/dos/dos_held_back.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace keldar::dos {

namespace {

constexpr std::size_t kFirstRoom = 256;
constexpr std::uint16_t kLowerCaseBits = 0x0FFF;
// Pages are given back once this much of the mapping lies beyond the entries.
constexpr std::size_t kGiveBackBytes = 64 * 1024;

std::size_t PageBytes(std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

HeldBackEntries::~HeldBackEntries() {
  if (entries_ != nullptr) munmap(entries_, bytes_);
}

void HeldBackEntries::Add(const Entry& entry) {
  if (count_ == room_) Remap(room_ == 0 ? kFirstRoom : room_ * 2);
  // With type 8 and mask 0x003 the word is 0x8003.
  entries_[count_++] = {entry.dos_name,
                        static_cast<std::uint16_t>((entry.lower_case & kLowerCaseBits) |
                                                   static_cast<unsigned>(entry.type & 0x0F) << 12)};
}

HeldBackEntries::Entry HeldBackEntries::TakeLast() {
  // Copied out first, since the Remap below may move or unmap its page.
  const Entry last = Unpack(entries_[--count_]);
  // Trimming at 128 KiB spare down to about 64 KiB leaves thousands of takes between two remaps.
  if (bytes_ - count_ * sizeof(Packed) >= 2 * kGiveBackBytes) {
    Remap(std::max(count_, std::size_t{1}) + kGiveBackBytes / sizeof(Packed));
  }
  return last;
}

HeldBackEntries::Entry HeldBackEntries::Unpack(const Packed& packed) {
  return {packed.dos_name, static_cast<std::uint16_t>(packed.lower_and_type & kLowerCaseBits),
          static_cast<unsigned char>(packed.lower_and_type >> 12)};
}

// Twins lie together, the first in byte order first: the smallest mask.
void HeldBackEntries::SortByName(Packed* first, std::size_t count) {
  std::sort(first, first + count, [](const Packed& a, const Packed& b) {
    const int order = std::memcmp(a.dos_name.data(), b.dos_name.data(), kPaddedNameLength);
    if (order != 0) return order < 0;
    return (a.lower_and_type & kLowerCaseBits) < (b.lower_and_type & kLowerCaseBits);
  });
}

void HeldBackEntries::Remap(std::size_t room) {
  const std::size_t bytes = PageBytes(room * sizeof(Packed));
  void* mapped = entries_ == nullptr ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                     : mremap(entries_, bytes_, bytes, MREMAP_MAYMOVE);
  // The members are still unchanged here, so the old mapping stays valid and the destructor frees
  // it.
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  entries_ = static_cast<Packed*>(mapped);
  bytes_ = bytes;
  // Rounding up to pages gives extra room: 256 entries need 3,584 bytes, and a 4,096-byte page
  // holds 292.
  room_ = bytes / sizeof(Packed);
}

}  // namespace keldar::dos
