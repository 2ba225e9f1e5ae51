// The terminal surface end to end: a small program on it runs in a pseudo-terminal and
// the screen, the terminal modes and the program's end are checked as a terminal sees them.
#include "services/terminal/terminal_surface.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/core/session_end.h"
#include "support/piped_run.h"
#include "support/process_stats.h"
#include "support/pty_terminal.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kDemo = KELDAR_TEST_HELPERS_DIR "/surface_demo";

class TerminalSurfaceTest : public ::testing::Test {
 protected:
  void Start(int rows = 30, int cols = 80, std::vector<std::string> args = {},
             std::vector<std::pair<std::string, std::string>> env = {}) {
    PtyTerminal::Options options;
    options.program = kDemo;
    options.args = std::move(args);
    options.env = std::move(env);
    options.rows = rows;
    options.cols = cols;
    term = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(term->Started());
  }
  // Waits for the whole first screen: the cursor is placed after every cell is sent.
  bool WaitForScreen() {
    return term->WaitUntil([&] {
      return term->ScreenHas("ready") && term->CursorRow() == 10 && term->CursorCol() == 5;
    });
  }
  void StartReady(int rows = 30, int cols = 80) {
    Start(rows, cols);
    ASSERT_TRUE(WaitForScreen()) << term->ScreenText();
  }
  bool WaitForEvent(const std::string& text) { return term->WaitForText("event " + text); }

  std::unique_ptr<PtyTerminal> term;
};

TEST_F(TerminalSurfaceTest, DrawsTheGridInCodePage437AndPcColours) {
  StartReady();
  EXPECT_EQ(term->CharAt(1, 1), U'\u2554');
  EXPECT_EQ(term->CharAt(1, 2), U'\u2550');
  EXPECT_EQ(term->CharAt(1, 80), U'\u2557');
  EXPECT_EQ(term->CharAt(12, 1), U'\u2551');
  EXPECT_EQ(term->CharAt(25, 1), U'\u255A');
  EXPECT_EQ(term->CharAt(25, 80), U'\u255D');
  // Frame: white on blue.
  EXPECT_EQ(term->FgAt(1, 1), 15);
  EXPECT_EQ(term->BgAt(1, 1), 4);
  // Yellow on red.
  EXPECT_EQ(term->CharAt(3, 3), U'\u256C');
  EXPECT_EQ(term->CharAt(3, 4), U'\u00DF');
  EXPECT_EQ(term->CharAt(3, 5), U'\u2591');
  EXPECT_EQ(term->FgAt(3, 3), 11);
  EXPECT_EQ(term->BgAt(3, 3), 1);
  // Bit 7 with bright backgrounds: light blue, not blinking.
  EXPECT_EQ(term->FgAt(4, 3), 15);
  EXPECT_EQ(term->BgAt(4, 3), 12);
  EXPECT_FALSE(term->BlinkAt(4, 3));
  // Cleared cells are light grey on black; nothing is drawn below the grid.
  EXPECT_EQ(term->FgAt(20, 60), 7);
  EXPECT_EQ(term->BgAt(20, 60), 0);
  EXPECT_EQ(term->RowText(26), std::string(80, ' '));
  EXPECT_EQ(term->CursorRow(), 10);
  EXPECT_EQ(term->CursorCol(), 5);
  EXPECT_TRUE(term->CursorVisible());
  EXPECT_EQ(term->MouseMode(), VTERM_PROP_MOUSE_MOVE);
  EXPECT_FALSE(term->AltScreen());
}

TEST_F(TerminalSurfaceTest, RunsInRawModeWithSignalAndFlowKeysAsKeys) {
  StartReady();
  termios modes{};
  ASSERT_TRUE(term->Modes(modes));
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(modes.c_iflag & (IXON | ICRNL), 0u);
  term->Send("\x03");
  EXPECT_TRUE(WaitForEvent("3/46")) << term->RowText(20);
  term->Send("\x11");
  EXPECT_TRUE(WaitForEvent("17/16")) << term->RowText(20);
}

