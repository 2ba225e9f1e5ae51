// Whole LOAD dialogues on a real directory: the bytes written into CONFIG.AD1, the
// dynamic value kept when a scenery has none, and every way of writing nothing.
#include "record/load_scenery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "record/record_format.h"
#include "record/record_updates.h"
#include "record/record_values.h"
#include "scenery/picker_test_support.h"
#include "services/core/session_end.h"
#include "services/core/ticks.h"

namespace keldar {
namespace {

using namespace testing;  // the scenery directory fixture and the key constants

// The top row of a double frame around an interior of that width.
std::string TopEdge(int width) {
  std::string row = "╔";
  for (int i = 0; i < width; ++i) row += "═";
  return row + "╗";
}

// A record of 40 bytes, each distinct, so that any stray write shows.
std::string OriginalRecord() {
  std::string bytes(40, '\0');
  for (int i = 0; i < 40; ++i) bytes[i] = static_cast<char>(0x41 + i * 3);
  return bytes;
}

class LoadSceneryTest : public PickerTest {
 protected:
  LoadSceneryTest() { WriteRecord(OriginalRecord()); }

  void WriteRecord(const std::string& bytes) {
    dir_.Write("CONFIG.AD1", bytes);
    // As the panel leaves it after reading the record.
    values_.ObjectsActive = ReadMemoryWord(bytes.size() > 26 ? bytes.substr(26, 2) : "");
  }
  std::string Record() const { return dir_.Read("CONFIG.AD1"); }

  RecordValues values_;
  DialogueOutcome outcome_ = DialogueOutcome::Cancelled;

  // Runs the dialogue; false when the script ran out while it waited for input.
  bool Load() {
    try {
      const DialogueResult result = LoadScenery(platform_, values_);
      values_ = result.values;
      outcome_ = result.outcome;
      return true;
    } catch (const SessionEnded&) {
      return false;
    }
  }

