// keldar's updates of CONFIG.AD1 among other programs, as the built program makes them: a
// second keldar waits for the lock of one at work (another program's lock here, of either
// kind, held from this test), a keldar whose write fails slowly never undoes another's
// finished write, and a signal that comes during an update ends the program once the
// update is whole, with the screen and without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/piped_run.h"
#include "support/pty_terminal.h"
#include "support/record_runs.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kKeldar = KELDAR_BINARY;
const std::string kShim = KELDAR_TEST_HELPERS_DIR "/write_fault_shim.so";

const std::string kRecord = MakeRecord("ALPS.SC1", 0x1000, 0x2222, 0x0033, "REST OF FILE");
// kRecord after --set 1111 2222 33, and after --set 4444 5555 66.
const std::string kSetRecord = std::string(kRecord).replace(22, 8, "\x57\x04\xAE\x08\x21\0\0\0", 8);
const std::string kOtherSetRecord =
    std::string(kRecord).replace(22, 8, "\x5C\x11\xB3\x15\x42\0\0\0", 8);
// kRecord after --load bravo (BRAVO.SC1 of 20000 bytes, BRAVO.DY1 of 5000).
const std::string kLoadRecord = std::string(kRecord)
                                    .replace(0, 12, "BRAVO.SC1   ")
                                    .replace(22, 8, "\xF0\x55\x7C\x15\x14\0\0\0", 8);

Env WithShim(Env settings) { return WithPreloaded(kShim, std::move(settings)); }

// keldar with these arguments and the directory last, without a terminal, run on a thread
// of its own so that the test can act while it runs.
class Started : public BackgroundRun {
 public:
  Started(const SimDir& dir, const std::vector<std::string>& args, Env env = {})
      : BackgroundRun(CommandOnDirectory(kKeldar, dir.path().string(), args, std::move(env))) {}
};

void Sceneries(const SimDir& dir) {
  dir.Write("CONFIG.AD1", kRecord);
  dir.WriteScenery("BRAVO.SC1", 20000);
  dir.WriteScenery("BRAVO.DY1", 5000);
}

TEST(RecordLock, AKeldarWaitsForAnotherProgramsLockThenWritesOrGivesUp) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    bool released;  // after a second; else held for good
    int status;
    std::string record;  // afterwards
    std::string told;    // on the error output, after "keldar: " and the record's name
  };
  const Case cases[] = {
      {"--set, released", {"--set", "1111", "2222", "33"}, true, 0, kSetRecord, ""},
      {"--show, released", {"--show"}, true, 0, kRecord, ""},
      // --set reads the record first, as EDIT comes after the panel's read.
      {"--set, held",
       {"--set", "1111", "2222", "33"},
       false,
       1,
       kRecord,
       "another program held its lock for 3 seconds"},
      {"--show, held",
       {"--show"},
       false,
       1,
       kRecord,
       "another program held its lock for 3 seconds"},
  };
  // Another program may take either kind of lock that Linux programs take; keldar keeps
  // out of both.
  for (const Case& c : cases) {
    for (const LockFamily family : {LockFamily::OpenFileDescription, LockFamily::Flock}) {
      SCOPED_TRACE(std::string(c.label) +
                   (family == LockFamily::Flock ? ", a flock" : ", an OFD lock"));
      SimDir dir;
      Sceneries(dir);
      HeldLock lock(dir.File("CONFIG.AD1"), family);
      ASSERT_TRUE(lock.Held());
      const auto start = Clock::now();
      Started keldar(dir, c.args);
      std::this_thread::sleep_for(milliseconds(1000));
      // Still waiting, with nothing written.
      EXPECT_FALSE(keldar.Done());
      EXPECT_EQ(dir.Read("CONFIG.AD1"), kRecord);
      if (c.released) lock.Release();
      const PipedRun& run = keldar.Wait();
      const auto waited = Clock::now() - start;
      lock.Release();
      EXPECT_EQ(ExitStatus(run), c.status);
      EXPECT_EQ(dir.Read("CONFIG.AD1"), c.record);
      if (c.told.empty()) {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("OBJECTS"), std::string::npos) << run.out;
      } else {
        EXPECT_EQ(run.err, "keldar: " + dir.File("CONFIG.AD1") + ": " + c.told + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_GE(waited, milliseconds(3000));
      }
    }
  }
}

