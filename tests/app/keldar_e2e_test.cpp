// keldar itself in a pseudo-terminal, read back through a terminal emulator: what the
// user sees, what the files hold afterwards, and the terminal handed back on every end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <vterm.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/piped_run.h"
#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

// Drives the built program the way a user does: a test fills the fixture's directory with a record
// and sceneries, starts the program there in a pseudo-terminal, sends keys or mouse reports, and
// compares the emulated screen and the record's bytes. The files go in before the start, and a
// wait for some text separates the steps, so that keys meet the screen they are meant for.
// StartAtMenu() builds on Start(), SendAndWait() moves from screen to screen, and ExpectEnd()
// collects the exit. The last test runs through pipes instead.
const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
// The STATIC word 0x0000 stands for 65536, which is how the panel shows it; 0x9C40 is 40000 and
// 0x0014 is 20.
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);

class KeldarTerminal : public ::testing::Test {
 protected:
  // The default is the smallest size keldar accepts. PATH leads nowhere so that a DOS emulator
  // installed on the test machine is not found there and FS4.EXE itself gets started.
  void Start(int rows = 25, int cols = 80) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = rows;
    options.cols = cols;
    options.env = {{"PATH", "/nonexistent"}};
    // A second call replaces the terminal of the run before, which the signal test relies on for
    // its nine runs.
    term = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(term->Started());
  }
  void StartAtMenu() {
    Start();
    ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  }
  // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the test
  // that called it.
  void SendAndWait(const std::string& keys, const std::string& text) {
    term->Send(keys);
    ASSERT_TRUE(term->WaitForText(text)) << term->ScreenText();
  }
  // The end: the status, the last screen still standing and a sane terminal.
  void ExpectEnd(int expected_status, const std::string& still_shown) {
    int status = 0;
    ASSERT_TRUE(term->WaitExit(status));
    // WEXITSTATUS means something only after a normal exit, so a death by signal has to stop here.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), expected_status);
    EXPECT_TRUE(term->ScreenHas(still_shown)) << term->ScreenText();
    ExpectGivenBack(*term);
  }

  // Declared before term, so the terminal is destroyed first, while the directory is still there.
  SimDir dir;
  std::unique_ptr<PtyTerminal> term;
};