  // The record as a load writes it over the original bytes.
  static std::string Expected(const std::string& name, long static_value, long dynamic_value) {
    std::string bytes = OriginalRecord();
    bytes.replace(0, 12, NameField(name));
    bytes.replace(22, 4, MemoryBytes(static_value));
    bytes.replace(24, 4, MemoryBytes(dynamic_value));
    bytes.replace(26, 4, MemoryBytes(20));
    return bytes;
  }
};

TEST_F(LoadSceneryTest, EuropeWritesNameRaisedSizesAndTwentyObjects) {
  dir_.WriteScenery("EUROPE.SC1", 20000, "Europe");
  dir_.WriteScenery("EUROPE.DY1", 5000);
  dir_.WriteScenery("ASIA.SC1", 10);
  Keys({kDown, kEnter});
  ASSERT_TRUE(Load());

  const std::string record = Record();
  ASSERT_EQ(record.size(), 40u);
  EXPECT_EQ(record.substr(0, 12), "EUROPE.SC1  ");
  EXPECT_EQ(record.substr(22, 8), std::string("\xF0\x55\x7C\x15\x14\x00\x00\x00", 8));
  EXPECT_EQ(record.substr(12, 10), OriginalRecord().substr(12, 10));
  EXPECT_EQ(record.substr(30), OriginalRecord().substr(30));
  EXPECT_EQ(values_.StaticMemory, 22000);
  EXPECT_EQ(values_.DynamicMemory, 5500);
  EXPECT_EQ(values_.ObjectsActive, 20);
  EXPECT_EQ(outcome_, DialogueOutcome::Written);
  EXPECT_TRUE(screen_.Tones().empty());
  // The details window was drawn around the picker's detail rows.
  EXPECT_EQ(screen_.Text(10, 9, 37), TopEdge(35));
  EXPECT_EQ(screen_.Text(11, 9, 1), "║");
  EXPECT_EQ(screen_.Text(11, 45, 1), "║");
}

struct RaiseCase {
  std::string label;
  long static_size;
  long dynamic_size;
  std::string stored;  // bytes 23 to 26
  // The lines told once the screen is given back: one for each value saturated.
  std::vector<std::string> reports = {};
};
void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.label; }

class LoadRaiseTest : public LoadSceneryTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(LoadRaiseTest, SizesAreRaisedByTenPerCent) {
  const RaiseCase& c = GetParam();
  dir_.WriteScenery("X.SC1", c.static_size);
  dir_.WriteScenery("X.DY1", c.dynamic_size);
  Keys({kEnter});
  ASSERT_TRUE(Load());
  EXPECT_EQ(Record().substr(22, 4), c.stored);
  EXPECT_EQ(outcome_, DialogueOutcome::Written);
  EXPECT_EQ(screen_.EndReports(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LoadRaiseTest,
    ::testing::Values(
        RaiseCase{"FifteenAndThirtyFive", 15, 35, std::string("\x11\x00\x27\x00", 4)},
        RaiseCase{"EmptyFilesStoreTheSmallestWord", 0, 0, std::string("\x01\x00\x01\x00", 4)},
        RaiseCase{"JustTheLargestWord", 59578, 1, std::string("\x00\x00\x01\x00", 4)},
        // 66,000 does not fit a word: the largest one is stored instead of its low bits.
        RaiseCase{"AboveTheLargestWord",
                  60000,
                  40000,
                  std::string("\x00\x00\xE0\xAB", 4),
                  {"STATIC is saturated at 65536: X.SC1 needs 66000"}},
        RaiseCase{"DynamicAboveTheLargestWord",
                  1,
                  60000,
                  std::string("\x01\x00\x00\x00", 4),
                  {"DYNAMIC is saturated at 65536: X.SC1 needs 66000"}}),
    [](const auto& info) { return info.param.label; });

TEST_F(LoadSceneryTest, NoDynamicFileKeepsTheRecordedDynamic) {
  std::string record = OriginalRecord();
  record[24] = 0;
  record[25] = 0;
  WriteRecord(record);
  dir_.WriteScenery("ALPS.SC1", 1000);
  Keys({kEnter});
  const Nanos before = screen_.Now();
  ASSERT_TRUE(Load());
  const double ticks = (screen_.Now() - before) * kTicksPerSecond / 1e9;

  std::string expected = OriginalRecord();
  expected.replace(0, 12, "ALPS.SC1    ");
  expected.replace(22, 8, std::string("\x4C\x04\x00\x00\x14\x00\x00\x00", 8));
  EXPECT_EQ(Record(), expected);
  EXPECT_EQ(values_.DynamicMemory, 65536);
  EXPECT_EQ(outcome_, DialogueOutcome::Written);
  ASSERT_EQ(screen_.Tones().size(), 1u);
  EXPECT_EQ(screen_.Tones()[0].hertz, 1600);
  EXPECT_DOUBLE_EQ(screen_.Tones()[0].ticks, 0.6);
  EXPECT_GE(ticks, 8.6);
  EXPECT_LT(ticks, 10.6);
  EXPECT_EQ(screen_.Text(12, 20, 25), " Dynamics left unchanged ");
  for (int c = 20; c <= 44; ++c) EXPECT_EQ(screen_.AttrAt(12, c), 0xA0) << c;
  EXPECT_EQ(screen_.Text(11, 19, 27), TopEdge(25));
}

// "Dynamics left unchanged" is shown, and its time waited, while the record is open but
// before it is locked and the ending signals held: another program can take the lock
// meanwhile, a signal ends the program at once, and nothing has been written yet.
TEST_F(LoadSceneryTest, TheNoticeComesBeforeTheLockAndTheHeldSignals) {
  bool noticed = false;
  const auto notice = [&] {
    noticed = true;
    const int other = open((dir_.path() / "CONFIG.AD1").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, SIGTERM));
    EXPECT_EQ(Record(), OriginalRecord());
  };
  const SceneryWrite write = WriteSceneryChoice(platform_, "ALPS.SC1", {1000, 0, false}, notice);
  EXPECT_TRUE(noticed);
  EXPECT_TRUE(write.update.Done());
  EXPECT_EQ(Record(), Expected("ALPS.SC1", 1100, 0).replace(24, 2, OriginalRecord().substr(24, 2)));
}

// The session ends while "Dynamics left unchanged" shows (a signal the terminal took): the
// record is not written at all.
TEST_F(LoadSceneryTest, ASessionEndedDuringTheNoticeWritesNothing) {
  const auto ended = [] { throw SessionEnded(SessionEnded::Reason::Signal, SIGTERM); };
  EXPECT_THROW(WriteSceneryChoice(platform_, "ALPS.SC1", {1000, 0, false}, ended), SessionEnded);
  EXPECT_EQ(Record(), OriginalRecord());
  EXPECT_TRUE(screen_.EndReports().empty());
}

// Another program changes DYNAMIC after the panel read the record: a scenery without a
// dynamic file keeps the word the record holds when the load locks it, not the panel's.
TEST_F(LoadSceneryTest, NoDynamicFileKeepsTheDynamicTheRecordHoldsUnderTheLock) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  const std::string changed = std::string(OriginalRecord()).replace(24, 2, "\xAE\x08");
  screen_.Do([&] { dir_.Write("CONFIG.AD1", changed); });
  Keys({kEnter});
  ASSERT_TRUE(Load());
  EXPECT_EQ(Record(), Expected("ALPS.SC1", 1100, 2222));
  EXPECT_EQ(values_.DynamicMemory, 2222);
}

// A record shorter than the stretch a load writes ends as the writes one by one leave it:
// the name, the bytes it had up to 22, zero bytes up to 22 where it had none, and the words.
TEST_F(LoadSceneryTest, AShortRecordEndsAsTheWritesOneByOneLeaveIt) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  dir_.WriteScenery("ALPS.DY1", 500);
  const struct {
    std::string record;
    std::string after;
  } cases[] = {
      {"SHORT", "ALPS.SC1    " + std::string(10, '\0')},
      {"0123456789ABCDE", "ALPS.SC1    CDE" + std::string(7, '\0')},
      {"0123456789ABCDEFGHIJKLMNO", "ALPS.SC1    CDEFGHIJKL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    WriteRecord(c.record);
    Keys({kEnter});
    ASSERT_TRUE(Load());
    EXPECT_EQ(Record(), c.after + std::string("\x4C\x04\x26\x02\x14\0\0\0", 8));
  }
}

TEST_F(LoadSceneryTest, RecordThatCannotBeOpenedIsLeftAlone) {
  std::filesystem::remove(dir_.path() / "CONFIG.AD1");
  dir_.MakeDir("CONFIG.AD1");
  dir_.WriteScenery("X.SC1", 100);
  Keys({kEnter});
  std::string line;
  screen_.Do([&] { line = screen_.Text(23, 26, 28); });
  ASSERT_TRUE(Load());
  EXPECT_EQ(screen_.Tones(), (std::vector<MemorySurface::ToneRecord>{{600, 1}}));
  EXPECT_EQ(line, " CONFIG.AD1: Is a directory ");
  EXPECT_EQ(outcome_, DialogueOutcome::NotOpened);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "CONFIG.AD1"));
}

