// A temporary scenery directory for the catalogue and load tests: files of any size
// (sparse), files with given bytes, entries the search lists but that cannot be opened,
// DirPath pointing at it, and a memory surface installed.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/program_values.h"
#include "support/temp_dir.h"
#include "services/memory_surface.h"

namespace keldar::testing {

class SceneryDir : public TempDir {
 public:
  // A file of the given size; its bytes are holes, so a big size costs nothing.
  void Sized(const std::string& name, long size) const {
    Write(name, "");
    ASSERT_EQ(truncate((path() / name).c_str(), size), 0) << name;
  }
  // A file whose bytes from position 43 on are the text, the rest zeros up to its size.
  void WithText(const std::string& name, const std::string& text, long size) const {
    std::string bytes(std::max<std::size_t>(size, 42 + text.size()), '\0');
    bytes.replace(42, text.size(), text);
    Write(name, bytes.substr(0, static_cast<std::size_t>(size)));
  }
  // A FIFO: the search lists it as a normal file, the file services refuse to open it.
  void Fifo(const std::string& name) const {
    ASSERT_EQ(mkfifo((path() / name).c_str(), 0644), 0) << name;
  }
};

// Each test starts from the program's start values, with DirPath on a fresh directory.
class SceneryTest : public ::testing::Test {
 protected:
  explicit SceneryTest(bool mouse = true) : screen_(25, mouse) {
    ResetProgramValues();
    DirPath = dir_.Dos();
    InstallSurface(screen_);
  }

  SceneryDir dir_;
  MemorySurface screen_;
};

}  // namespace keldar::testing
