/*
 * Makes a scenery directory on the first request for a count and name case, and hands out the same
 * one afterwards.
 */
#include "scenery_dirs.h"

#include <filesystem>

#include "probe.h"

namespace keldar::bench {

SceneryDir SceneryDirs::Get(int count, NameCase name_case) {
  std::unique_ptr<Scratch>& dir = made_[{count, name_case}];
  if (dir == nullptr) {
    const char* named = name_case == NameCase::Upper ? "upper" : "lower";
    auto made = std::make_unique<Scratch>("sceneries" + std::to_string(count) + named);
    std::filesystem::copy_file(sample_ + "/CONFIG.AD1", made->Path() + "/CONFIG.AD1");
    const double began = NowMs();
    made->MakeSceneries(count, name_case);
    report_.Info(Format("made %d sparse .SC1 files named in %s case in %.0f ms", count, named,
                        NowMs() - began));
    // Stored only once complete: if a step above throws, the entry stays null and the next Get
    // starts again.
    dir = std::move(made);
  }
  return {*dir, count};
}

}  // namespace keldar::bench
