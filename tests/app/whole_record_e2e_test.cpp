// The record stays whole, the old one or the new one and never a mix, whatever happens
// around an update of the built program: a terminal that stops taking output (Scroll Lock,
// a frozen emulator, a stalled link) holds neither the record's lock nor an ending signal;
// a kill -9 at any moment leaves no half of a change; and a load of a scenery without a
// dynamic file keeps the DYNAMIC that the record holds then, whatever another program
// wrote since the panel read it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
const std::string kMenu = "Do you want to EDIT or LOAD ?";

const std::string kRecord = MakeRecord("ALPS.SC1", 0x1000, 0x2222, 0x0033, "REST OF FILE");
// kRecord after EDIT or --set of 1111 2222 33.
const std::string kSetRecord = std::string(kRecord).replace(22, 8, "\x57\x04\xAE\x08\x21\0\0\0", 8);
// After a load of BRAVO (20,000 and 5,000 bytes), and of CHARLIE (3,000 bytes, no dynamic
// file: DYNAMIC stays 0x2222).
const std::string kBravoRecord = std::string(kRecord)
                                     .replace(0, 12, "BRAVO.SC1   ")
                                     .replace(22, 8, "\xF0\x55\x7C\x15\x14\0\0\0", 8);
const std::string kCharlieRecord = std::string(kRecord)
                                       .replace(0, 12, "CHARLIE.SC1 ")
                                       .replace(22, 8, "\xE4\x0C\x22\x22\x14\0\0\0", 8);

const std::string kDown = "\x1b[B";

void Sceneries(const SimDir& dir) {
  dir.Write("CONFIG.AD1", kRecord);
  dir.WriteScenery("BRAVO.SC1", 20000);
  dir.WriteScenery("BRAVO.DY1", 5000);
  dir.WriteScenery("CHARLIE.SC1", 3000);
}

// One way of changing the record: on the screen (keys to the dialogue's last one, which
// the test sends itself) or on the command line.
struct UpdatePath {
  const char* label;
  std::vector<std::string> args;  // the command line's mode; none: the screen
  std::vector<std::pair<std::string, std::string>> keys;  // each sent once the text shows
  std::string record;                                     // afterwards
};

const UpdatePath kPaths[] = {
    {"EDIT",
     {},
     {{"e", "Set STATIC memory to..."}, {"1111\r2222\r33", "33___"}, {"\r", ""}},
     kSetRecord},
    {"LOAD with a dynamic file", {}, {{"l", "STATIC SIZE  = 20000"}, {"\r", ""}}, kBravoRecord},
    {"LOAD without a dynamic file",
     {},
     {{"l", "STATIC SIZE  = 20000"}, {kDown, "STATIC SIZE  = 3000"}, {"\r", ""}},
     kCharlieRecord},
    {"--set", {"--set", "1111", "2222", "33"}, {}, kSetRecord},
    {"--load with a dynamic file", {"--load", "bravo"}, {}, kBravoRecord},
    {"--load without a dynamic file", {"--load", "charlie"}, {}, kCharlieRecord},
};

// keldar in a pseudo-terminal on the directory, at its menu where it runs the screen.
std::unique_ptr<PtyTerminal> StartKeldar(const SimDir& dir, const UpdatePath& path, Env env) {
  PtyTerminal::Options options;
  options.program = kKeldar;
  options.args = path.args;
  if (!path.args.empty()) options.args.push_back(dir.path().string());
  options.cwd = dir.path().string();
  options.env = std::move(env);
  options.env.push_back({"PATH", "/nonexistent"});
  options.rows = 25;
  auto term = std::make_unique<PtyTerminal>(options);
  if (path.args.empty()) {
    EXPECT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
  }
  return term;
}

// Sends the path's keys, each once the screen shows what it waits for.
void SendKeys(PtyTerminal& term, const UpdatePath& path) {
  for (const auto& [keys, awaited] : path.keys) {
    term.Send(keys);
    if (!awaited.empty()) {
      ASSERT_TRUE(term.WaitForText(awaited)) << term.ScreenText();
    }
  }
}

