// The scenery catalogue, read from the directory.
#include "scenery/scenery_catalogue.h"

#include <string>

#include "services/dos/dos_files.h"

namespace keldar {

namespace {

// Read runs one directory search with Lists as its filter, and Find then looks a name up among the
// names kept.
constexpr int kDirectoryBit = 16;

}  // namespace

SceneryCatalogue SceneryCatalogue::Read(DosFiles& dos, std::string_view pattern,
                                        int directory_filter) {
  SceneryCatalogue catalogue;
  // Directories are searched for where the filter asks for them.
  const DosResult<dos::ListedNames> listed =
      dos.SearchPatterns({std::string(pattern)}, directory_filter & kDirectoryBit, false,
                         [&](const FoundFile& found) { return Lists(found, directory_filter); });
  // A failed search is not reported to the caller: the catalogue just keeps its
  // default-constructed names.
  if (listed) catalogue.names_ = *listed;
  return catalogue;
}

bool SceneryCatalogue::Lists(const FoundFile& found, int directory_filter) {
  // The masked attribute is 0 or 16, so a filter of any other value lists nothing; attribute 17
  // gives 16 and passes only filter 16.
  return (found.attribute & kDirectoryBit) == directory_filter && found.name != ".";
}

std::optional<long> SceneryCatalogue::Find(std::string_view name) const {
  const std::optional<std::size_t> place = names_.Find(name);
  // This tests presence, not the number: place 0 is a valid find.
  if (!place) return std::nullopt;
  return static_cast<long>(*place);
}

}  // namespace keldar
