// The directories of many sceneries the groups share: each is made the first time a group
// asks for it and removed when the run ends, so that a whole run makes each only once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "report.h"
#include "scratch.h"

namespace keldar::bench {

// A directory of sceneries: the sample's CONFIG.AD1 and count files MakeSceneries made.
struct SceneryDir {
  const Scratch& dir;
  int count;
};

class SceneryDirs {
 public:
  SceneryDirs(std::string sample, Report& report) : sample_(std::move(sample)), report_(report) {}
  SceneryDir Get(int count, NameCase name_case = NameCase::Upper);

 private:
  std::string sample_;
  Report& report_;
  std::map<std::pair<int, NameCase>, std::unique_ptr<Scratch>> made_;
};

}  // namespace keldar::bench