// Waits until the record holds these bytes, at most for the time given.
bool RecordBecomes(const SimDir& dir, const std::string& bytes, milliseconds time) {
  for (const auto end = Clock::now() + time; Clock::now() < end;) {
    if (dir.Read("CONFIG.AD1") == bytes) return true;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return dir.Read("CONFIG.AD1") == bytes;
}

// The terminal stops taking output while keldar writes the record (its write is slowed
// until then). The update ends all the same: keldar draws nothing and waits for nothing
// while it holds the lock and the signals. It is then stuck at its next output, with the
// lock free for another program, and SIGTERM ends it within a second, the record whole.
TEST(StoppedTerminal, HoldsNeitherTheLockNorASignalOnAnyUpdatePath) {
  for (const UpdatePath& path : kPaths) {
    SCOPED_TRACE(path.label);
    SimDir dir;
    Sceneries(dir);
    const std::string mark = dir.File("slowed");
    auto term = StartKeldar(dir, path,
                            WithPreloaded(kShim, {{"KELDAR_SLOW_CONFIG_WRITE", "1:500"},
                                                  {"KELDAR_CONFIG_WRITE_MARK", mark}}));
    ASSERT_TRUE(term->Started());
    SendKeys(*term, path);
    ASSERT_GT(WaitForMark(mark), 0);
    ASSERT_TRUE(term->StopOutput());
    EXPECT_TRUE(RecordBecomes(dir, path.record, milliseconds(3000)))
        << "the update did not end while the terminal was stopped";
    // keldar is stuck at its output now; another program can take the lock.
    term->Pump(milliseconds(100));
    EXPECT_TRUE(LockIsFree(dir.File("CONFIG.AD1")));
    const auto start = Clock::now();
    term->Signal(SIGTERM);
    int status = 0;
    EXPECT_TRUE(term->WaitExitUnread(status, milliseconds(1000))) << "SIGTERM did not end keldar";
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const std::string after = dir.Read("CONFIG.AD1");
    EXPECT_TRUE(after == kRecord || after == path.record) << "a mixed record";
    term->ResumeOutput();
  }
}

// A kill -9 during "Dynamics left unchanged" (half a second) leaves the record as it was:
// nothing of the load is written before it.
TEST(KillDuringAnUpdate, DuringTheNoticeOfALoadLeavesTheOldRecord) {
  SimDir dir;
  Sceneries(dir);
  auto term = StartKeldar(dir, kPaths[2], {});
  ASSERT_TRUE(term->Started());
  SendKeys(*term, kPaths[2]);
  ASSERT_TRUE(term->WaitForText("Dynamics left unchanged")) << term->ScreenText();
  term->Signal(SIGKILL);
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kRecord);
}

// A kill -9 before any of keldar's writes into the record (each slowed in turn; there may
// be fewer writes than that) leaves it old or new, never one scenery's name with another's
// sizes.
TEST(KillDuringAnUpdate, BeforeAnyWriteLeavesTheRecordOldOrNew) {
  for (const UpdatePath& path : kPaths) {
    for (const int nth : {1, 2}) {
      SCOPED_TRACE(std::string(path.label) + ", before write " + std::to_string(nth));
      SimDir dir;
      Sceneries(dir);
      const std::string mark = dir.File("slowed");
      auto term = StartKeldar(
          dir, path,
          WithPreloaded(kShim, {{"KELDAR_SLOW_CONFIG_WRITE", std::to_string(nth) + ":1000"},
                                {"KELDAR_CONFIG_WRITE_MARK", mark}}));
      ASSERT_TRUE(term->Started());
      SendKeys(*term, path);
      // Until the slowed write begins, or the update has ended without it.
      bool marked = false;
      term->WaitUntil(
          [&] {
            marked = std::filesystem::exists(mark);
            return marked || dir.Read("CONFIG.AD1") == path.record;
          },
          milliseconds(5000));
      if (marked) {
        term->Signal(SIGKILL);
        int status = 0;
        ASSERT_TRUE(term->WaitExit(status));
      } else {
        term->Pump(milliseconds(200));
      }
      const std::string after = dir.Read("CONFIG.AD1");
      EXPECT_TRUE(after == kRecord || after == path.record) << "a mixed record";
    }
  }
}

// Another program sets DYNAMIC to 2222 while the panel shows the record's old value: a
// load of a scenery without a dynamic file keeps 2222, the word the record holds when the
// load writes it, and the panel read again shows it.
TEST(StaleDynamic, ALoadKeepsTheDynamicTheRecordHoldsNotThePanels) {
  SimDir dir;
  Sceneries(dir);
  dir.Write("CONFIG.AD1", std::string(kRecord).replace(24, 2, "\x34\x12"));
  auto term = StartKeldar(dir, kPaths[2], {});
  ASSERT_TRUE(term->Started());
  EXPECT_TRUE(term->ScreenHas("DYNAMIC  4660")) << term->ScreenText();
  {
    std::fstream record(dir.File("CONFIG.AD1"), std::ios::in | std::ios::out | std::ios::binary);
    record.seekp(24);
    record.write("\xAE\x08", 2);
  }
  SendKeys(*term, kPaths[2]);
  ASSERT_TRUE(term->WaitForText(kMenu, milliseconds(3000))) << term->ScreenText();
  EXPECT_TRUE(term->WaitForText("DYNAMIC  2222")) << term->ScreenText();
  EXPECT_EQ(dir.Read("CONFIG.AD1"), std::string(kCharlieRecord).replace(24, 2, "\xAE\x08"));
  ExpectQuitFromMenu(*term, 0);
}

}  // namespace
}  // namespace keldar::testing
