// The EDIT dialogue on a memory surface, writing a real CONFIG.AD1 in a temporary directory.
#include "record/edit_memory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "record/record_values.h"
#include "services/platform.h"
#include "support/fault_files.h"
#include "support/memory_surface.h"
#include "support/temp_dir.h"
#include "winkit/edit_field.h"

namespace keldar {
namespace {

namespace fs = std::filesystem;

constexpr int kRecordSize = 40;

// A record whose every byte differs, so any stray write shows.
std::string OriginalRecord() {
  std::string bytes;
  for (int i = 0; i < kRecordSize; ++i) bytes += static_cast<char>(0x41 + i);
  return bytes;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The record with bytes 23 to 30 replaced.
std::string RecordWith(const std::string& memory_bytes) {
  std::string bytes = OriginalRecord();
  bytes.replace(22, memory_bytes.size(), memory_bytes);
  return bytes;
}

class EditMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = dir_.path() / "CONFIG.AD1";
    WriteConfig(OriginalRecord());

    values_.StaticMemory = values_.DynamicMemory = values_.ObjectsActive = 777;
  }

  void WriteConfig(const std::string& bytes) {
    std::ofstream out(config_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::string ConfigBytes() const {
    std::ifstream in(config_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs the dialogue on a script of typed characters; it must use the whole script.
  void Run(const std::string& keys) {
    surface_.Type(keys);
    RunScript();
  }
  // Runs the dialogue on the script as it stands; it must use the whole script.
  void RunScript() {
    const DialogueResult result = EditMemorySettings(platform_, editor_, values_);
    values_ = result.values;
    outcome_ = result.outcome;
    EXPECT_EQ(surface_.StepsLeft(), 0u);
  }

  testing::TempDir dir_;
  RecordValues values_;
  DialogueOutcome outcome_ = DialogueOutcome::Cancelled;
  fs::path config_;
  MemorySurface surface_;
  FaultFiles files_;
  Platform platform_{surface_, files_};
  // One editor for the fixture, as for a run: its options stay from one dialogue to the next.
  LineEditor editor_{platform_};
};

TEST_F(EditMemoryTest, TwelveAtEveryPromptWritesOnlyTheThreeWords) {
  Run("12\r12\r12\r");
  EXPECT_EQ(ConfigBytes(), RecordWith(Bytes({0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x00, 0x00})));
  EXPECT_EQ(outcome_, DialogueOutcome::Written);
  EXPECT_EQ(values_.StaticMemory, 12);
  EXPECT_EQ(values_.DynamicMemory, 12);
  EXPECT_EQ(values_.ObjectsActive, 12);
  EXPECT_TRUE(surface_.Tones().empty());
  EXPECT_EQ(surface_.Bells(), 0);
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(EditMemoryTest, DrawsTheWindowPromptsAndFields) {
  Run("12\r345\r6\r");
  // The interior spans rows 18 to 22 and columns 20 to 60; the double frame lies around it.
  EXPECT_EQ(surface_.Text(17, 19, 43), "╔" + Repeat("═", 41) + "╗");
  EXPECT_EQ(surface_.Text(23, 19, 43), "╚" + Repeat("═", 41) + "╝");
  const struct {
    int row;
    std::string prompt;
    std::string field;
  } rows[] = {
      {19, "Set STATIC memory to... ", "12___"},
      {20, "Set DYNAMIC memory to...", "345__"},
      {21, "Set OBJECTS active to...", "6____"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(surface_.Text(r.row, 19, 43),
              "║  " + r.prompt + r.field + std::string(10, ' ') + "║");
  }
  for (const int row : {18, 22}) {
    EXPECT_EQ(surface_.Text(row, 19, 43), "║" + std::string(41, ' ') + "║");
  }
  // Frame and body in bright white on light blue, the shadow dark grey to the lower left.
  EXPECT_EQ(surface_.Attrs(17), "07x18 9Fx43 07x19");
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(surface_.Attrs(row), "07x16 08x2 9Fx43 07x19") << "row " << row;
  }
  EXPECT_EQ(surface_.Attrs(24), "07x16 08x43 07x21");
  EXPECT_EQ(ConfigBytes(), RecordWith(Bytes({0x0C, 0x00, 0x59, 0x01, 0x06, 0x00, 0x00, 0x00})));
}

struct AcceptedCase {
  const char* keys;
  std::string memory_bytes;  // bytes 23 to 30 afterwards
};

TEST_F(EditMemoryTest, WritesTheWholeRangeOfAcceptedValues) {
  const AcceptedCase cases[] = {
      {"1\r40000\r20\r", Bytes({0x01, 0x00, 0x40, 0x9C, 0x14, 0x00, 0x00, 0x00})},
      {"00001\r65535\r65536\r", Bytes({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
      // A sixth digit is refused with a bell; the five before it stand.
      {"123456\r2000\r20\r", Bytes({0x39, 0x30, 0xD0, 0x07, 0x14, 0x00, 0x00, 0x00})},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteConfig(OriginalRecord());
    Run(c.keys);
    EXPECT_EQ(ConfigBytes(), RecordWith(c.memory_bytes));
    EXPECT_EQ(outcome_, DialogueOutcome::Written);
  }
  EXPECT_EQ(surface_.Bells(), 1);
}

struct CancelCase {
  const char* keys;
  long static_memory;
  long dynamic_memory;
};

TEST_F(EditMemoryTest, CancelWritesNothingAndKeepsWhatWasTyped) {
  const CancelCase cases[] = {
      {"\r", 777, 777},            // Enter on the empty first field
      {"\x1b", 777, 777},          // Escape at the first prompt
      {"55\x1b", 777, 777},        // Escape after typing
      {"12\r\r", 12, 777},         // Enter on the empty second field
      {"12\r34\r56\x1b", 12, 34},  // Escape at the third prompt
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.keys);
    values_.StaticMemory = values_.DynamicMemory = values_.ObjectsActive = 777;
    outcome_ = DialogueOutcome::Written;
    Run(c.keys);
    EXPECT_EQ(outcome_, DialogueOutcome::Cancelled);
    EXPECT_EQ(ConfigBytes(), OriginalRecord());
    EXPECT_EQ(values_.StaticMemory, c.static_memory);
    EXPECT_EQ(values_.DynamicMemory, c.dynamic_memory);
    EXPECT_EQ(values_.ObjectsActive, 777);
  }
  EXPECT_TRUE(surface_.Tones().empty());
}

TEST_F(EditMemoryTest, EnterOnTheEmptyFirstFieldEndsBeforeTheSecondPrompt) {
  Run("\r");
  EXPECT_EQ(outcome_, DialogueOutcome::Cancelled);
  EXPECT_EQ(surface_.Text(20, 22, 24), std::string(24, ' '));
}

struct RefusedCase {
  const char* keys;  // a refused value, then its correction from where the typing stopped
  std::string static_bytes;
  std::string field;  // the STATIC field as the screen finally shows it
};

TEST_F(EditMemoryTest, RefusesValuesOutsideTheWordRangeUntilCorrected) {
  const RefusedCase cases[] = {
      {"0\r\b5\r", Bytes({0x05, 0x00}), "5____"},
      {"00000\r\b\b\b\b1\r", Bytes({0x01, 0x00}), "01___"},
      {"65537\r\b6\r", Bytes({0x00, 0x00}), "65536"},
      {"99999\r\b\b\b\b\r", Bytes({0x09, 0x00}), "9____"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteConfig(OriginalRecord());
    const int bells = surface_.Bells();
    Run(std::string(c.keys) + "2\r3\r");
    EXPECT_EQ(surface_.Bells() - bells, 1);
    EXPECT_EQ(surface_.Text(19, 45, 7), " " + c.field + " ");
    EXPECT_EQ(outcome_, DialogueOutcome::Written);
    EXPECT_EQ(ConfigBytes(),
              RecordWith(c.static_bytes + Bytes({0x02, 0x00, 0x03, 0x00, 0x00, 0x00})));
  }
}

TEST_F(EditMemoryTest, RefusedValueCanStillBeCancelled) {
  Run("99999\r\x1b");
  EXPECT_EQ(surface_.Bells(), 1);
  EXPECT_EQ(outcome_, DialogueOutcome::Cancelled);
  EXPECT_EQ(ConfigBytes(), OriginalRecord());
}

TEST_F(EditMemoryTest, RefusesALetterAndOtherSigns) {
  Run("1a-. 2\r7\r8\r");
  EXPECT_EQ(surface_.Bells(), 4);
  EXPECT_EQ(ConfigBytes(), RecordWith(Bytes({0x0C, 0x00, 0x07, 0x00, 0x08, 0x00, 0x00, 0x00})));
}

TEST_F(EditMemoryTest, ShortRecordIsLengthenedByTheWrites) {
  WriteConfig("SHORT");
  Run("1000\r2000\r20\r");
  const std::string bytes = ConfigBytes();
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(bytes.substr(0, 5), "SHORT");
  EXPECT_EQ(bytes.substr(22), Bytes({0xE8, 0x03, 0xD0, 0x07, 0x14, 0x00, 0x00, 0x00}));
  EXPECT_EQ(outcome_, DialogueOutcome::Written);
}

// A record that cannot be opened for writing is told on row 23 in the lock's words, and
// once the screen is given back with its path; nothing is written, and the menu asks again
// without reading the record.
TEST_F(EditMemoryTest, RecordThatCannotBeOpenedGivesTheLowToneAndSaysWhy) {
  const struct {
    const char* label;
    std::function<void()> make;
    std::string line;
    std::string report;
  } cases[] = {
      {"missing", [] {}, " CONFIG.AD1: File not found ", "cannot write CONFIG.AD1: File not found"},
      {"a directory", [&] { fs::create_directory(config_); }, " CONFIG.AD1: Is a directory ",
       "cannot write CONFIG.AD1: Is a directory"},
      {"a device", [&] { fs::create_symlink("/dev/null", config_); },
       " CONFIG.AD1 is not a regular file ", "cannot write CONFIG.AD1: not a regular file"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(config_.c_str(), 0644), 0); },
       " CONFIG.AD1 is not a regular file ", "cannot write CONFIG.AD1: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(config_);
    c.make();
    const std::size_t tones = surface_.Tones().size();
    const std::size_t reports = surface_.EndReports().size();
    // Centred: from column (80 - length) / 2.
    const int length = static_cast<int>(c.line.size());
    const int column = (80 - length) / 2;
    std::string line;
    int attr = 0;
    surface_.Type("12\r12\r12\r").Do([&] {
      line = surface_.Text(23, column, length);
      attr = surface_.AttrAt(23, column);
    });
    RunScript();
    EXPECT_EQ(outcome_, DialogueOutcome::NotOpened);
    ASSERT_EQ(surface_.Tones().size(), tones + 1);
    EXPECT_EQ(surface_.Tones().back(), (MemorySurface::ToneRecord{60, 2}));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(attr, 0x9F);
    ASSERT_EQ(surface_.EndReports().size(), reports + 1);
    EXPECT_EQ(surface_.EndReports().back(), c.report);
  }
}

TEST_F(EditMemoryTest, FailedWriteShowsTheErrorNumberForASecond) {
  files_.FailNthWrite(1, ENOSPC, 0);
  std::string shown;
  surface_.Type("12\r12\r12\r").Do([&] { shown = surface_.Text(22, 38, 4); });
  RunScript();
  // The record is read again afterwards, whatever the failed write left.
  EXPECT_EQ(outcome_, DialogueOutcome::Failed);
  ASSERT_EQ(surface_.Tones().size(), 1u);
  EXPECT_EQ(surface_.Tones()[0], (MemorySurface::ToneRecord{1600, 1}));
  EXPECT_EQ(shown, " -1 ");
  EXPECT_EQ(surface_.AttrAt(22, 39), 0x9F);
  EXPECT_EQ(surface_.AttrAt(22, 40), 0x9F);
  EXPECT_EQ(ConfigBytes(), OriginalRecord());
  // The wait ran to its end, about a second after the tone.
  EXPECT_GE(surface_.Now(), 1'000'000'000 - 60'000'000);
  EXPECT_LE(surface_.Now(), 1'000'000'000 + 60'000'000 + 55'000'000);
}

TEST_F(EditMemoryTest, AKeyEndsTheErrorNumbersWaitAndIsTaken) {
  files_.FailNthWrite(1, ENOSPC, 0);
  surface_.Type("12\r12\r12\r").Key(27);
  RunScript();
  EXPECT_LT(surface_.Now(), 1'000'000'000 / 2);
}

// Bounds the size of every file this process writes, so a write past the bound comes up
// short the way a full disk makes it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  bool Ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = SIG_DFL;
  bool ok_ = false;
};

// A disk that refuses every byte past a limit: the write that reaches it comes up short,
// and putting the old bytes back, which end before the limit, undoes it.
TEST_F(EditMemoryTest, AFullDiskPartWayIsUndone) {
  for (const rlim_t limit : {26, 28}) {  // DYNAMIC or OBJECTS gets two bytes in
    SCOPED_TRACE(limit);
    WriteConfig(OriginalRecord());
    const std::size_t tones = surface_.Tones().size();
    std::string shown;
    surface_.Type("12\r34\r56\r").Do([&] { shown = surface_.Text(22, 38, 4); });
    {
      FileSizeLimit bound(limit);
      ASSERT_TRUE(bound.Ok());
      RunScript();
    }
    EXPECT_EQ(ConfigBytes(), OriginalRecord());
    EXPECT_EQ(outcome_, DialogueOutcome::Failed);
    ASSERT_EQ(surface_.Tones().size(), tones + 1);
    EXPECT_EQ(surface_.Tones().back(), (MemorySurface::ToneRecord{1600, 1}));
    EXPECT_EQ(shown, " -1 ");
  }
}

}  // namespace
}  // namespace keldar
