// A temporary scenery directory for the catalogue and load tests: a simulator directory
// that can also hold entries the search lists but that cannot be opened, its directory
// prefix, and a memory surface installed.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar::testing {

class SceneryDir : public SimDir {
 public:
  // A FIFO: the search lists it as a normal file, the file services refuse to open it.
  void Fifo(const std::string& name) const {
    ASSERT_EQ(mkfifo((path() / name).c_str(), 0644), 0) << name;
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