TEST_F(TerminalSurfaceTest, ChoosesTheLargestRowCountThatFits) {
  const std::pair<int, int> cases[] = {{24, 24}, {25, 25}, {42, 25}, {43, 43},
                                       {49, 43}, {50, 50}, {60, 50}};
  for (const auto& [terminal_rows, grid_rows] : cases) {
    SCOPED_TRACE(terminal_rows);
    Start(terminal_rows, 80);
    ASSERT_TRUE(WaitForScreen());
    EXPECT_TRUE(term->ScreenHas("rows " + std::to_string(grid_rows) + " "));
    EXPECT_EQ(term->CharAt(grid_rows, 1), U'\u255A');
    if (grid_rows < terminal_rows) {
      EXPECT_EQ(term->RowText(grid_rows + 1), std::string(80, ' '));
    }
  }
}

TEST_F(TerminalSurfaceTest, DecodesKeysAndMouseReports) {
  StartReady();
  term->Send("a");
  EXPECT_TRUE(WaitForEvent("97/30 L0 R0")) << term->RowText(20);
  term->Send("\x1b[<0;40;12M\x1b[<0;40;12m");
  EXPECT_TRUE(WaitForEvent("0/0 L1 R0 at 12,40")) << term->RowText(20);
  term->Send("\x1b[<2;5;6M\x1b[<2;5;6m");
  EXPECT_TRUE(WaitForEvent("0/0 L0 R1 at 6,5")) << term->RowText(20);
  term->Send("\x1b[A");
  EXPECT_TRUE(WaitForEvent("0/72")) << term->RowText(20);
  // A lone Escape is the Escape key once nothing follows it.
  term->Send("\x1b");
  EXPECT_TRUE(WaitForEvent("27/1")) << term->RowText(20);
  // A tone does not stop the program.
  term->Send("t");
  EXPECT_TRUE(WaitForEvent("116/20")) << term->RowText(20);
  term->Send("z");
  EXPECT_TRUE(term->WaitForText("event 122/44", PtyTerminal::Millis(5000))) << term->RowText(20);
}

TEST_F(TerminalSurfaceTest, ShowsHidesAndShapesTheCursor) {
  StartReady();
  term->Send("h");
  EXPECT_TRUE(term->WaitUntil([&] { return !term->CursorVisible(); }));
  term->Send("s");
  EXPECT_TRUE(term->WaitUntil([&] { return term->CursorVisible(); }));
  term->Send("b");
  EXPECT_TRUE(term->WaitUntil([&] { return term->CursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK; }));
  term->Send("u");
  EXPECT_TRUE(
      term->WaitUntil([&] { return term->CursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
}

TEST_F(TerminalSurfaceTest, BlinkModeMakesBitSevenBlink) {
  StartReady();
  term->Send("k");
  EXPECT_TRUE(term->WaitUntil([&] { return term->BlinkAt(4, 3); }));
  EXPECT_EQ(term->BgAt(4, 3), 4);
}

TEST_F(TerminalSurfaceTest, NormalEndLeavesTheScreenAndGivesTheTerminalBack) {
  StartReady();
  term->Send("q");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(term->CharAt(1, 1), U'\u2554');
  EXPECT_TRUE(term->ScreenHas("surface demo"));
  EXPECT_TRUE(term->ScreenHas("event 113/16"));
  // The cursor waits on the line below the program's screen; nothing scrolled away.
  EXPECT_EQ(term->CursorRow(), 26);
  EXPECT_EQ(term->CursorCol(), 1);
  EXPECT_EQ(term->ScrolledLines(), 0);
  ExpectGivenBack(*term);
  // The drain asked where the cursor is, after mouse reporting was off.
  const std::string& out = term->Output();
  EXPECT_LT(out.rfind("\x1b[?1003l"), out.rfind("\x1b[6n"));
}

TEST_F(TerminalSurfaceTest, EndsBySignalAfterGivingTheTerminalBack) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signo);
    StartReady();
    term->Signal(signo);
    int status = 0;
    ASSERT_TRUE(term->WaitExit(status));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signo);
    EXPECT_TRUE(term->ScreenHas("surface demo"));
    EXPECT_EQ(term->CursorRow(), 26);
    ExpectGivenBack(*term);
  }
}

