// Writes of CONFIG.AD1 that fail part way, in whole program runs: the record afterwards is
// byte for byte the old one (or, where putting it back failed too, what the writes left),
// the error number is seen, and the panel drawn afterwards shows what the file holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "services/platform.h"
#include "support/fault_files.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::SimDir;

const std::string kRecord = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);

enum class Dialogue { Edit, Load };

struct FailureCase {
  std::string label;
  Dialogue dialogue;
  int failing_write;   // 1 for the first write of the dialogue
  int moved;           // bytes the failing write gets in before it fails
  std::size_t length;  // of the record before
  std::string shown;   // the error number on row 22, columns 38 to 41
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

// The panel's four record lines (NAME, STATIC, DYNAMIC, OBJECTS), columns 44 to 65.
std::vector<std::string> PanelLines(const MemorySurface& s) {
  std::vector<std::string> lines;
  for (int row = 9; row <= 12; ++row) lines.push_back(s.Text(row, 44, 22));
  return lines;
}

class FailedWriteTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  FailedWriteTest() {
    dir_.WriteScenery("ALPS.SC1", 1000);
    dir_.WriteScenery("ALPS.DY1", 500);
  }

  // Runs the program through the dialogue and back to the menu, noting the panel before
  // the dialogue, the error number while it is shown, and the panel afterwards.
  void RunDialogue(Dialogue dialogue) {
    s_.Do([&] { before_ = PanelLines(s_); });
    if (dialogue == Dialogue::Edit) {
      s_.Key('e').Type("1\r2\r3\r");
    } else {
      s_.Key('l').Key(13);
    }
    s_.Do([&] {
      shown_ = s_.Text(22, 39, 2);
      shown_attr_ = s_.AttrAt(22, 39);
    });
    s_.Do([&] { after_ = PanelLines(s_); });
    s_.Key(27).Key(27);
    Platform platform(s_, files_);
    EXPECT_EQ(RunKeldar(platform), 0);
    EXPECT_EQ(s_.StepsLeft(), 0u);
  }

  SimDir dir_;
  FaultFiles files_;
  MemorySurface s_;
  std::vector<std::string> before_, after_;
  std::string shown_;
  int shown_attr_ = 0;
};

TEST_P(FailedWriteTest, TheRecordIsTheOldOneAndThePanelSaysSo) {
  const FailureCase& c = GetParam();
  const std::string old = kRecord.substr(0, c.length);
  dir_.Write("CONFIG.AD1", old);
  files_.FailNthWrite(c.failing_write, EIO, c.moved);
  RunDialogue(c.dialogue);
  EXPECT_EQ(dir_.Read("CONFIG.AD1"), old);
  EXPECT_EQ(s_.Tones(), (std::vector<MemorySurface::ToneRecord>{{1600, 1}}));
  EXPECT_EQ(shown_, c.shown);
  EXPECT_EQ(shown_attr_, 0x9F);
  EXPECT_EQ(after_, before_);
}

// EIO before any byte moved is DOS error 21 (shown " 21"); a write that got some bytes in
// is short ("-1").
INSTANTIATE_TEST_SUITE_P(
    EveryWrite, FailedWriteTest,
    ::testing::Values(FailureCase{"EditStatic", Dialogue::Edit, 1, 0, 40, "21"},
                      FailureCase{"EditStaticHalf", Dialogue::Edit, 1, 2, 40, "-1"},
                      FailureCase{"EditDynamic", Dialogue::Edit, 2, 0, 40, "21"},
                      FailureCase{"EditDynamicHalf", Dialogue::Edit, 2, 2, 40, "-1"},
                      FailureCase{"EditObjects", Dialogue::Edit, 3, 3, 40, "-1"},
                      FailureCase{"LoadName", Dialogue::Load, 1, 0, 40, "21"},
                      FailureCase{"LoadNameHalf", Dialogue::Load, 1, 6, 40, "-1"},
                      FailureCase{"LoadStatic", Dialogue::Load, 2, 0, 40, "21"},
                      FailureCase{"LoadDynamicHalf", Dialogue::Load, 3, 2, 40, "-1"},
                      FailureCase{"LoadObjects", Dialogue::Load, 4, 0, 40, "21"},
                      // The writes lengthened a short record; it gets its length back.
                      FailureCase{"ShortRecordEditObjects", Dialogue::Edit, 3, 0, 20, "21"},
                      FailureCase{"ShortRecordLoadDynamic", Dialogue::Load, 3, 1, 20, "-1"},
                      FailureCase{"TinyRecordLoadStatic", Dialogue::Load, 2, 0, 5, "21"}),
    [](const auto& info) { return info.param.label; });

// A panel line as the panel draws it: the label, the value, blanks to column 65.
std::string Line(const std::string& label_and_value) {
  return label_and_value + std::string(22 - label_and_value.size(), ' ');
}

using FailedUndoTest = FailedWriteTest;

// The write and the first write that puts the old bytes back both fail: the record keeps
// what the writes left, and the panel shows that.
TEST_F(FailedUndoTest, EditLeavesStaticWritten) {
  dir_.Write("CONFIG.AD1", kRecord);
  files_.FailNthWrite(2, EIO, 0, 2);
  RunDialogue(Dialogue::Edit);
  // STATIC's four bytes covered DYNAMIC's word with zeros, which reads 65536.
  EXPECT_EQ(after_, (std::vector<std::string>{Line("NAME    EUROPE.SC1"), Line("STATIC   1"),
                                              Line("DYNAMIC  65536"), Line("OBJECTS  20")}));
  EXPECT_EQ(shown_, "21");
}

TEST_F(FailedUndoTest, LoadLeavesTheNameWritten) {
  dir_.Write("CONFIG.AD1", kRecord);
  files_.FailNthWrite(2, EIO, 0, 2);
  RunDialogue(Dialogue::Load);
  EXPECT_EQ(after_, (std::vector<std::string>{Line("NAME    ALPS.SC1"), Line("STATIC   65536"),
                                              Line("DYNAMIC  40000"), Line("OBJECTS  20")}));
  EXPECT_EQ(shown_, "21");
}

TEST(UnreadableRecord, IsExplainedOnceTheScreenIsGivenBack) {
  SimDir dir;
  dir.MakeDir("CONFIG.AD1");
  MemorySurface s;
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Text(10, 27, 26), " No CONFIG.AD1 file found ");
  EXPECT_EQ(s.EndReports(), (std::vector<std::string>{"CONFIG.AD1: Is a directory"}));
}

TEST(UnreadableRecord, AMissingRecordNeedsNoWords) {
  SimDir dir;
  MemorySurface s;
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Text(10, 27, 26), " No CONFIG.AD1 file found ");
  EXPECT_TRUE(s.EndReports().empty());
}

}  // namespace
}  // namespace keldar