TEST_F(KeldarTerminal, ShowsTheTitleScreenAndThePanelInPcColours) {
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("EUROPE.SC1", 52300);
  StartAtMenu();
  // The lattice: blue crosses on light grey.
  EXPECT_EQ(term->CharAt(1, 1), U'\u256C');
  // Colours are numbered as terminals do it, not as in a PC attribute byte: blue is 4 here and 1
  // there. Adding 8 gives the bright one, so light blue is 12.
  EXPECT_EQ(term->FgAt(1, 1), 4);
  EXPECT_EQ(term->BgAt(1, 1), 7);
  // The title window: white on light blue, a bright background that does not blink.
  EXPECT_EQ(term->CharAt(1, 19), U'\u2554');
  EXPECT_EQ(term->CharAt(2, 25), U'A');
  EXPECT_EQ(term->FgAt(2, 25), 15);
  EXPECT_EQ(term->BgAt(2, 25), 12);
  EXPECT_FALSE(term->BlinkAt(2, 25));
  // Its shadow keeps the characters, dark grey on black.
  EXPECT_EQ(term->CharAt(3, 17), U'\u256C');
  EXPECT_EQ(term->FgAt(3, 17), 8);
  EXPECT_EQ(term->BgAt(3, 17), 0);
  // The banner: blue on black, with the sharp s standing for beta.
  EXPECT_EQ(term->RowText(25).substr(15, 9), "KELDAR \u00DF");
  // Column 16 is the K: columns count from 1, the substr offset above from 0. Its nine bytes are
  // eight characters, as the sharp s takes two in UTF-8.
  EXPECT_EQ(term->FgAt(25, 16), 4);
  EXPECT_EQ(term->BgAt(25, 16), 0);
  // Two blanks precede the size of the scenery file, three the record's setting; both stand on row
  // 10, so the spacing tells them apart.
  EXPECT_NE(term->RowText(10).find("STATIC  52300"), std::string::npos);
  EXPECT_NE(term->RowText(10).find("STATIC   65536"), std::string::npos);
  EXPECT_EQ(term->FgAt(10, 53), 15);
  EXPECT_EQ(term->BgAt(10, 53), 9);
  EXPECT_FALSE(term->CursorVisible());
  term->Send("\x1b");
  ASSERT_TRUE(term->WaitForText("Do you want to RUN Flight Simulator ?"));
  // The first Esc leaves the menu for the run prompt, the second declines the run. Nothing was
  // edited or loaded, so the record must come back byte for byte.
  term->Send("\x1b");
  ExpectEnd(0, "Do you want to RUN Flight Simulator ?");
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

TEST_F(KeldarTerminal, OneEditSession) {
  dir.Write("CONFIG.AD1", kEurope);
  StartAtMenu();
  SendAndWait("e", "Set STATIC memory to...");
  EXPECT_TRUE(term->CursorVisible());
  SendAndWait("12\r", "Set DYNAMIC memory to...");
  SendAndWait("12\r", "Set OBJECTS active to...");
  // The blank after 12 keeps a longer number that starts with 12 from matching.
  SendAndWait("12\r", "STATIC   12 ");
  ASSERT_TRUE(term->WaitForText(kMenu));
  term->Send("\x1b");
  ASSERT_TRUE(term->WaitForText("RUN Flight Simulator"));
  term->Send("n");
  ExpectEnd(0, "NO you don't");
  std::string expected = kEurope;
  // Four little-endian words from offset 22: STATIC, DYNAMIC, OBJECTS and a zero. The length 8 is
  // needed because the string would otherwise end at its first zero byte.
  expected.replace(22, 8, std::string("\x0C\0\x0C\0\x0C\0\0\0", 8));
  EXPECT_EQ(dir.Read("CONFIG.AD1"), expected);
}

TEST_F(KeldarTerminal, TheSimulatorReplacesKeldarOnARestoredTerminal) {
  dir.Write("CONFIG.AD1", kEurope);
  dir.Write("FS4.EXE",
            "#!/bin/sh\n"
            "echo $$ > started.pid\n"
            "/bin/stty -a > started.stty\n");
  // Without the execute bit the script could not be started. It names /bin/stty in full because
  // PATH leads nowhere.
  std::filesystem::permissions(dir.File("FS4.EXE"), std::filesystem::perms::owner_all);
  StartAtMenu();
  SendAndWait("\x1b", "RUN Flight Simulator");
  term->Send("y");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The shell's own process id equals the one keldar was started with, which holds only if keldar
  // was replaced and not left waiting for a child.
  EXPECT_EQ(std::stoi(dir.Read("started.pid")), term->Pid());
  const std::string stty = dir.Read("started.stty");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  // The blank after -echo matters: stty also prints -echonl or -echoprt when those are off, which
  // is normal.
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(term->MouseMode(), VTERM_PROP_MOUSE_NONE);
}

TEST_F(KeldarTerminal, AFailedSimulatorStartIsReportedWithStatusOne) {
  dir.Write("CONFIG.AD1", kEurope);
  StartAtMenu();
  SendAndWait("\x1b", "RUN Flight Simulator");
  // No FS4.EXE was written, so the start fails and keldar is still there to report it.
  term->Send("y");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(term->ScreenHas("File not found")) << term->ScreenText();
  ExpectGivenBack(*term);
}

TEST_F(KeldarTerminal, LoadChosenWithTheKeyboard) {
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("ALPHA.SC1", 1000, "The first scenery");
  dir.WriteScenery("BRAVO.SC1", 2000, "The second scenery");
  dir.WriteScenery("BRAVO.DY1", 500);
  StartAtMenu();
  SendAndWait("l", "The first scenery");
  SendAndWait("\x1b[B", "The second scenery");
  SendAndWait("\r", "NAME    BRAVO.SC1");
  ASSERT_TRUE(term->WaitForText(kMenu));
  term->Send("\x1b\x1b");
  ExpectEnd(0, "RUN Flight Simulator");
  const std::string record = dir.Read("CONFIG.AD1");
  EXPECT_EQ(record.substr(0, 12), "BRAVO.SC1   ");
  // LOAD raises the file sizes by ten per cent: 2000 becomes 2200 and 500 becomes 550. OBJECTS
  // stays at the record's 20.
  EXPECT_EQ(WordAt(record, 23), 2200);
  EXPECT_EQ(WordAt(record, 25), 550);
  EXPECT_EQ(WordAt(record, 27), 20);
}

TEST_F(KeldarTerminal, LoadChosenWithTheMouse) {
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("ALPHA.SC1", 1000, "The first scenery");
  dir.WriteScenery("BRAVO.SC1", 2000, "The second scenery");
  dir.WriteScenery("CHARLIE.SC1", 3000, "The third scenery");
  StartAtMenu();
  // A click on the LOAD button of the menu.
  SendAndWait("\x1b[<0;42;21M\x1b[<0;42;21m", "The first scenery");
  // The highlight goes to the name on the row each report puts the pointer on.
  SendAndWait("\x1b[<35;55;7M", "The second scenery");
  // A mouse report reads button;column;row, with M for a press or motion and m for a release.
  // Button 35 is motion with none held down; row 8 is one below BRAVO's.
  SendAndWait("\x1b[<35;55;8M", "The third scenery");
  // The first click only wakes the list; the second chooses.
  term->Send("\x1b[<0;55;8M\x1b[<0;55;8m");
  // A text that must not appear cannot be waited for, so the screen gets 200 ms in which a wrong
  // choice would show.
  term->Pump(PtyTerminal::Millis(200));
  EXPECT_FALSE(term->ScreenHas("NAME    CHARLIE.SC1"));
  SendAndWait("\x1b[<0;55;8M\x1b[<0;55;8m", "NAME    CHARLIE.SC1");
  ASSERT_TRUE(term->WaitForText(kMenu));
  // Button 2 is the right one. Pressed at the menu it ends keldar without the run prompt, so the
  // menu is the last screen.
  term->Send("\x1b[<2;5;5M");
  ExpectEnd(0, kMenu);
  EXPECT_EQ(dir.Read("CONFIG.AD1").substr(0, 12), "CHARLIE.SC1 ");
}

TEST_F(KeldarTerminal, SignalsFromOutsideGiveTheTerminalBackAndLeaveTheRecord) {
  struct Place {
    const char* name;
    const char* keys;
    const char* shown;
  };
  const Place places[] = {
      {"menu", "", "Do you want to EDIT or LOAD ?"},
      {"edit", "e1", "Set STATIC memory to..."},
      {"picker", "l", "The first scenery"},
  };
  for (const Place& place : places) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(place.name) + " " + strsignal(signo));
      dir.Write("CONFIG.AD1", kEurope);
      dir.WriteScenery("ALPHA.SC1", 1000, "The first scenery");
      const auto listing = dir.Listing();
      StartAtMenu();
      SendAndWait(place.keys, place.shown);
      term->Signal(signo);
      int status = 0;
      ASSERT_TRUE(term->WaitExit(status));
      // keldar has to die of the signal itself, not exit with a status, so that its parent sees
      // the true cause.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << status;
      EXPECT_TRUE(term->ScreenHas(place.shown)) << term->ScreenText();
      ExpectGivenBack(*term);
      EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
      EXPECT_EQ(dir.Listing(), listing);
    }
  }
}

