// A filter of names (a Bloom filter): it tells for certain that a name was never added,
// and of a name that was, that it may have been, without keeping the names themselves. A
// read of a large directory uses it to learn which names have no twin in another case
// without holding every name it saw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace keldar::dos {

class NameFilter {
 public:
  // Room for about `names` names at a few per cent of false "maybe"s.
  explicit NameFilter(std::size_t names);

  // Names are taken without regard to ASCII case: "Alps" and "ALPS" are the same name.
  void Add(std::string_view name) { AddHash(Hash(name)); }
  bool MayHold(std::string_view name) const { return MayHoldHash(Hash(name)); }

  // The same for a name's hash, to look at once and add after.
  static std::uint64_t Hash(std::string_view name);
  void AddHash(std::uint64_t hash);
  bool MayHoldHash(std::uint64_t hash) const;

 private:
  std::vector<std::uint64_t> words_;
  std::uint64_t mask_ = 0;  // of a bit's place
};

}  // namespace keldar::dos
