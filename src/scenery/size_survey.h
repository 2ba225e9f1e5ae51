// The start-up survey of the scenery files in the simulator's directory: the sizes of the
// largest static (.SC1) and dynamic (.DY1) file.
#pragma once

#include <cstdint>

namespace keldar {

class DosFiles;

struct SurveyResult {
  // 0 when no file of the kind is there.
  std::int32_t largest_static = 0;
  std::int32_t largest_dynamic = 0;
  bool operator==(const SurveyResult&) const = default;
};

// Surveys the directory's "*.SC1" and "*.DY1" files (normal files only), each DOS name as
// the file it reaches, in one read of the directory.
SurveyResult SurveySceneryFiles(DosFiles& dos);

}  // namespace keldar
