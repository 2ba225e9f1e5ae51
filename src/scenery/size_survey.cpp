// The start-up survey of the largest scenery files: one search of the directory for both
// kinds at once.
#include "scenery/size_survey.h"

#include <string>
#include <vector>

#include "scenery/scenery_files.h"
#include "services/dos/dos_files.h"

namespace keldar {

SurveyResult SurveySceneryFiles(DosFiles& dos) {
  // The static files are the search's first pattern, the dynamic ones its second.
  SurveyResult result;
  // Normal files only; sizes compare as the signed 32-bit numbers the directory entries hold.
  const std::vector<std::string> patterns{std::string("*").append(kStaticExtension),
                                          std::string("*").append(kDynamicExtension)};
  dos.SearchPatterns(patterns, 0, true, [&](const FoundFile& file) {
    const auto size = static_cast<std::int32_t>(file.size);
    std::int32_t& largest = file.pattern == 0 ? result.largest_static : result.largest_dynamic;
    if (largest < size) largest = size;
    return false;  // the survey keeps the sizes alone
  });
  return result;
}

}  // namespace keldar