// LOAD's one write stands for the name's write, the first of the writes one by one: its
// tone, its error number, and the menu reads the record again.
TEST_F(LoadSceneryTest, AFailedWriteIsToldAsTheNamesAndLetsTheMenuReadAgain) {
  files_.FailNthWrite(1, ENOSPC, 0);
  dir_.WriteScenery("X.SC1", 100);
  dir_.WriteScenery("X.DY1", 100);
  Keys({kEnter});
  std::string shown;
  screen_.Do([&] { shown = screen_.Text(22, 38, 4); });
  ASSERT_TRUE(Load());
  EXPECT_EQ(screen_.Tones(), (std::vector<MemorySurface::ToneRecord>{{1600, 1}}));
  EXPECT_EQ(shown, " -1 ");
  EXPECT_EQ(outcome_, DialogueOutcome::Failed);
  EXPECT_EQ(Record(), OriginalRecord());
  // The values hold what was to be written.
  EXPECT_EQ(values_.StaticMemory, 110);
}

// The chosen scenery's files are looked at again when it is chosen: the load writes what
// they hold then, not what they held when the name was highlighted.
TEST_F(LoadSceneryTest, ADynamicFileThatAppearedCountsAsItIsNow) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  screen_.Do([&] { dir_.WriteScenery("ALPS.DY1", 2000); });
  Keys({kEnter});
  ASSERT_TRUE(Load());
  EXPECT_EQ(Record(), Expected("ALPS.SC1", 1100, 2200));
  EXPECT_TRUE(screen_.Tones().empty());  // no "Dynamics left unchanged"
  EXPECT_EQ(Details(13), Padded("DYNAMIC SIZE = 2000   2200  "));
}

