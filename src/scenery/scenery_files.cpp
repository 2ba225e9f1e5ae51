#include "scenery/scenery_files.h"

#include "services/core/far_strings.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

constexpr long kTextPosition = 43;
constexpr int kTextLength = 30;

}  // namespace

bool ReadSceneryFiles(const std::string& prefix, const std::string& name, SceneryDetails& details) {
  int start = 0;
  int length = 0;
  FindNthChar(name, ".", 1, start, length);
  const std::string stem =
      name.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));

  int handle = 0;
  int error = 0;
  FileOpen(prefix + stem + ".SC1", kAccessRead, kShareCompatibility, handle, error);
  if (error != 0) return false;
  SceneryDetails read;
  FileSize(handle, read.sizes.static_size);
  FileSeek(handle, kTextPosition);
  read.text.assign(kTextLength, ' ');
  int count = 0;
  FileRead(handle, read.text, count, error);
  FileClose(handle);

  FileOpen(prefix + stem + ".DY1", kAccessRead, kShareCompatibility, handle, error);
  if (error == 0) {
    read.sizes.has_dynamic = true;
    FileSize(handle, read.sizes.dynamic_size);
    FileClose(handle);
  }
  details = read;
  return true;
}

}  // namespace keldar
