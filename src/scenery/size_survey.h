// The start-up survey of the scenery files in the simulator's directory: the sizes of the
// largest static (.SC1) and dynamic (.DY1) file.
#pragma once

#include <cstdint>
#include <string>

namespace keldar {

struct SurveyResult {
  // 0 when no file of the kind is there.
  std::int32_t largest_static = 0;
  std::int32_t largest_dynamic = 0;
};

// Surveys prefix + "*.SC1" and prefix + "*.DY1" (normal files only).
SurveyResult SurveySceneryFiles(const std::string& prefix);

}  // namespace keldar
