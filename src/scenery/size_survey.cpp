// The start-up survey of the largest scenery files.
#include "scenery/size_survey.h"

#include <string>

#include "services/dos/dos_files.h"

namespace keldar {

namespace {

// The largest size among the normal files matching the pattern, 0 when none matches.
// Sizes compare as the signed 32-bit numbers the directory entries hold.
std::int32_t LargestFileSize(DosFiles& dos, const std::string& pattern) {
  std::int32_t largest = 0;
  int error = dos.FindFirst(pattern + '\0', 0);
  while (error == 0) {
    const auto entry = static_cast<std::int32_t>(dos.FoundSize());
    if (largest < entry) largest = entry;
    error = dos.FindNext();
  }
  return largest;
}

}  // namespace

SurveyResult SurveySceneryFiles(DosFiles& dos, std::string_view prefix) {
  const std::string base(prefix);
  SurveyResult result;
  result.largest_static = LargestFileSize(dos, base + "*.SC1");
  result.largest_dynamic = LargestFileSize(dos, base + "*.DY1");
  return result;
}

}  // namespace keldar
