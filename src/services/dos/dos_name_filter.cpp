// A filter of names: two bits a name, at places its hash gives.
#include "services/dos/dos_name_filter.h"

#include <algorithm>
#include <bit>

#include "services/dos/dos_names.h"

namespace keldar::dos {
namespace {

// Bits a name, for about 5 % false "maybe"s with two bits each.
constexpr std::size_t kBitsPerName = 8;
constexpr std::size_t kFewestBits = 1 << 12;
constexpr std::size_t kMostBits = std::size_t{1} << 27;

}  // namespace

NameFilter::NameFilter(std::size_t names) {
  const std::size_t bits = std::bit_ceil(std::clamp(names * kBitsPerName, kFewestBits, kMostBits));
  words_.assign(bits / 64, 0);
  mask_ = bits - 1;
}

std::uint64_t NameFilter::Hash(std::string_view name) {
  // FNV-1a over the upper-case form of every byte, then mixed so that both halves spread.
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(UpperAscii(c));
    hash *= 0x100000001b3u;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  hash ^= hash >> 33;
  return hash;
}

void NameFilter::AddHash(std::uint64_t hash) {
  const std::uint64_t first = hash & mask_;
  const std::uint64_t second = (hash >> 32) & mask_;
  words_[first / 64] |= std::uint64_t{1} << (first % 64);
  words_[second / 64] |= std::uint64_t{1} << (second % 64);
}

bool NameFilter::MayHoldHash(std::uint64_t hash) const {
  const std::uint64_t first = hash & mask_;
  const std::uint64_t second = (hash >> 32) & mask_;
  return (words_[first / 64] >> (first % 64) & 1u) != 0 &&
         (words_[second / 64] >> (second % 64) & 1u) != 0;
}

}  // namespace keldar::dos
