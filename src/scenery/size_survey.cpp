// The start-up survey of the largest scenery files.
#include "scenery/size_survey.h"

#include "services/dos/dos_files.h"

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

SurveyResult SurveySceneryFiles(const std::string& prefix) {
  SurveyResult result;
  result.largest_static = LargestFileSize(prefix + "*.SC1");
  result.largest_dynamic = LargestFileSize(prefix + "*.DY1");
  return result;
}

}  // namespace keldar
