// keldar on the default window of most terminals, 80 x 24, and on windows too small for
// it, in a pseudo-terminal: the 24-row screens, the notice that waits for room at the start
// and during the session, and the keys typed while the notice hides the screen, which are
// never acted on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kRunPrompt = "Do you want to RUN Flight Simulator ?";
const std::string kFirstScenery = "The first scenery";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);
using Millis = PtyTerminal::Millis;

// Everything a cell shows.
struct Look {
  char32_t ch;
  int fg, bg;
  bool operator==(const Look&) const = default;
};
using Row = std::vector<Look>;

Row RowOf(const PtyTerminal& term, int row) {
  Row cells;
  for (int c = 1; c <= 80; ++c)
    cells.push_back({term.CharAt(row, c), term.FgAt(row, c), term.BgAt(row, c)});
  return cells;
}

bool IsShadow(const Look& cell) { return cell.fg == 8 && cell.bg == 0; }

class SmallTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("CONFIG.AD1", kEurope);
    dir.WriteScenery("ALPHA.SC1", 1000, kFirstScenery);
    dir.WriteScenery("ALPHA.DY1", 100);
    dir.WriteScenery("BRAVO.SC1", 2000, "The second scenery");
    dir.WriteScenery("BRAVO.DY1", 200);
  }
  std::unique_ptr<PtyTerminal> Start(int rows) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = rows;
    options.env = {{"PATH", "/nonexistent"}};
    auto term = std::make_unique<PtyTerminal>(options);
    EXPECT_TRUE(term->Started());
    return term;
  }
  std::unique_ptr<PtyTerminal> StartAtMenu(int rows) {
    auto term = Start(rows);
    EXPECT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
    term->Pump(Millis(100));
    return term;
  }
  static void SendAndWait(PtyTerminal& term, const std::string& keys, const std::string& text) {
    term.Send(keys);
    EXPECT_TRUE(term.WaitForText(text)) << term.ScreenText();
    term.Pump(Millis(100));
  }
  // Makes the terminal too small for keldar, types the keys while the notice shows, and
  // gives the terminal its rows back: the screen is back, with one bell for the keys.
  static void TypeWhileTooSmall(PtyTerminal& term, int rows, const std::string& keys,
                                const std::string& shown) {
    const int bells = term.Bells();
    term.Resize(23, 80);
    ASSERT_TRUE(term.WaitForText("the terminal is 80 x 23")) << term.ScreenText();
    EXPECT_TRUE(term.ScreenHas("keldar needs at least 80 x " + std::to_string(rows)))
        << term.ScreenText();
    term.Send(keys);
    term.Pump(Millis(300));
    EXPECT_EQ(term.Bells(), bells);
    term.Resize(rows, 80);
    ASSERT_TRUE(term.WaitUntil([&] { return term.ScreenHas(shown) && !term.ScreenHas("80 x 23"); }))
        << term.ScreenText();
    term.Pump(Millis(200));
    EXPECT_EQ(term.Bells(), bells + 1);
  }
  static void ExpectEnd(PtyTerminal& term, int expected_status) {
    int status = 0;
    ASSERT_TRUE(term.WaitExit(status));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), expected_status);
    ExpectGivenBack(term);
  }

  SimDir dir;
};

// --- the 24-row screens --------------------------------------------------------------

