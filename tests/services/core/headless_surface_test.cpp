// The surface without a terminal: the services run on it without waiting for anyone, and a
// wait for input ends the session instead of hanging.
#include "services/core/headless_surface.h"

#include <gtest/gtest.h>

#include <chrono>

#include "services/core/input.h"
#include "services/core/ticks.h"
#include "services/sound/speaker.h"

namespace keldar {
namespace {

TEST(HeadlessSurface, TonesBellsAndWaitsTakeNoTime) {
  HeadlessSurface surface;
  InstallSurface(surface);
  const auto start = std::chrono::steady_clock::now();
  // Played for real, these would take about a minute.
  SoundTone(1600, 500);
  SoundTone(60, 500);
  RingBell();
  const Nanos before = surface.Now();
  WaitTicks(300);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The clock still moves as far as the wait asked, so tick counting holds.
  EXPECT_GE(surface.Now() - before, static_cast<Nanos>(299 / kTicksPerSecond * 1e9));
}

TEST(HeadlessSurface, AWaitForInputEndsTheSession) {
  HeadlessSurface surface;
  InstallSurface(surface);
  int buttons = -1;
  MouseReset(buttons);
  EXPECT_EQ(buttons, 0);
  int ch = 0, scan = 0;
  try {
    WaitKey(ch, scan);
    FAIL() << "a key came from nowhere";
  } catch (const SessionEnded& ended) {
    EXPECT_EQ(ended.Why(), SessionEnded::Reason::InputClosed);
  }
}

TEST(HeadlessSurface, StartsNoProgram) {
  HeadlessSurface surface;
  InstallSurface(surface);
  std::string report;
  surface.ReplaceProcess("/bin/true", report);
  EXPECT_EQ(report, "/bin/true: no program is started without a terminal");
}

}  // namespace
}  // namespace keldar
