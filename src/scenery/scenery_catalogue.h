// The scenery catalogue: the sceneries of the directory worked on, found in one read of it,
// in the order the picker lists them (each DOS name blank-padded to 12 characters, its
// bytes compared as signed numbers, as SortFarRecords orders the slots of a table).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/dos/dos_index.h"

namespace keldar {

class DosFiles;
struct FoundFile;

class SceneryCatalogue {
 public:
  // The entries of every file the search for pattern finds whose directory bit (16)
  // equals the filter, "." left out.
  static SceneryCatalogue Read(DosFiles& dos, std::string_view pattern, int directory_filter);
  // True when the catalogue lists an entry a search found: the rule Read keeps to.
  static bool Lists(const FoundFile& found, int directory_filter);

  long Count() const { return static_cast<long>(names_.Count()); }
  // The entry at a place (from 0) as a row of the list shows it: its DOS name and the
  // blanks that fill it out to 12 characters.
  std::string Row(long place) const {
    const dos::PaddedName row = names_.Row(static_cast<std::size_t>(place));
    return {row.data(), row.size()};
  }
  // The entry's DOS name.
  std::string Name(long place) const { return names_.Name(static_cast<std::size_t>(place)); }
  // The place of the entry of a DOS name, if the catalogue lists it.
  std::optional<long> Find(std::string_view name) const;

 private:
  dos::ListedNames names_;
};

}  // namespace keldar
