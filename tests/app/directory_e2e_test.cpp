// keldar started in a directory beside another whose DOS rendering is the same (names
// outside code page 437, a literal "??", a "\" inside a name, bytes that are no UTF-8):
// the panel shows the record of the directory it was started in, LOAD lists that one's
// sceneries, EDIT and LOAD write that one's record, and nothing else changes. Once on the
// memory surface and once as the built program in a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app/main_program.h"
#include "support/look_alike_dirs.h"
#include "support/memory_surface.h"
#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::Siblings;
using testing::WordAt;

const std::string kStartedRecord = MakeRecord("BEFORE.SC1", 0x0000, 0x9C40, 0x0014);
const std::string kOtherRecord = MakeRecord("OTHER.SC1", 0x1111, 0x2222, 0x0033);

// Every file below a directory with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    std::ifstream in(entry.path(), std::ios::binary);
    files[relative] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class DirectoryRun : public ::testing::TestWithParam<Siblings> {
 protected:
  void SetUp() override {
    const Siblings& c = GetParam();
    started_ = c.started + "/fs4/";
    other_ = c.other + "/fs4/";
    dir_.MakeDir(started_);
    dir_.MakeDir(other_);
    dir_.Write(started_ + "CONFIG.AD1", kStartedRecord);
    dir_.WriteScenery(started_ + "START.SC1", 1000, "The started scenery");
    dir_.WriteScenery(started_ + "START.DY1", 500);
    dir_.Write(started_ + "FS4.EXE", "started");
    dir_.Write(other_ + "CONFIG.AD1", kOtherRecord);
    dir_.WriteScenery(other_ + "OTHER.SC1", 3000, "The other scenery");
    dir_.Write(other_ + "FS4.EXE", "other");
    before_ = Contents(dir_.path());
    std::filesystem::current_path(dir_.path() / started_);
  }

  // The started record after LOAD of START.SC1 and EDIT of 12, 13 and 14; everything else
  // as it was.
  void ExpectOnlyTheStartedRecordWritten() {
    std::map<std::string, std::string> expected = before_;
    std::string& record = expected[started_ + "CONFIG.AD1"];
    record.replace(0, 12, "START.SC1   ");
    record.replace(22, 8, std::string("\x0C\0\x0D\0\x0E\0\0\0", 8));
    EXPECT_EQ(Contents(dir_.path()), expected);
  }

  testing::SimDir dir_;
  std::string started_;
  std::string other_;
  std::map<std::string, std::string> before_;
};

TEST_P(DirectoryRun, OnTheMemorySurface) {
  MemorySurface s;
  std::string first_panel;
  std::string listed;
  s.Do([&] { first_panel = s.Text(9, 44, 18); });
  s.Key('l').Do([&] { listed = s.Text(6, 51, 12) + "|" + s.Text(7, 51, 12); }).Key(13);
  s.Key('e').Type("12").Key(13).Type("13").Key(13).Type("14").Key(13);
  s.Key(27).Key('y');
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(first_panel, "NAME    BEFORE.SC1");
  EXPECT_EQ(listed, "START.SC1   |            ");
  EXPECT_EQ(s.Text(9, 44, 17), "NAME    START.SC1");
  EXPECT_EQ(s.Text(10, 9, 12), "STATIC  1000");
  EXPECT_EQ(s.Text(11, 9, 11), "DYNAMIC 500");
  ASSERT_EQ(s.Starts().size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(s.Starts()[0], dir_.path() / started_ / "FS4.EXE"));
  ExpectOnlyTheStartedRecordWritten();
}

TEST_P(DirectoryRun, AsTheProgramInATerminal) {
  testing::PtyTerminal::Options options;
  options.program = KELDAR_BINARY;
  options.cwd = (dir_.path() / started_).string();
  options.rows = 25;
  options.env = {{"PATH", "/nonexistent"}};
  testing::PtyTerminal term(options);
  ASSERT_TRUE(term.Started());
  ASSERT_TRUE(term.WaitForText("Do you want to EDIT or LOAD ?")) << term.ScreenText();
  EXPECT_TRUE(term.ScreenHas("NAME    BEFORE.SC1")) << term.ScreenText();
  EXPECT_TRUE(term.ScreenHas("STATIC  1000")) << term.ScreenText();
  term.Send("l");
  ASSERT_TRUE(term.WaitForText("The started scenery")) << term.ScreenText();
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("NAME    START.SC1")) << term.ScreenText();
  term.Send("e");
  ASSERT_TRUE(term.WaitForText("Set STATIC memory to...")) << term.ScreenText();
  term.Send("12\r13\r14\r");
  ASSERT_TRUE(term.WaitForText("OBJECTS  14")) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("Do you want to RUN Flight Simulator ?")) << term.ScreenText();
  term.Send("n");
  int status = 0;
  ASSERT_TRUE(term.WaitExit(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  testing::ExpectGivenBack(term);
  ExpectOnlyTheStartedRecordWritten();
}

INSTANTIATE_TEST_SUITE_P(LookAlikes, DirectoryRun, testing::LookAlikeSiblings(),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace keldar
