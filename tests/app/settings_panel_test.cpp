// The current-settings panel on its own: the values it hands on to the menu, the screen it
// saves for the dialogues to be drawn over, and its end when the record cannot be read.
#include "app/settings_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/platform.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::SimDir;

// Values as the menu hands them back after a dialogue, each of them recognisable.
ProgramValues Values() {
  ProgramValues values;
  values.LargestStaticText = "52300";
  values.LargestDynamicText = "777";
  values.record = {.StaticMemory = 111, .DynamicMemory = 222, .ObjectsActive = 333};
  values.EndStatus = 1;
  return values;
}

TEST(SettingsPanel, TakesObjectsFromTheRecordAndKeepsTheRest) {
  SimDir dir;
  dir.Write("CONFIG.AD1", MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014));
  MemorySurface surface;
  Platform platform(surface);
  const std::optional<ProgramValues> shown = ShowCurrentSettings(platform, Values());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->record,
            (RecordValues{.StaticMemory = 111, .DynamicMemory = 222, .ObjectsActive = 20}));
  EXPECT_EQ(shown->LargestStaticText, "52300");
  EXPECT_EQ(shown->LargestDynamicText, "777");
  EXPECT_EQ(shown->EndStatus, 1);
  EXPECT_TRUE(surface.Tones().empty());
  EXPECT_EQ(surface.Text(10, 9, 13), "STATIC  52300");
  EXPECT_EQ(surface.Text(9, 44, 18), "NAME    EUROPE.SC1");
  // The saved screen is the screen as the panel left it.
  ASSERT_EQ(shown->SavedScreenRows, 25);
  const std::vector<Cell>& cells = std::as_const(surface).Grid().Cells();
  ASSERT_GE(shown->SavedScreen.size(), cells.size());
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), shown->SavedScreen.begin()));
}

TEST(SettingsPanel, TheSavedScreenComesBackWholeInEveryScreenSize) {
  for (const int rows : {25, 43, 50}) {
    SCOPED_TRACE(rows);
    MemorySurface surface(rows);
    Platform platform(surface);
    // Each row in characters and colours of its own, so that a row put back in the wrong
    // place, or left out, shows.
    for (int r = 1; r <= rows; ++r) {
      platform.video.PrintAt(std::string(80, static_cast<char>('A' + r % 26)), r, 1,
                             MakeAttr(r % 16, r / 16), 0, 0);
    }
    const std::vector<Cell> drawn = std::as_const(surface).Grid().Cells();
    const ProgramValues saved = SaveScreen(platform.video, ProgramValues{});
    EXPECT_EQ(saved.SavedScreenRows, rows);
    platform.video.ClearScreen();
    RestoreScreen(platform.video, saved);
    EXPECT_EQ(std::as_const(surface).Grid().Cells(), drawn);
  }
}

TEST(SettingsPanel, ARecordThatCannotBeReadEndsTheProgramAfterTheTone) {
  struct Case {
    const char* label;
    bool as_directory;
    std::vector<std::string> reports;  // told once the screen is given back
  };
  const Case cases[] = {
      {"CONFIG.AD1 is gone", false, {}},
      {"CONFIG.AD1 is a directory", true, {"CONFIG.AD1: Is a directory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SimDir dir;
    if (c.as_directory) dir.MakeDir("CONFIG.AD1");
    MemorySurface surface;
    Platform platform(surface);
    EXPECT_FALSE(ShowCurrentSettings(platform, Values()));
    EXPECT_EQ(surface.Tones(), (std::vector<MemorySurface::ToneRecord>{{1600, 2}}));
    EXPECT_EQ(surface.EndReports(), c.reports);
    EXPECT_EQ(surface.Text(8, 44, 16), std::string(16, ' '));
    EXPECT_EQ(std::filesystem::is_directory(dir.File("CONFIG.AD1")), c.as_directory);
  }
}

}  // namespace
}  // namespace keldar