TEST_F(LoadSceneryTest, ADynamicFileThatVanishedKeepsTheRecordedDynamic) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  dir_.WriteScenery("ALPS.DY1", 2000);
  screen_.Do([&] { std::filesystem::remove(dir_.path() / "ALPS.DY1"); });
  Keys({kEnter});
  ASSERT_TRUE(Load());
  std::string expected = Expected("ALPS.SC1", 1100, 0);
  expected.replace(24, 2, OriginalRecord().substr(24, 2));
  EXPECT_EQ(Record(), expected);
  EXPECT_EQ(screen_.Text(12, 20, 25), " Dynamics left unchanged ");
}

TEST_F(LoadSceneryTest, ASceneryRemovedBeforeTheChoiceIsRefused) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  dir_.WriteScenery("BALI.SC1", 3000);
  screen_.Do([&] { std::filesystem::remove(dir_.path() / "ALPS.SC1"); });
  Keys({kEnter, kDown, kEnter});
  ASSERT_TRUE(Load());
  EXPECT_EQ(screen_.Bells(), 1);
  EXPECT_EQ(Record(), Expected("BALI.SC1", 3300, 0).replace(24, 2, OriginalRecord().substr(24, 2)));
}

struct NothingCase {
  std::string label;
  std::vector<Pc> keys;
  int right_clicks;
};
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.label; }

class LoadNothingTest : public LoadSceneryTest,
                        public ::testing::WithParamInterface<NothingCase> {};

TEST_P(LoadNothingTest, GivingUpWritesNothing) {
  dir_.WriteScenery("X.SC1", 100);
  dir_.WriteScenery("Y.SC1", 200);
  Keys(GetParam().keys);
  for (int i = 0; i < GetParam().right_clicks; ++i) screen_.Click(kListTop, 55, 3);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Record(), OriginalRecord());
  EXPECT_EQ(outcome_, DialogueOutcome::Cancelled);
  EXPECT_TRUE(screen_.Tones().empty());
  // The values hold the sizes of the scenery highlighted last, Y.SC1 without a dynamic file.
  EXPECT_EQ(values_.StaticMemory, 200);
  EXPECT_EQ(values_.DynamicMemory, 0);
}

INSTANTIATE_TEST_SUITE_P(Cancel, LoadNothingTest,
                         ::testing::Values(NothingCase{"Escape", {kDown, kEscape}, 0},
                                           NothingCase{"RightButton", {kDown}, 1}),
                         [](const auto& info) { return info.param.label; });

TEST_F(LoadSceneryTest, EmptyDirectoryReturnsAtOnce) {
  dir_.WriteScenery("X.DY1", 100);
  values_.StaticMemory = 1234;
  values_.DynamicMemory = 567;
  ASSERT_TRUE(Load());  // with an empty script: no wait for input happened
  EXPECT_EQ(Record(), OriginalRecord());
  EXPECT_EQ(outcome_, DialogueOutcome::Cancelled);
  // No scenery was highlighted, so the sizes stay those the values held.
  EXPECT_EQ(values_.StaticMemory, 1234);
  EXPECT_EQ(values_.DynamicMemory, 567);
}

// B.SC1 is listed, then taken away while the list waits for a key.
TEST_F(LoadSceneryTest, UnreadableSceneryIsNeverWritten) {
  dir_.WriteScenery("A.SC1", 100, "Readable A");
  dir_.WriteScenery("A.DY1", 50);
  dir_.WriteScenery("B.SC1", 200);
  dir_.WriteScenery("B.DY1", 9000);
  screen_.Do([this] { dir_.Remove("B.SC1"); });
  Keys({kDown, kEnter});
  EXPECT_FALSE(Load());  // the picker stayed open
  EXPECT_EQ(screen_.Bells(), 1);
  EXPECT_EQ(Record(), OriginalRecord());
}

TEST_F(LoadSceneryTest, ReadableNeighbourOfAnUnreadableSceneryWritesItsOwnSizes) {
  dir_.WriteScenery("A.SC1", 100, "Readable A");
  dir_.WriteScenery("A.DY1", 50);
  dir_.WriteScenery("B.SC1", 200);
  dir_.WriteScenery("B.DY1", 9000);
  screen_.Do([this] { dir_.Remove("B.SC1"); });
  Keys({kDown, kEnter, kUp, kEnter});
  ASSERT_TRUE(Load());
  EXPECT_EQ(screen_.Bells(), 1);
  EXPECT_EQ(Record(), Expected("A.SC1", 110, 55));
}

}  // namespace
}  // namespace keldar
