// The entries with lower-case letters that one read of the directory holds back to its end,
// when the twins among them are known: 14 bytes each, in one mapping of its own that grows
// without being copied (its pages move) and gives its pages back as the entries are taken,
// so that they never need room beside the tables of names they go into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/dos/dos_names.h"

namespace keldar::dos {

class HeldBackEntries {
 public:
  struct Entry {
    PaddedName dos_name;           // upper case, blank-padded
    std::uint16_t lower_case = 0;  // LowerCaseMask of the host name
    unsigned char type = 0;        // DT_* as the directory read gives it
  };

  HeldBackEntries() = default;
  ~HeldBackEntries();
  HeldBackEntries(const HeldBackEntries&) = delete;
  HeldBackEntries& operator=(const HeldBackEntries&) = delete;

  void Add(const Entry& entry);
  std::size_t Count() const { return count_; }
  // Sorts the entries by DOS name and keeps, of each DOS name, only the one whose host name
  // comes first in byte order, and that only when keep(dos_name) holds.
  template <typename Keep>
  void KeepFirstOfEach(Keep keep);
  // The last entry, taken away. Count() must not be 0.
  Entry TakeLast();

 private:
  // An entry in 14 bytes: the type in the top four bits of the mask's word.
  struct Packed {
    PaddedName dos_name;
    std::uint16_t lower_and_type;
  };
  static_assert(sizeof(Packed) == 14);
  static Entry Unpack(const Packed& packed);
  static void SortByName(Packed* first, std::size_t count);
  // Maps room for this many entries, keeping those there are.
  void Remap(std::size_t room);

  Packed* entries_ = nullptr;
  std::size_t count_ = 0;
  std::size_t room_ = 0;   // entries
  std::size_t bytes_ = 0;  // of the mapping
};

template <typename Keep>
void HeldBackEntries::KeepFirstOfEach(Keep keep) {
  SortByName(entries_, count_);
  std::size_t kept = 0;
  PaddedName previous{};
  for (std::size_t i = 0; i < count_; ++i) {
    // Copied: the entries kept are moved down over those before it.
    const Packed entry = entries_[i];
    const bool twin = i > 0 && entry.dos_name == previous;
    previous = entry.dos_name;
    if (!twin && keep(entry.dos_name)) entries_[kept++] = entry;
  }
  count_ = kept;
}

}  // namespace keldar::dos
