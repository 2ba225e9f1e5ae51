// A scenery's text and sizes, read by name in a few calls.
#include "scenery/scenery_files.h"

#include <string>

#include "services/dos/dos_files.h"

namespace keldar {

DosResult<SceneryDetails> ReadSceneryFiles(DosFiles& dos, std::string_view name) {
  const DosResult<FileHead> scenery =
      dos.ReadFileHead(name, kSceneryTextPosition, std::string(kSceneryTextLength, ' '));
  if (!scenery) return DosResult<SceneryDetails>::FailureOf(scenery);
  SceneryDetails read;
  read.sizes.static_size = scenery->size;
  // Bytes the file does not have stay blank.
  read.text = scenery->read.buffer;

  const std::string dynamic =
      std::string(name.substr(0, name.find('.'))) + std::string(kDynamicExtension);
  const DosResult<long> dynamics = dos.FileSizeOf(dynamic);
  if (dynamics) {
    read.sizes.has_dynamic = true;
    read.sizes.dynamic_size = *dynamics;
  }
  return read;
}

}  // namespace keldar
