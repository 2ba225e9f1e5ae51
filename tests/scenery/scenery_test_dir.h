// A temporary scenery directory for the catalogue and load tests: a simulator directory
// from which a test can take a scenery away while the program waits (so that a listed
// name can no longer be read), its directory prefix, and a memory surface installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar::testing {

class SceneryDir : public SimDir {
 public:
  void Remove(const std::string& name) const {
    ASSERT_TRUE(std::filesystem::remove(path() / name)) << name;
  }
};

// Each test starts on a fresh directory, named by its DOS prefix as DirPath names it.
class SceneryTest : public ::testing::Test {
 protected:
  explicit SceneryTest(bool mouse = true) : screen_(25, mouse) { InstallSurface(screen_); }

  SceneryDir dir_;
  std::string dir_path_ = dir_.Dos();
  MemorySurface screen_;
};

}  // namespace keldar::testing