// On 24 rows every window stands where it stands on 25; the banner takes the last row, and
// the shadow that falls on row 24 falls on the banner.
TEST_F(SmallTerminal, TwentyFourRowsShowTheTwentyFiveRowScreensWithTheBannerOnTheLastRow) {
  struct Shown {
    std::vector<Row> rows;  // rows 1 to 23, then the banner row
    Row above_banner;       // the row above the banner, on 25 rows
  };
  const auto screens = [&](int rows) {
    auto term = StartAtMenu(rows);
    std::vector<Shown> shown;
    const auto take = [&] {
      Shown s;
      for (int r = 1; r <= 23; ++r) s.rows.push_back(RowOf(*term, r));
      s.rows.push_back(RowOf(*term, rows));
      s.above_banner = RowOf(*term, rows - 1);
      shown.push_back(s);
    };
    take();
    SendAndWait(*term, "e", "Set STATIC memory to...");
    take();
    SendAndWait(*term, "\x1b", kMenu);
    SendAndWait(*term, "l", kFirstScenery);
    take();
    EXPECT_EQ(term->RowText(rows).substr(15, 9), "KELDAR \u00DF") << term->ScreenText();
    return shown;
  };
  const std::vector<Shown> of25 = screens(25);
  const std::vector<Shown> of24 = screens(24);
  ASSERT_EQ(of24.size(), of25.size());
  const char* const names[] = {"menu", "edit", "picker"};
  for (std::size_t i = 0; i < of24.size(); ++i) {
    SCOPED_TRACE(names[i]);
    for (int r = 0; r < 23; ++r) {
      EXPECT_TRUE(of24[i].rows[r] == of25[i].rows[r]) << "row " << r + 1;
    }
    // The banner row: its characters, in its colours or, under a shadow, the shadow's.
    int shadowed = 0;
    for (int c = 0; c < 80; ++c) {
      const Look& got = of24[i].rows[23][c];
      const Look& banner = of25[i].rows[23][c];
      EXPECT_EQ(got.ch, banner.ch) << "column " << c + 1;
      if (IsShadow(of25[i].above_banner[c])) {
        ++shadowed;
        EXPECT_TRUE(IsShadow(got)) << "column " << c + 1;
      } else {
        EXPECT_TRUE(got == banner) << "column " << c + 1;
      }
    }
    if (i == 0) {
      EXPECT_GT(shadowed, 30) << "the menu's shadow";
    }
  }
}

// --- too small at the start ----------------------------------------------------------

class SmallAtTheStart : public SmallTerminal, public ::testing::WithParamInterface<int> {};

TEST_P(SmallAtTheStart, TheNoticeWaitsForRoomAndDropsTheKeysTypedMeanwhile) {
  const int rows = GetParam();
  auto term = Start(23);
  ASSERT_TRUE(term->WaitForText("keldar needs at least 80 x 24")) << term->ScreenText();
  EXPECT_TRUE(term->ScreenHas("the terminal is 80 x 23")) << term->ScreenText();
  EXPECT_TRUE(term->ScreenHas("press q")) << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas("\u256C"));
  // LOAD, were it taken.
  term->Send("l");
  term->Pump(Millis(300));
  EXPECT_EQ(term->Bells(), 0);
  term->Resize(rows, 80);
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  term->Pump(Millis(200));
  EXPECT_EQ(term->Bells(), 1);
  EXPECT_FALSE(term->ScreenHas(kFirstScenery)) << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas("80 x 23")) << term->ScreenText();
  // The grid has the rows the terminal has now: the banner on its last row.
  EXPECT_EQ(term->RowText(rows).substr(15, 9), "KELDAR \u00DF") << term->ScreenText();
  EXPECT_EQ(term->CharAt(1, 1), U'\u256C');
  SendAndWait(*term, "l", kFirstScenery);
  SendAndWait(*term, "\x1b", kMenu);
  term->Send("\x1b\x1b");
  ExpectEnd(*term, 0);
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallAtTheStart, ::testing::Values(24, 25),
                         [](const auto& info) { return "To" + std::to_string(info.param); });

TEST_F(SmallTerminal, QOrEscapeAtTheNoticeEndsWithStatusOneAndTheTerminalGivenBack) {
  for (const char* key : {"q", "\x1b"}) {
    SCOPED_TRACE(key[0] == 'q' ? "q" : "Escape");
    auto term = Start(23);
    ASSERT_TRUE(term->WaitForText("the terminal is 80 x 23")) << term->ScreenText();
    term->Send(key);
    ExpectEnd(*term, 1);
    EXPECT_NE(
        term->Output().find("keldar: the terminal is 80 x 23; keldar needs at least 80 x 24\r\n"),
        std::string::npos)
        << term->Output();
    EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  }
}

