// The start-up survey of the scenery files in the simulator's directory: the sizes of the
// largest static (.SC1) and dynamic (.DY1) file.
#pragma once

#include <cstdint>
#include <string_view>

namespace keldar {

class DosFiles;

struct SurveyResult {
  // 0 when no file of the kind is there.
  std::int32_t largest_static = 0;
  std::int32_t largest_dynamic = 0;
  bool operator==(const SurveyResult&) const = default;
};

// Surveys prefix + "*.SC1" and prefix + "*.DY1" (normal files only).
SurveyResult SurveySceneryFiles(DosFiles& dos, std::string_view prefix);

}  // namespace keldar