TEST_F(TerminalSurfaceTest, CrashRestoresTheTerminalAndDiesOfTheSignal) {
  // No core file from this deliberate crash.
  rlimit no_core{0, 0};
  rlimit saved{};
  getrlimit(RLIMIT_CORE, &saved);
  setrlimit(RLIMIT_CORE, &no_core);
  StartReady();
  setrlimit(RLIMIT_CORE, &saved);
  term->Signal(SIGBUS);
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGBUS);
  ExpectGivenBack(*term);
}

TEST(TerminalSurfaceStartTest, RefusesWhenNotATerminal) {
  for (StdinFrom input : {StdinFrom::DevNull, StdinFrom::Pipe}) {
    const PipedRun run = RunWithoutTerminal(kDemo, input);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("terminal"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

// The surface in a child process whose controlling terminal (fd 0 and 1) has no room left
// for its first screen: nobody reads the master, filled before the surface opens. A signal
// that comes while the surface waits to write must still end the wait; the child's exit
// status says whether it did.
int FirstScreenWithoutRoom(int master, int slave) {
  close(master);
  if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) return 2;
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDERR_FILENO);
  // Filled as the surface writes, without output processing.
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  const int filler = open("/dev/tty", O_WRONLY | O_NONBLOCK);
  // Blocks while they fit, then bytes; the terminal moves what it holds on in the
  // background, so until a pause leaves no room for one more byte.
  const std::string block(4096, 'x');
  for (bool more = true; more; usleep(20'000)) {
    more = false;
    while (write(filler, block.data(), block.size()) > 0) more = true;
    while (write(filler, "x", 1) > 0) more = true;
  }
  close(filler);
  // The terminal's kind is the test's, not whatever the suite was started under.
  setenv("TERM", "xterm-256color", 1);
  TerminalOpening opening = TerminalSurface::Open();
  if (opening.surface == nullptr) return 3;
  ualarm(200'000, 0);
  try {
    opening.surface->AwaitInput(opening.surface->Now() + 5'000'000'000LL);
  } catch (const SessionEnded& ended) {
    return ended.Why() == SessionEnded::Reason::Signal && ended.Signal() == SIGALRM ? 0 : 4;
  }
  return 5;
}

TEST(TerminalSurfaceStartTest, ATerminalWithoutRoomForTheFirstScreenKeepsNoSignalWaiting) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(FirstScreenWithoutRoom(master, slave));
  close(slave);
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < 300 && done == 0; ++waited) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(10'000);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(master);
  ASSERT_NE(done, 0) << "the surface still waits to write its first screen";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A terminal too small at the start shows what it needs and what it has until it is made
// larger; then the rows are chosen, the most that it holds by then. What was typed
// meanwhile is dropped, with one bell.
TEST_F(TerminalSurfaceTest, ATooSmallTerminalWaitsForRoomAndThenGetsTheMostRows) {
  const struct {
    int rows, cols;
    const char* found;
    int resized_rows, grid_rows;
  } cases[] = {
      {30, 79, "79 x 30", 30, 25}, {23, 100, "100 x 23", 60, 50}, {10, 40, "40 x 10", 24, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    Start(c.rows, c.cols);
    ASSERT_TRUE(term->WaitForText(std::string("the terminal is ") + c.found)) << term->ScreenText();
    EXPECT_TRUE(term->ScreenHas("at least 80 x 24")) << term->ScreenText();
    EXPECT_FALSE(term->CursorVisible());
    term->Send("a");
    term->Pump(PtyTerminal::Millis(100));
    EXPECT_FALSE(term->ScreenHas("ready"));
    term->Resize(c.resized_rows, 80);
    ASSERT_TRUE(WaitForScreen()) << term->ScreenText();
    EXPECT_TRUE(term->ScreenHas("rows " + std::to_string(c.grid_rows) + " ")) << term->ScreenText();
    EXPECT_EQ(term->CharAt(c.grid_rows, 1), U'\u255A');
    term->Pump(PtyTerminal::Millis(100));
    EXPECT_EQ(term->Bells(), 1);
    EXPECT_FALSE(term->ScreenHas("event")) << "the key typed at the notice was delivered";
    term->Send("b");
    EXPECT_TRUE(WaitForEvent("98/48")) << term->RowText(20);
  }
}

TEST_F(TerminalSurfaceTest, QOrEscapeAtTheNoticeEndsWithTheSizesOnTheErrorOutput) {
  for (const char* key : {"q", "\x1b"}) {
    SCOPED_TRACE(key[0] == 'q' ? "q" : "Escape");
    // At the start, and during the session.
    for (bool started_small : {true, false}) {
      SCOPED_TRACE(started_small ? "at the start" : "later");
      if (started_small) {
        Start(23, 80);
      } else {
        StartReady(25, 80);
        term->Resize(23, 80);
      }
      ASSERT_TRUE(term->WaitForText("the terminal is 80 x 23")) << term->ScreenText();
      term->Send(key);
      int status = 0;
      ASSERT_TRUE(term->WaitExit(status));
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 1);
      // Below the notice, which still stands.
      EXPECT_TRUE(term->ScreenHas("the terminal is 80 x 23")) << term->ScreenText();
      const std::string needs = started_small ? "80 x 24" : "80 x 25";
      EXPECT_NE(term->Output().find("\r\nkeldar: the terminal is 80 x 23; keldar needs at least " +
                                    needs + "\r\n"),
                std::string::npos)
          << term->Output();
      ExpectGivenBack(*term);
    }
  }
}

TEST_F(TerminalSurfaceTest, NoticeWhileTooSmallAndRepaintWhenBigAgain) {
  StartReady();
  const std::string notice = "keldar needs at least 80 x 25";
  term->Resize(24, 80);
  EXPECT_TRUE(term->WaitForText(notice)) << term->ScreenText();
  EXPECT_TRUE(term->ScreenHas("the terminal is 80 x 24")) << term->ScreenText();
  EXPECT_NE(term->CharAt(1, 1), U'\u2554');
  // What is typed or clicked while the notice is up is not delivered.
  term->Send("a\x1b[<0;5;5M\x1b[<0;5;5mz");
  term->Pump(PtyTerminal::Millis(100));
  EXPECT_EQ(term->Bells(), 0);
  term->Resize(30, 100);
  EXPECT_TRUE(term->WaitUntil([&] {
    return term->CharAt(1, 1) == U'\u2554' && !term->ScreenHas(notice) && term->CursorRow() == 10;
  })) << term->ScreenText();
  EXPECT_EQ(term->CharAt(3, 3), U'\u256C');
  EXPECT_EQ(term->CharAt(25, 80), U'\u255D');
  EXPECT_TRUE(term->CursorVisible());
  term->Pump(PtyTerminal::Millis(100));
  EXPECT_TRUE(term->ScreenHas("ready")) << term->ScreenText();
  EXPECT_EQ(term->Bells(), 1);
  term->Send("b");
  EXPECT_TRUE(WaitForEvent("98/48 L0 R0 at 1,1")) << term->RowText(20);
  // Narrower than 80 is too small as well.
  term->Resize(30, 60);
  EXPECT_TRUE(term->WaitForText(notice)) << term->ScreenText();
}

TEST_F(TerminalSurfaceTest, StopAndContinueComeBackToRawModeAndRepaint) {
  StartReady();
  // Without a job-control shell the process group is orphaned and the stop does not
  // happen, but the terminal is still given back and taken again.
  std::size_t before = term->Output().size();
  term->Signal(SIGTSTP);
  EXPECT_TRUE(term->WaitUntil([&] {
    const std::string after = term->Output().substr(before);
    const std::size_t off = after.find("\x1b[?1003l");
    return off != std::string::npos && after.find("\x1b[2J", off) != std::string::npos;
  }));
  EXPECT_EQ(term->MouseMode(), VTERM_PROP_MOUSE_MOVE);
  termios modes{};
  ASSERT_TRUE(term->Modes(modes));
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u);

  // Stopped and continued from outside, with the modes changed meanwhile.
  term->Signal(SIGSTOP);
  ASSERT_TRUE(term->SetModes(FreshModes()));
  before = term->Output().size();
  term->Signal(SIGCONT);
  EXPECT_TRUE(
      term->WaitUntil([&] { return term->Output().find("\x1b[2J", before) != std::string::npos; }));
  ASSERT_TRUE(term->Modes(modes));
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u);
  term->Send("a");
  EXPECT_TRUE(WaitForEvent("97/30")) << term->RowText(20);
}

class TerminalSurfaceStartProgramTest : public TerminalSurfaceTest {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/keldar-start-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    std::filesystem::create_directories(root + "/bin");
  }
  void TearDown() override {
    term.reset();
    std::filesystem::remove_all(root);
  }
  std::string root;
};

TEST_F(TerminalSurfaceStartProgramTest, EmulatorReplacesTheProgramOnTheGivenBackTerminal) {
  const std::string emulator = root + "/bin/dosbox";
  std::ofstream(emulator) << "#!/bin/sh\necho \"emulator got $1 $2\"\nexit 3\n";
  std::filesystem::permissions(emulator, std::filesystem::perms::owner_all);
  const std::string game = root + "/FS4.EXE";
  Start(30, 200, {game}, {{"PATH", root + "/bin"}});
  ASSERT_TRUE(WaitForScreen());
  term->Send("x");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  // The emulator wrote below the program's last screen.
  EXPECT_EQ(term->RowText(26).rfind("emulator got " + game + " -exit", 0), 0u)
      << term->ScreenText();
  EXPECT_EQ(term->CharAt(1, 1), U'\u2554');
  const std::string& out = term->Output();
  EXPECT_LT(out.rfind("\x1b[?1003l"), out.find("emulator got"));
  ExpectGivenBack(*term);
}

TEST_F(TerminalSurfaceStartProgramTest, FailedStartIsReportedBelowTheScreen) {
  const std::string game = root + "/FS4.EXE";
  Start(30, 200, {game}, {{"PATH", root + "/bin"}});
  ASSERT_TRUE(WaitForScreen());
  term->Send("x");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(term->RowText(26).rfind("keldar: " + game +
                                        ": No such file or directory (install a DOS "
                                        "emulator such as dosbox to run DOS programs)",
                                    0),
            0u)
      << term->ScreenText();
  ExpectGivenBack(*term);
}

long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // Fields after the command name, which ends with the last ')'.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

TEST_F(TerminalSurfaceTest, AnIdleWaitUsesNextToNoProcessor) {
  StartReady();
  term->Pump(PtyTerminal::Millis(200));
  const long before = CpuTicks(term->Pid());
  term->Pump(PtyTerminal::Millis(1000));
  const long used = CpuTicks(term->Pid()) - before;
  // Less than 3 % of one processor.
  EXPECT_LT(used * 100, 3 * sysconf(_SC_CLK_TCK));
}

TEST_F(TerminalSurfaceTest, AnIdlePollLoopDoesNotWakeUntilInputComes) {
  StartReady();
  // The first empty poll waits up to a tick; the loop draws nothing after it.
  term->Pump(PtyTerminal::Millis(300));
  const long before = VoluntarySwitches(term->Pid());
  term->Pump(PtyTerminal::Millis(1000));
  const long woke = VoluntarySwitches(term->Pid()) - before;
  EXPECT_LE(woke, 1) << "18 a second would be a wake-up every tick";
  term->Send("p");
  ASSERT_TRUE(term->WaitForText("empty polls")) << term->ScreenText();
  EXPECT_TRUE(term->ScreenHas("empty polls 1 ")) << term->RowText(21);
  // Time-dependent waits keep their timing in a quiet loop: a lone Escape still becomes
  // the Escape key when nothing follows it.
  term->Pump(PtyTerminal::Millis(300));
  term->Send("\x1b");
  EXPECT_TRUE(term->WaitForText("event 27/1", PtyTerminal::Millis(1000))) << term->RowText(20);
}

}  // namespace
}  // namespace keldar::testing