// The first keldar's write fails slowly, after getting some bytes in; the second, started
// meanwhile, waits for the first to put the old bytes back, and its change stays.
TEST(RecordLock, AFailingUpdateIsNeverUndoneOverAnothersWrite) {
  SimDir dir;
  Sceneries(dir);
  const std::string mark = dir.File("slowed");
  Started first(dir, {"--set", "1111", "2222", "33"},
                WithShim({{"KELDAR_FAIL_CONFIG_WRITE", "1/6"},
                          {"KELDAR_SLOW_CONFIG_WRITE", "1:1500"},
                          {"KELDAR_CONFIG_WRITE_MARK", mark}}));
  ASSERT_GT(WaitForMark(mark), 0);
  Started second(dir, {"--set", "4444", "5555", "66"});
  const PipedRun& failed = first.Wait();
  const PipedRun& written = second.Wait();
  EXPECT_EQ(ExitStatus(failed), 1);
  EXPECT_EQ(failed.err, "keldar: " + dir.File("CONFIG.AD1") + ": a write failed: DOS error 21\n");
  EXPECT_EQ(ExitStatus(written), 0);
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kOtherSetRecord);
}

// Whatever the signal, the record ends whole new (the update had begun), and the program
// ends by the signal as soon as the update is done, before it prints anything.
TEST(SignalDuringAnUpdate, WaitsForTheUpdateThenEndsTheProgram) {
  struct Case {
    int signo;
    std::vector<std::string> args;
    const char* slowed;  // the write that waits
    std::string record;
  };
  const Case cases[] = {
      {SIGTERM, {"--set", "1111", "2222", "33"}, "1:1000", kSetRecord},
      {SIGHUP, {"--set", "1111", "2222", "33"}, "1:1000", kSetRecord},
      {SIGINT, {"--set", "1111", "2222", "33"}, "1:1000", kSetRecord},
      {SIGPIPE, {"--set", "1111", "2222", "33"}, "1:1000", kSetRecord},
      {SIGTERM, {"--load", "bravo"}, "1:1000", kLoadRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signo)) + " " + c.args[0]);
    // keldar gets the signal's default action from this process, whatever it inherited.
    struct sigaction ours {};
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(c.signo, &dfl, &ours);
    SimDir dir;
    Sceneries(dir);
    const std::string mark = dir.File("slowed");
    Started keldar(
        dir, c.args,
        WithShim({{"KELDAR_SLOW_CONFIG_WRITE", c.slowed}, {"KELDAR_CONFIG_WRITE_MARK", mark}}));
    const pid_t pid = WaitForMark(mark);
    ASSERT_GT(pid, 0);
    kill(pid, c.signo);
    const PipedRun& run = keldar.Wait();
    sigaction(c.signo, &ours, nullptr);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signo) << run.status;
    EXPECT_EQ(dir.Read("CONFIG.AD1"), c.record);
    EXPECT_EQ(run.out, "");
  }
}

// The same on the screen: EDIT's write is slowed, the signal comes meanwhile; the record
// ends whole new, and keldar gives the terminal back and ends by the signal.
TEST(SignalDuringAnUpdate, OnTheScreenWaitsForTheUpdateToo) {
  SimDir dir;
  Sceneries(dir);
  const std::string mark = dir.File("slowed");
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.cwd = dir.path().string();
  for (const auto& setting :
       WithShim({{"KELDAR_SLOW_CONFIG_WRITE", "1:1000"}, {"KELDAR_CONFIG_WRITE_MARK", mark}})) {
    options.env.push_back(setting);
  }
  options.env.push_back({"PATH", "/nonexistent"});
  PtyTerminal term(options);
  ASSERT_TRUE(term.Started());
  ASSERT_TRUE(term.WaitForText("Do you want to EDIT or LOAD ?")) << term.ScreenText();
  term.Send("e");
  ASSERT_TRUE(term.WaitForText("Set STATIC memory to...")) << term.ScreenText();
  term.Send("1111\r2222\r33\r");
  ASSERT_GT(WaitForMark(mark), 0);
  term.Signal(SIGTERM);
  int status = 0;
  ASSERT_TRUE(term.WaitExit(status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kSetRecord);
  ExpectGivenBack(term);
}

}  // namespace
}  // namespace keldar::testing