TEST_F(KeldarTerminal, AResizeRepaintsAndTooSmallShowsTheNotice) {
  dir.Write("CONFIG.AD1", kEurope);
  StartAtMenu();
  // One row below the minimum of 25.
  term->Resize(24, 80);
  ASSERT_TRUE(term->WaitForText("keldar needs at least 80 x 25")) << term->ScreenText();
  EXPECT_FALSE(term->ScreenHas(kMenu));
  term->Resize(25, 80);
  ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  EXPECT_EQ(term->CharAt(1, 1), U'\u256C');
  EXPECT_TRUE(term->ScreenHas("KELDAR"));
  EXPECT_TRUE(term->ScreenHas("STATIC   65536"));
  // A resize that still fits sends the whole screen again as well.
  term->Resize(30, 100);
  // The menu is already on the screen, so waiting for its text would prove nothing about the
  // repaint.
  term->Pump(PtyTerminal::Millis(200));
  EXPECT_TRUE(term->ScreenHas(kMenu));
  term->Send("\x1b\x1b");
  ExpectEnd(0, "RUN Flight Simulator");
}

TEST_F(KeldarTerminal, ABurstOfAThousandKeysLosesAndDoublesNone) {
  dir.Write("CONFIG.AD1", kEurope);
  StartAtMenu();
  SendAndWait("e", "Set STATIC memory to...");
  // Any key lost or doubled rings the bell: a sixth digit in the full field, or a
  // Backspace at its start.
  std::string burst;
  // \x7f is what the Backspace key sends. A hundred rounds of five digits and five Backspaces make
  // 1000 keys and leave the field empty, so the 42 after them is the whole value.
  for (int i = 0; i < 100; ++i) burst += "12345\x7f\x7f\x7f\x7f\x7f";
  term->Send(burst + "42\r");
  SendAndWait("7\r", "Set OBJECTS active to...");
  SendAndWait("9\r", kMenu);
  EXPECT_EQ(term->Bells(), 0);
  term->Send("\x1b\x1b");
  ExpectEnd(0, "RUN Flight Simulator");
  const std::string record = dir.Read("CONFIG.AD1");
  EXPECT_EQ(WordAt(record, 23), 42);
  EXPECT_EQ(WordAt(record, 25), 7);
  EXPECT_EQ(WordAt(record, 27), 9);
}

TEST_F(KeldarTerminal, WithoutATerminalOneLineAndStatusOne) {
  dir.Write("CONFIG.AD1", kEurope);
  for (StdinFrom input : {StdinFrom::DevNull, StdinFrom::Pipe}) {
    const PipedRun run = RunWithoutTerminal(kKeldar, input);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_TRUE(run.out.empty());
    // Has to come before the next check: for empty text find() gives npos and size() - 1 wraps to
    // the same number, so the two would be equal.
    ASSERT_FALSE(run.err.empty());
    // The first line feed is the last byte, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

}  // namespace
}  // namespace keldar::testing
