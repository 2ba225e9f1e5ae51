// LOAD with the mouse, end to end: keldar in a pseudo-terminal, driven by the SGR mouse
// reports an xterm sends, with the record checked afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);

constexpr int kListTop = 6, kListRows = 13, kNameColumn = 51;
constexpr int kHighlightBackground = 7;  // light grey; the other rows are light blue

const char* const kNames[] = {"ALPHA", "BRAVO",   "CHARLIE", "DELTA",
                              "ECHO",  "FOXTROT", "GOLF",    "HOTEL"};

std::string Motion(int row, int col) {
  return "\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
std::string LeftPress(int row, int col) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
std::string LeftRelease(int row, int col) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "m";
}
std::string WheelNotch(bool down) {
  return std::string("\x1b[<") + (down ? "65" : "64") + ";30;12M";  // over the details
}

class MouseLoad : public ::testing::Test {
 protected:
  // Eight sceneries, the i-th (from 1) of 1000 x i bytes with a dynamic file of 100 x i.
  void SetUp() override {
    dir.Write("CONFIG.AD1", kEurope);
    int i = 0;
    for (const char* name : kNames) {
      ++i;
      dir.WriteScenery(std::string(name) + ".SC1", 1000L * i, Text(i));
      dir.WriteScenery(std::string(name) + ".DY1", 100L * i);
    }
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = 25;
    options.env = {{"PATH", "/nonexistent"}};
    term = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(term->Started());
    ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  }

  static std::string Text(int i) { return "Scenery number " + std::to_string(i); }

  // LOAD clicked as a user clicks: the release comes a little after the press.
  void ClickLoad() {
    term->Send(Motion(21, 42) + LeftPress(21, 42));
    ASSERT_TRUE(term->WaitForText(Text(1))) << term->ScreenText();
    term->Pump(PtyTerminal::Millis(100));
    term->Send(LeftRelease(21, 42));
  }

  // The list row (from 1) drawn in the highlight's background, 0 when none or several.
  int HighlightedRow() const {
    int found = 0;
    for (int i = 1; i <= kListRows; ++i) {
      if (term->BgAt(kListTop + i - 1, kNameColumn) != kHighlightBackground) continue;
      if (found != 0) return 0;
      found = i;
    }
    return found;
  }

  // Waits until the name is highlighted with its own details shown.
  void ExpectHighlighted(int i) {
    EXPECT_TRUE(term->WaitUntil([&] { return HighlightedRow() == i && term->ScreenHas(Text(i)); }))
        << "name " << i << "\n"
        << term->ScreenText();
  }

  // The name, STATIC, DYNAMIC and OBJECTS of the i-th scenery, loaded; the program ends.
  void ExpectLoaded(int i) {
    const std::string name = std::string(kNames[i - 1]) + ".SC1";
    ASSERT_TRUE(term->WaitForText("NAME    " + name)) << term->ScreenText();
    ASSERT_TRUE(term->WaitForText(kMenu));
    const std::string record = dir.Read("CONFIG.AD1");
    EXPECT_EQ(record.substr(0, 12), name + std::string(12 - name.size(), ' '));
    EXPECT_EQ(WordAt(record, 23), 1100 * i);
    EXPECT_EQ(WordAt(record, 25), 110 * i);
    EXPECT_EQ(WordAt(record, 27), 20);
    term->Send("\x1b[<2;5;5M");  // the right button ends keldar at the menu
    int status = 0;
    ASSERT_TRUE(term->WaitExit(status));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectGivenBack(*term);
  }

  SimDir dir;
  std::unique_ptr<PtyTerminal> term;
};

TEST_F(MouseLoad, ChosenByMovingAndClicking) {
  ClickLoad();
  ExpectHighlighted(1);
  // A quick move from the button onto the sixth name: the reports skip rows.
  term->Send(Motion(20, 44) + Motion(16, 50) + Motion(11, 55));
  ExpectHighlighted(6);
  // Sideways along the row: nothing moves.
  term->Send(Motion(11, 56) + Motion(11, 58) + Motion(11, 61));
  term->Pump(PtyTerminal::Millis(150));
  ExpectHighlighted(6);
  // The first click wakes the list, the second loads the name under the pointer.
  term->Send(LeftPress(11, 61) + LeftRelease(11, 61));
  term->Pump(PtyTerminal::Millis(150));
  EXPECT_FALSE(term->ScreenHas("NAME    FOXTROT.SC1"));
  term->Send(LeftPress(11, 61));
  term->Pump(PtyTerminal::Millis(100));
  term->Send(LeftRelease(11, 61));
  ExpectLoaded(6);
}

TEST_F(MouseLoad, ChosenWithTheWheel) {
  ClickLoad();
  term->Send(WheelNotch(true) + WheelNotch(true) + WheelNotch(true));
  ExpectHighlighted(4);
  term->Send(WheelNotch(false));
  ExpectHighlighted(3);
  // Ctrl-J is no Enter: the list stays.
  term->Send("\n");
  term->Pump(PtyTerminal::Millis(150));
  ExpectHighlighted(3);
  EXPECT_FALSE(term->ScreenHas("NAME    CHARLIE.SC1"));
  term->Send("\r");
  ExpectLoaded(3);
}

}  // namespace
}  // namespace keldar::testing
