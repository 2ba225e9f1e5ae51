// A temporary scenery directory for the catalogue and load tests: a simulator directory
// from which a test can take a scenery away while the program waits (so that a listed
// name can no longer be read), and a platform over a memory surface that works on it, whose
// DOS services reach it through files that count their directory reads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/platform.h"
#include "support/fault_files.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar::testing {

class SceneryDir : public SimDir {
 public:
  void Remove(const std::string& name) const {
    ASSERT_TRUE(std::filesystem::remove(path() / name)) << name;
  }
};

// Each test starts on a fresh directory, the one its platform works on.
class SceneryTest : public ::testing::Test {
 protected:
  explicit SceneryTest(bool mouse = true) : screen_(25, mouse), platform_(screen_, files_) {}

  SceneryDir dir_;
  MemorySurface screen_;
  FaultFiles files_;
  Platform platform_;
};

}  // namespace keldar::testing
