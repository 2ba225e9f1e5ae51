// The sceneries of the directory with their details, and the files the picker leaves out.
#include "scenery/scenery_listing.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "scenery/scenery_catalogue.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

constexpr int kDirectoryBit = 16;

}  // namespace

SceneryListing ListSceneries(DosFiles& dos) {
  // The static files as the catalogue lists them and, among them, the dynamic ones that a
  // static file's stem reaches, as ReadSceneryFiles finds them: files only.
  const std::vector<std::string> patterns{std::string("*").append(kStaticExtension),
                                          std::string("*").append(kDynamicExtension)};
  const DosResult<dos::ListedNames> listed =
      dos.SearchPatterns(patterns, 0, false, [](const FoundFile& found) {
        return found.pattern == 0 ? SceneryCatalogue::Lists(found, 0)
                                  : (found.attribute & kDirectoryBit) == 0;
      });
  const dos::ListedNames names = listed ? *listed : dos::ListedNames();
  dos::LeftOutScan left_out = dos.ScanLeftOut(std::string(kStaticExtension), names);

  // A dynamic file comes just before the static one of its stem in the listing's order:
  // their names differ only in the extension, and no other extension is listed.
  std::vector<std::size_t> statics;
  std::vector<std::size_t> dynamics;
  std::vector<std::optional<std::size_t>> dynamic_of;  // for each static file
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t last_dynamic = kNone;
  for (std::size_t place = 0; place < names.Count(); ++place) {
    const std::string name = names.Name(place);
    if (!name.ends_with(kStaticExtension)) {
      last_dynamic = place;
      continue;
    }
    statics.push_back(place);
    const std::string_view stem = name.substr(0, name.find('.'));
    const bool paired =
        last_dynamic != kNone &&
        names.Name(last_dynamic).substr(0, stem.size() + 1) == name.substr(0, stem.size() + 1);
    dynamic_of.push_back(paired ? std::optional<std::size_t>(dynamics.size()) : std::nullopt);
    if (paired) dynamics.push_back(last_dynamic);
    last_dynamic = kNone;
  }
  std::vector<DosResult<FileHead>> heads =
      dos.ReadListedFiles(names, statics, kSceneryTextPosition, kSceneryTextLength);
  const std::vector<DosResult<FileHead>> dynamic_sizes = dos.ReadListedFiles(names, dynamics, 0, 0);

  SceneryListing listing;
  listing.sceneries.reserve(statics.size());
  for (std::size_t i = 0; i < statics.size(); ++i) {
    DosResult<FileHead>& head = heads[i];
    ListedScenery scenery{std::string(names.Name(statics[i])),
                          DosResult<SceneryDetails>::FailureOf(head)};
    if (head) {
      SceneryDetails details;
      details.text = std::move(head->read.buffer);
      details.sizes.static_size = head->size;
      if (dynamic_of[i] && dynamic_sizes[*dynamic_of[i]]) {
        details.sizes.has_dynamic = true;
        details.sizes.dynamic_size = dynamic_sizes[*dynamic_of[i]]->size;
      }
      scenery.details = std::move(details);
    }
    listing.sceneries.push_back(std::move(scenery));
  }
  listing.left_out = left_out.Finish();
  listing.read_error = left_out.ReadError();
  return listing;
}

}  // namespace keldar
