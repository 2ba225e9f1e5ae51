// keldar and the terminal under stress, in a pseudo-terminal: every signal that ends a
// process, a terminal that stops reading, a pasted burst of refused keys, and the
// program waiting without waking up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vterm.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/process_stats.h"
#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);
using Millis = PtyTerminal::Millis;
using Clock = std::chrono::steady_clock;

class KeldarStress : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("CONFIG.AD1", kEurope);
    dir.WriteScenery("ALPHA.SC1", 1000, "The first scenery");
    dir.WriteScenery("BRAVO.SC1", 2000, "The second scenery");
  }
  void StartAtMenu() {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = 25;
    options.cols = 80;
    options.env = {{"PATH", "/nonexistent"}};
    term = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(term->Started());
    ASSERT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  }
  void SendAndWait(const std::string& keys, const std::string& text) {
    term->Send(keys);
    ASSERT_TRUE(term->WaitForText(text)) << term->ScreenText();
  }

  SimDir dir;
  std::unique_ptr<PtyTerminal> term;
};

// --- every signal that ends a process ----------------------------------------------

struct SignalCase {
  std::string name;
  int signo;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// All signals whose default action ends the process, SIGKILL aside, which no program can
// catch.
std::vector<SignalCase> EndingSignals() {
  std::vector<SignalCase> cases = {
      {"HUP", SIGHUP},   {"INT", SIGINT},       {"QUIT", SIGQUIT},     {"ILL", SIGILL},
      {"TRAP", SIGTRAP}, {"ABRT", SIGABRT},     {"BUS", SIGBUS},       {"FPE", SIGFPE},
      {"USR1", SIGUSR1}, {"SEGV", SIGSEGV},     {"USR2", SIGUSR2},     {"PIPE", SIGPIPE},
      {"ALRM", SIGALRM}, {"TERM", SIGTERM},     {"STKFLT", SIGSTKFLT}, {"XCPU", SIGXCPU},
      {"XFSZ", SIGXFSZ}, {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF},     {"IO", SIGIO},
      {"PWR", SIGPWR},   {"SYS", SIGSYS},
  };
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) {
    cases.push_back({"RTMIN_" + std::to_string(signo - SIGRTMIN), signo});
  }
  return cases;
}

class KeldarEndingSignal : public KeldarStress, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(KeldarEndingSignal, GivesTheTerminalBackAndEndsByThatSignal) {
  // No core files from the signals whose default action dumps one.
  rlimit no_core{0, 0}, saved{};
  getrlimit(RLIMIT_CORE, &saved);
  setrlimit(RLIMIT_CORE, &no_core);
  StartAtMenu();
  setrlimit(RLIMIT_CORE, &saved);
  term->Signal(GetParam().signo);
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().signo);
  EXPECT_TRUE(term->ScreenHas(kMenu)) << term->ScreenText();
  ExpectGivenBack(*term);
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeldarEndingSignal, ::testing::ValuesIn(EndingSignals()),
                         [](const auto& info) { return info.param.name; });

// --- a terminal that stops reading ---------------------------------------------------

TEST_F(KeldarStress, ATerminalThatStopsReadingKeepsNoSignalFromEndingKeldar) {
  StartAtMenu();
  // Each resize makes keldar send its whole screen again; far more of them than the
  // terminal's buffers hold, and nobody reads them.
  const std::size_t screen_bytes = term->Output().size();
  ASSERT_GT(screen_bytes, 1000u);
  const std::size_t resizes = 2 * 128 * 1024 / screen_bytes + 8;
  for (std::size_t i = 0; i < resizes; ++i) {
    term->Resize(i % 2 == 0 ? 26 : 25, 80);
    usleep(20'000);
  }
  const auto start = Clock::now();
  term->Signal(SIGTERM);
  int status = 0;
  ASSERT_TRUE(term->WaitExitUnread(status, Millis(2000))) << "keldar is still waiting to write";
  const auto took = Clock::now() - start;
  EXPECT_LT(took, Millis(1500));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // When the terminal reads again, what it finds gives it back.
  term->Pump(Millis(200));
  ExpectGivenBack(*term);
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

// --- a burst of refused keys ---------------------------------------------------------

TEST_F(KeldarStress, APastedBurstIntoAFullFieldRingsAtMostOnceATick) {
  StartAtMenu();
  SendAndWait("e", "Set STATIC memory to...");
  const int bells_before = term->Bells();
  // A megabyte of digits: five fill the field, every other one is refused with a bell.
  const std::string chunk(64 * 1024, '1');
  const auto start = Clock::now();
  for (int i = 0; i < 16; ++i) term->Send(chunk);
  SendAndWait("\r", "Set DYNAMIC memory to...");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  term->Pump(Millis(100));
  const int bells = term->Bells() - bells_before;
  EXPECT_GE(bells, 1) << "the refusals must still be heard";
  EXPECT_LE(bells, int(seconds * 18.2065) + 2) << "in " << seconds << " s";
  SendAndWait("7\r", "Set OBJECTS active to...");
  SendAndWait("9\r", kMenu);
  const std::string record = dir.Read("CONFIG.AD1");
  EXPECT_EQ(WordAt(record, 23), 11111);
  EXPECT_EQ(WordAt(record, 25), 7);
  EXPECT_EQ(WordAt(record, 27), 9);
}

// --- waiting without waking ----------------------------------------------------------

TEST_F(KeldarStress, WaitsForTheUserWithoutWakingUp) {
  struct Place {
    const char* name;
    const char* keys;
    const char* shown;
  };
  const Place places[] = {
      {"menu", "", kMenu.c_str()},
      {"picker", "l", "The first scenery"},
      {"edit", "e1", "Set STATIC memory to..."},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    StartAtMenu();
    SendAndWait(place.keys, place.shown);
    term->Pump(Millis(300));
    const long before = VoluntarySwitches(term->Pid());
    term->Pump(Millis(1000));
    EXPECT_LE(VoluntarySwitches(term->Pid()) - before, 1) << "in one second";
  }
}

}  // namespace
}  // namespace keldar::testing
