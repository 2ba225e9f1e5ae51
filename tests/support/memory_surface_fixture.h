// A test fixture that runs every test on a fresh in-memory surface.
#pragma once

#include <gtest/gtest.h>

#include "services/core/surface.h"
#include "support/memory_surface.h"

namespace keldar {

class MemorySurfaceTest : public ::testing::Test {
 protected:
  explicit MemorySurfaceTest(int rows = 25, bool mouse = true) : surface(rows, mouse) {
    InstallSurface(surface);
  }

  MemorySurface surface;
};

}  // namespace keldar
