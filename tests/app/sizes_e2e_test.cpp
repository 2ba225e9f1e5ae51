// The sizes the panel and the picker show. A scenery of 5 GiB, larger than any DOS size:
// they show the largest size a DOS entry holds, and every frame around them stays whole.
// Two files whose names differ only in case: they show the one the DOS name reaches.
#include <gtest/gtest.h>

#include <string>

#include "app/main_program.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;

constexpr long kFiveGibibytes = 5L << 30;

// The frame of a window with interior rows top..bottom and columns left..right, as text.
std::string Frame(const MemorySurface& s, int top, int left, int bottom, int right) {
  std::string out = s.Text(top - 1, left - 1, right - left + 3) + "\n";
  for (int r = top; r <= bottom; ++r) {
    out += s.Text(r, left - 1, 1) + s.Text(r, right + 1, 1) + "\n";
  }
  return out + s.Text(bottom + 1, left - 1, right - left + 3);
}

std::string DoubleFrame(int width, int rows) {
  std::string out = "╔";
  for (int i = 0; i < width; ++i) out += "═";
  out += "╗\n";
  for (int r = 0; r < rows; ++r) out += "║║\n";
  out += "╚";
  for (int i = 0; i < width; ++i) out += "═";
  return out + "╝";
}

TEST(HugeScenery, IsShownAtTheLargestSizeInsideWholeFrames) {
  testing::SimDir dir;
  dir.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 0, 0x9C40, 0x0014));
  dir.WriteScenery("HUGE.SC1", kFiveGibibytes, "Five gibibytes of scenery");
  dir.WriteScenery("HUGE.DY1", kFiveGibibytes);
  MemorySurface s;
  std::string panel, panel_frame, details, details_frame;
  s.Do([&] {
    panel = s.Text(10, 9, 20) + "|" + s.Text(11, 9, 20);
    panel_frame = Frame(s, 7, 7, 12, 74);
  });
  s.Key('l').Do([&] {
    details = s.Text(12, 11, 34) + "|" + s.Text(13, 11, 34);
    details_frame = Frame(s, 11, 10, 13, 44);
  });
  s.Key(27).Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(panel, "STATIC  2147483647  |DYNAMIC 2147483647  ");
  EXPECT_EQ(details, "STATIC SIZE  = 2147483647   236223|DYNAMIC SIZE = 2147483647   236223");
  // The path window's top edge holds its title.
  const std::string path_frame = DoubleFrame(68, 6);
  EXPECT_EQ(panel_frame.substr(panel_frame.find('\n')), path_frame.substr(path_frame.find('\n')));
  EXPECT_EQ(details_frame, DoubleFrame(35, 3));
}

// ALPS.SC1 of 1,000 bytes beside alps.sc1 of 50,000: the DOS name ALPS.SC1 reaches the first
// alone, so the panel's largest, the list and the load all see it and never the other.
TEST(TwinNames, ThePanelTheListAndTheLoadSeeTheFileTheNameReaches) {
  testing::SimDir dir;
  dir.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 0, 0x9C40, 0x0014));
  dir.WriteScenery("ALPS.SC1", 1000, "The small Alps");
  dir.WriteScenery("alps.sc1", 50000, "The large Alps");
  MemorySurface s;
  std::string panel, list, details;
  s.Do([&] { panel = s.Text(10, 9, 20); });
  s.Key('l').Do([&] {
    list = s.Text(6, 51, 12) + "|" + s.Text(7, 51, 12);
    details = s.Text(11, 11, 14) + "|" + s.Text(12, 11, 34);
  });
  s.Key(13).Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(panel, "STATIC  1000        ");
  EXPECT_EQ(list, "ALPS.SC1    |            ");
  EXPECT_EQ(details, "The small Alps|STATIC SIZE  = 1000   1100        ");
  EXPECT_EQ(testing::WordAt(dir.Read("CONFIG.AD1"), 23), 1100);
}

}  // namespace
}  // namespace keldar
