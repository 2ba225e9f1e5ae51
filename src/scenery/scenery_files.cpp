// A scenery's text and sizes, read by name in a few calls each.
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

  const DosResult<FileHead> scenery = dos.ReadFileHead(
      base + std::string(kStaticExtension), kTextPosition, std::string(kTextLength, ' '));
  if (!scenery) return std::nullopt;
  SceneryDetails read;
  read.sizes.static_size = scenery->size;
  // Bytes the file does not have stay blank.
  read.text = scenery->read.buffer;

  const DosResult<long> dynamics = dos.ReadableFileSize(base + std::string(kDynamicExtension));
  if (dynamics) {
    read.sizes.has_dynamic = true;
    read.sizes.dynamic_size = *dynamics;
  }
  return read;
}

}  // namespace keldar