// --- too small during the session ----------------------------------------------------

class SmallLater : public SmallTerminal, public ::testing::WithParamInterface<int> {};

// Enter while the notice hides the picker would load the highlighted scenery unseen.
TEST_P(SmallLater, EnterInLoadWhileTheNoticeShowsWritesNothing) {
  const int rows = GetParam();
  auto term = StartAtMenu(rows);
  SendAndWait(*term, "l", kFirstScenery);
  SendAndWait(*term, "\x1b[B", "The second scenery");
  TypeWhileTooSmall(*term, rows, "\r", "The second scenery");
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  EXPECT_FALSE(term->ScreenHas(kMenu)) << term->ScreenText();
  // Keys act again once the picker shows.
  SendAndWait(*term, "\r", "NAME    BRAVO.SC1");
  EXPECT_EQ(dir.Read("CONFIG.AD1").substr(0, 12), "BRAVO.SC1   ");
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  term->Send("\x1b\x1b");
  ExpectEnd(*term, 0);
}

TEST_P(SmallLater, TypingInEditWhileTheNoticeShowsIsDropped) {
  const int rows = GetParam();
  auto term = StartAtMenu(rows);
  SendAndWait(*term, "e", "Set STATIC memory to...");
  TypeWhileTooSmall(*term, rows, "123\r", "Set STATIC memory to...");
  EXPECT_FALSE(term->ScreenHas("123")) << term->ScreenText();
  SendAndWait(*term, "7\r", "Set DYNAMIC memory to...");
  SendAndWait(*term, "8\r", "Set OBJECTS active to...");
  SendAndWait(*term, "9\r", kMenu);
  const std::string record = dir.Read("CONFIG.AD1");
  EXPECT_EQ(WordAt(record, 23), 7);
  EXPECT_EQ(WordAt(record, 25), 8);
  EXPECT_EQ(WordAt(record, 27), 9);
  term->Send("\x1b\x1b");
  ExpectEnd(*term, 0);
}

// Clicks and pointer motion while the notice shows are dropped as well.
TEST_P(SmallLater, AClickWhileTheNoticeShowsIsDropped) {
  const int rows = GetParam();
  auto term = StartAtMenu(rows);
  SendAndWait(*term, "l", kFirstScenery);
  const int bells = term->Bells();
  term->Resize(23, 80);
  ASSERT_TRUE(term->WaitForText("the terminal is 80 x 23")) << term->ScreenText();
  // A click on the first name, which would load it.
  term->Send("\x1b[<35;55;6M\x1b[<0;55;6M\x1b[<0;55;6m\x1b[<0;55;6M\x1b[<0;55;6m");
  term->Pump(Millis(300));
  term->Resize(rows, 80);
  ASSERT_TRUE(term->WaitForText(kFirstScenery)) << term->ScreenText();
  term->Pump(Millis(300));
  EXPECT_EQ(term->Bells(), bells);
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  EXPECT_FALSE(term->ScreenHas(kMenu)) << term->ScreenText();
}

TEST_P(SmallLater, QAtTheNoticeEndsWithStatusOne) {
  const int rows = GetParam();
  auto term = StartAtMenu(rows);
  term->Resize(23, 80);
  ASSERT_TRUE(term->WaitForText("the terminal is 80 x 23")) << term->ScreenText();
  term->Send("q");
  ExpectEnd(*term, 1);
  EXPECT_NE(term->Output().find("keldar: the terminal is 80 x 23; keldar needs at least 80 x " +
                                std::to_string(rows) + "\r\n"),
            std::string::npos)
      << term->Output();
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallLater, ::testing::Values(24, 25),
                         [](const auto& info) { return "Of" + std::to_string(info.param); });

}  // namespace
}  // namespace keldar::testing
