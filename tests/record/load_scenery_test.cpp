// Whole LOAD dialogues on a real directory: the bytes written into CONFIG.AD1, the
// dynamic value kept when a scenery has none, and every way of writing nothing.
#include "record/load_scenery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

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
    values_.CurrentDynamic = ReadMemoryWord(bytes.substr(24, 2));
    values_.ObjectsActive = ReadMemoryWord(bytes.substr(26, 2));
    record_unchanged_ = 0;
  }
  std::string Record() const { return dir_.Read("CONFIG.AD1"); }

  RecordValues values_;
  int record_unchanged_ = 0;

  // Runs the dialogue; false when the script ran out while it waited for input.
  bool Load() {
    try {
      const DialogueResult result = LoadScenery(platform_, values_, record_unchanged_);
      values_ = result.values;
      record_unchanged_ = result.RecordUnchanged;
      return true;
    } catch (const SessionEnded&) {
      return false;
    }
  }

  // The record as a load writes it over the original bytes.
  static std::string Expected(const std::string& name, long static_value, long dynamic_value) {
    std::string bytes = OriginalRecord();
    bytes.replace(0, 12, NameField(name));
    bytes.replace(22, 4, MemoryBytes(static_cast<float>(static_value)));
    bytes.replace(24, 4, MemoryBytes(static_cast<float>(dynamic_value)));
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
  EXPECT_EQ(values_.StaticMemory, 22000.0f);
  EXPECT_EQ(values_.DynamicMemory, 5500.0f);
  EXPECT_EQ(values_.ObjectsActive, 20.0f);
  EXPECT_EQ(record_unchanged_, 0);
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
  EXPECT_EQ(record_unchanged_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LoadRaiseTest,
    ::testing::Values(
        RaiseCase{"FifteenAndThirtyFive", 15, 35, std::string("\x11\x00\x27\x00", 4)},
        RaiseCase{"EmptyFilesStoreTheSmallestWord", 0, 0, std::string("\x01\x00\x01\x00", 4)},
        RaiseCase{"JustTheLargestWord", 59578, 1, std::string("\x00\x00\x01\x00", 4)},
        // 66,000 does not fit a word: the largest one is stored instead of its low bits.
        RaiseCase{"AboveTheLargestWord", 60000, 40000, std::string("\x00\x00\xE0\xAB", 4)}),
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
  EXPECT_EQ(values_.DynamicMemory, 65536.0f);
  EXPECT_EQ(record_unchanged_, 0);
  ASSERT_EQ(screen_.Tones().size(), 1u);
  EXPECT_EQ(screen_.Tones()[0].hertz, 1600);
  EXPECT_DOUBLE_EQ(screen_.Tones()[0].ticks, 0.6);
  EXPECT_GE(ticks, 8.6);
  EXPECT_LT(ticks, 10.6);
  EXPECT_EQ(screen_.Text(12, 20, 25), " Dynamics left unchanged ");
  for (int c = 20; c <= 44; ++c) EXPECT_EQ(screen_.AttrAt(12, c), 0xA0) << c;
  EXPECT_EQ(screen_.Text(11, 19, 27), TopEdge(25));
}

// The session ends while "Dynamics left unchanged" shows, between the name's write and the
// memory words' (a signal the terminal took before the update began): the name goes too.
TEST_F(LoadSceneryTest, ASessionEndedBetweenTheWritesTakesTheNameBack) {
  const auto ended = [] { throw SessionEnded(SessionEnded::Reason::Signal, SIGTERM); };
  EXPECT_THROW(WriteSceneryChoice(platform_, "ALPS.SC1", {1000, 0, false}, values_, ended),
               SessionEnded);
  EXPECT_EQ(Record(), OriginalRecord());
  EXPECT_TRUE(screen_.EndReports().empty());
}

TEST_F(LoadSceneryTest, RecordThatCannotBeOpenedIsLeftAlone) {
  std::filesystem::remove(dir_.path() / "CONFIG.AD1");
  dir_.MakeDir("CONFIG.AD1");
  dir_.WriteScenery("X.SC1", 100);
  Keys({kEnter});
  ASSERT_TRUE(Load());
  EXPECT_EQ(screen_.Tones(), (std::vector<MemorySurface::ToneRecord>{{600, 1}}));
  EXPECT_EQ(record_unchanged_, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "CONFIG.AD1"));
}

TEST_F(LoadSceneryTest, FailedNameWriteLetsTheMenuReadAgain) {
  std::filesystem::remove(dir_.path() / "CONFIG.AD1");
  std::filesystem::create_symlink("/dev/full", dir_.path() / "CONFIG.AD1");
  dir_.WriteScenery("X.SC1", 100);
  dir_.WriteScenery("X.DY1", 100);
  Keys({kEnter});
  std::string shown;
  screen_.Do([&] { shown = screen_.Text(22, 38, 4); });
  ASSERT_TRUE(Load());
  EXPECT_EQ(screen_.Tones(), (std::vector<MemorySurface::ToneRecord>{{1600, 1}}));
  EXPECT_EQ(shown, " -1 ");
  EXPECT_EQ(record_unchanged_, 0);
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
  EXPECT_EQ(record_unchanged_, 1);
  EXPECT_TRUE(screen_.Tones().empty());
  // The values hold the sizes of the scenery highlighted last, Y.SC1 without a dynamic file.
  EXPECT_EQ(values_.StaticMemory, 200.0f);
  EXPECT_EQ(values_.DynamicMemory, 0.0f);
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
  EXPECT_EQ(record_unchanged_, 1);
  // No scenery was highlighted, so the sizes stay those the values held.
  EXPECT_EQ(values_.StaticMemory, 1234.0f);
  EXPECT_EQ(values_.DynamicMemory, 567.0f);
}

// After a write, whether it went through or not, RecordUnchanged comes back as it went in:
// only giving up or a record that cannot be opened sets it.
TEST_F(LoadSceneryTest, AWriteHandsRecordUnchangedBackAsItCameIn) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  dir_.WriteScenery("ALPS.DY1", 2000);
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the write fails" : "the write goes through");
    if (failing) {
      std::filesystem::remove(dir_.path() / "CONFIG.AD1");
      std::filesystem::create_symlink("/dev/full", dir_.path() / "CONFIG.AD1");
    }
    record_unchanged_ = 1;
    Keys({kEnter});
    if (failing) screen_.Key(27);  // ends the wait under the error number
    ASSERT_TRUE(Load());
    EXPECT_EQ(record_unchanged_, 1);
    EXPECT_EQ(values_.StaticMemory, 1100.0f);
  }
  EXPECT_EQ(screen_.Tones(), (std::vector<MemorySurface::ToneRecord>{{1600, 1}}));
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
