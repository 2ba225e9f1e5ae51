// The surface without a terminal: the services run on it without waiting for anyone, and a
// wait for input ends the session instead of hanging.
#include "services/core/headless_surface.h"

#include <gtest/gtest.h>

#include <chrono>

#include "services/core/session_end.h"
#include "services/core/ticks.h"
#include "services/platform.h"

namespace keldar {
namespace {

TEST(HeadlessSurface, TonesBellsAndWaitsTakeNoTime) {
  HeadlessSurface surface;
  Platform platform(surface);
  const auto start = std::chrono::steady_clock::now();
  // Played for real, these would take about a minute.
  platform.speaker.SoundTone(1600, 500);
  platform.speaker.SoundTone(Tone{60, 500});
  platform.speaker.RingBell();
  const Nanos before = surface.Now();
  platform.input.WaitTicks(300);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The clock still moves as far as the wait asked, so tick counting holds.
  EXPECT_GE(surface.Now() - before, static_cast<Nanos>(299 / kTicksPerSecond * 1e9));
}

TEST(HeadlessSurface, AWaitForInputEndsTheSession) {
  HeadlessSurface surface;
  Platform platform(surface);
  EXPECT_EQ(platform.input.MouseReset(), 0);
  try {
    platform.input.WaitKey();
    FAIL() << "a key came from nowhere";
  } catch (const SessionEnded& ended) {
    EXPECT_EQ(ended.Why(), SessionEnded::Reason::InputClosed);
  }
}

TEST(HeadlessSurface, StartsNoProgram) {
  HeadlessSurface surface;
  EXPECT_EQ(surface.ReplaceProcess("/bin/true"),
            "/bin/true: no program is started without a terminal");
}

}  // namespace
}  // namespace keldar
