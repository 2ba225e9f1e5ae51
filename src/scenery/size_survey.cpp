// The start-up survey of the largest scenery files.
#include "scenery/size_survey.h"

#include <cstdint>
#include <string>

#include "app/program_values.h"
#include "services/dos_files.h"

namespace keldar {

namespace {

// The largest size among the normal files matching the pattern, 0 when none matches.
// Sizes compare as the signed 32-bit numbers the directory entries hold.
std::int32_t LargestFileSize(const std::string& pattern) {
  std::int32_t largest = 0;
  int error = 0;
  FindFirst(pattern + '\0', 0, error);
  while (error == 0) {
    long size = 0;
    FoundSize(size);
    const auto entry = static_cast<std::int32_t>(size);
    if (largest < entry) largest = entry;
    FindNext(error);
  }
  return largest;
}

}  // namespace

void SurveySceneryFiles() {
  const std::int32_t largest_static = LargestFileSize(DirPath + "*.SC1");
  const std::int32_t largest_dynamic = LargestFileSize(DirPath + "*.DY1");
  LargestStaticText = std::to_string(largest_static);
  LargestDynamicText = std::to_string(largest_dynamic);
  StaticMemory = static_cast<float>(largest_static);
  DynamicMemory = static_cast<float>(largest_dynamic);
}

}  // namespace keldar
