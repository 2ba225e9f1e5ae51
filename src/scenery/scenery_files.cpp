#include "scenery/scenery_files.h"

#include "services/core/far_strings.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

constexpr long kTextPosition = 43;
constexpr int kTextLength = 30;

}  // namespace

std::optional<SceneryDetails> ReadSceneryFiles(DosFiles& dos, std::string_view prefix,
                                               std::string_view name) {
  const TextField stem_field = FindNthChar(name, ".", 1);
  const std::string stem(name.substr(static_cast<std::size_t>(stem_field.start - 1),
                                     static_cast<std::size_t>(stem_field.length)));
  const std::string base = std::string(prefix) + stem;

  const DosResult<int> scenery = dos.FileOpen(base + ".SC1", kAccessRead, kShareCompatibility);
  if (!scenery) return std::nullopt;
  SceneryDetails read;
  read.sizes.static_size = dos.FileSize(*scenery);
  dos.FileSeek(*scenery, kTextPosition);
  // Bytes the file does not have stay blank.
  read.text = dos.FileRead(*scenery, std::string(kTextLength, ' ')).buffer;
  dos.FileClose(*scenery);

  const DosResult<int> dynamics = dos.FileOpen(base + ".DY1", kAccessRead, kShareCompatibility);
  if (dynamics) {
    read.sizes.has_dynamic = true;
    read.sizes.dynamic_size = dos.FileSize(*dynamics);
    dos.FileClose(*dynamics);
  }
  return read;
}

}  // namespace keldar
