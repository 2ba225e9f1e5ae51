// A test fixture that runs every test on a fresh in-memory surface and the platform over
// it, with the host's own files.
#pragma once

#include <gtest/gtest.h>

#include "services/platform.h"
#include "support/memory_surface.h"

namespace keldar {

class MemorySurfaceTest : public ::testing::Test {
 protected:
  explicit MemorySurfaceTest(int rows = 25, bool mouse = true)
      : surface(rows, mouse), platform(surface) {}

  MemorySurface surface;
  Platform platform;
};

}  // namespace keldar
