// A read of the directory that takes long shows a sign of life, through the built program
// in a pseudo-terminal: the survey's title screen and path window are on the terminal
// before the survey ends, and the picker's windows before its list; after about 0.3 s the
// count of names read so far stands in the window that will hold the result, in the
// window's colours, until the result is drawn. The reads are made slow by a preloaded
// library. A directory read at once shows nothing of it: its first screen goes out whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kShim = KELDAR_TEST_HELPERS_DIR "/slow_directory_shim.so";
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kTitle = "A&SD Scenery Memory Management";
const std::string kPanel = "Largest ASD requirements";
const std::string kBanner = "The Brisko Folks";
constexpr PtyTerminal::Millis kLong(10000);

class LongRead : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir.Write("CONFIG.AD1", MakeRecord("S00.SC1", 0, 0x9C40, 0x14));
    for (int i = 0; i < 40; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "S%02d.SC1", i);
      dir.WriteScenery(name, 1000 + i, "scenery " + std::to_string(i));
    }
  }

  // keldar on the terminal's rows; with slow, each batch of four entries takes 100 ms.
  std::unique_ptr<PtyTerminal> Start(bool slow) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = GetParam();
    if (slow) {
      // The sanitizers' runtime wants to come first; the preloaded library then comes before.
      const char* asan = std::getenv("ASAN_OPTIONS");
      options.env = {
          {"LD_PRELOAD", kShim},
          {"KELDAR_SLOW_DIR_MS", "100"},
          {"KELDAR_SLOW_DIR_BYTES", "128"},
          {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
    }
    auto term = std::make_unique<PtyTerminal>(options);
    EXPECT_TRUE(term->Started());
    return term;
  }

  // The column of the count's word on a row, 0 when it is not there.
  static int CountColumn(const PtyTerminal& term, int row) {
    const std::u32string word = U"names";
    for (int col = 2; col + 4 <= 80; ++col) {
      bool found = term.CharAt(row, col - 1) == U' ';
      for (std::size_t i = 0; found && i < word.size(); ++i) {
        found = term.CharAt(row, col + static_cast<int>(i)) == word[i];
      }
      if (found) return col;
    }
    return 0;
  }

  static bool SameColours(const PtyTerminal& term, int row, int col, int row2, int col2) {
    return term.FgAt(row, col) == term.FgAt(row2, col2) &&
           term.BgAt(row, col) == term.BgAt(row2, col2);
  }

  SimDir dir;
};

TEST_P(LongRead, TheSurveyShowsTheScreenAndThenItsCountUntilThePanelComes) {
  const auto term = Start(true);
  ASSERT_TRUE(
      term->WaitUntil([&] { return term->ScreenHas(kTitle) && term->ScreenHas("Path ="); }, kLong))
      << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas(kPanel)) << term->ScreenText();
  // The count, inside the path window (interior rows 7 to 12, columns 7 to 74).
  ASSERT_TRUE(term->WaitUntil([&] { return CountColumn(*term, 10) != 0; }, kLong))
      << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas(kPanel)) << term->ScreenText();
  const int col = CountColumn(*term, 10);
  EXPECT_GT(col, 7);
  EXPECT_LT(col, 70);
  // In the window's colours: those of its blank interior above.
  EXPECT_TRUE(SameColours(*term, 10, col, 8, 40));
  EXPECT_NE(term->BgAt(10, col), term->BgAt(10, 3)) << "the lattice's colours";

  ASSERT_TRUE(term->WaitForText(kMenu, kLong)) << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas(" names")) << term->ScreenText();
  // The title screen went out before the panel, and the result is what a fast read shows.
  const std::string& sent = term->Output();
  EXPECT_LT(sent.find(kBanner), sent.find(kPanel));
  const auto fast = Start(false);
  ASSERT_TRUE(fast->WaitForText(kMenu)) << fast->ScreenText();
  EXPECT_EQ(term->ScreenText(), fast->ScreenText());
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(term->FgAt(10, c), fast->FgAt(10, c)) << c;
    EXPECT_EQ(term->BgAt(10, c), fast->BgAt(10, c)) << c;
  }
  ExpectQuitFromMenu(*term, 0);
  ExpectQuitFromMenu(*fast, 0);
}

TEST_P(LongRead, ThePickerShowsItsWindowsAndThenItsCountUntilTheListComes) {
  const auto term = Start(true);
  ASSERT_TRUE(term->WaitForText(kMenu, kLong)) << term->ScreenText();
  term->Send("l");
  // The list's window: its frame's corner above its first row, and no name in it yet.
  ASSERT_TRUE(term->WaitUntil([&] { return term->CharAt(5, 49) == U'\u2554'; }, kLong))
      << term->ScreenText();
  EXPECT_EQ(term->RowText(6).find("S00"), std::string::npos) << term->ScreenText();
  // The count, in the list's window (rows 6 to 18, columns 50 to 63), in its colours.
  ASSERT_TRUE(term->WaitUntil([&] { return CountColumn(*term, 12) != 0; }, kLong))
      << term->ScreenText();
  const int col = CountColumn(*term, 12);
  EXPECT_GE(col, 50);
  EXPECT_LE(col + 4, 63);
  EXPECT_TRUE(SameColours(*term, 12, col, 7, 50));
  ASSERT_TRUE(term->WaitUntil(
      [&] { return term->RowText(6).find(" S00.SC1 ") != std::string::npos; }, kLong))
      << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas(" names")) << term->ScreenText();
  EXPECT_NE(term->RowText(12).find(" S06.SC1 "), std::string::npos) << term->ScreenText();
  term->Send("\x1b");
  ASSERT_TRUE(term->WaitForText(kMenu, kLong)) << term->ScreenText();
  ExpectQuitFromMenu(*term, 0);
}

// Read at once, the directory shows no count, and its first screen goes out in one frame:
// the panel comes before the banner of the last row, as the frame sends row after row.
TEST_P(LongRead, AFastReadShowsNothingOfIt) {
  const auto term = Start(false);
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  const std::string& sent = term->Output();
  EXPECT_LT(sent.find(kPanel), sent.find(kBanner));
  EXPECT_EQ(sent.find(" names"), std::string::npos);
  ExpectQuitFromMenu(*term, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LongRead, ::testing::Values(24, 25));

}  // namespace
}  // namespace keldar::testing
