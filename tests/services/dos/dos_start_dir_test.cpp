// The directory that the program's directory prefix stands for: a name beginning with the
// prefix that CurrentDir's report builds reaches the real working directory, even where
// another directory's rendering is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "services/dos/dos_files.h"
#include "support/look_alike_dirs.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

using testing::Siblings;

// Two directories side by side whose DOS renderings are alike; the program starts in
// `started` + "/fs4".
class StartDirectoryTest : public ::testing::TestWithParam<Siblings> {
 protected:
  void SetUp() override {
    for (const std::string& which : {GetParam().started, GetParam().other}) {
      dir_.MakeDir(which + "/fs4");
      dir_.Write(which + "/fs4/CONFIG.AD1", "record of " + which);
      dir_.Write(which + "/fs4/FS4.EXE", "simulator");
    }
    dir_.Write(GetParam().started + "/fs4/STARTED.SC1", "x");
    dir_.Write(GetParam().other + "/fs4/OTHER.SC1", "x");
    started_ = dir_.path() / GetParam().started / "fs4";
    std::filesystem::current_path(started_);
  }

  // The prefix the program builds from CurrentDrive and CurrentDir.
  std::string ProgramPrefix() {
    const std::string drive = dos_.CurrentDrive("x");
    const std::string dir = dos_.CurrentDir(kDirBufferLength);
    return drive + ":\\" + (dir.empty() ? "" : dir + "\\");
  }

  std::string ReadWhole(const std::string& dos_name) {
    const DosResult<int> opened = dos_.FileOpen(dos_name, kAccessRead, kShareCompatibility);
    if (!opened) return "error " + std::to_string(opened.error());
    const FileReadResult read = dos_.FileRead(*opened, std::string(64, ' '));
    dos_.FileClose(*opened);
    return read.buffer.substr(0, static_cast<std::size_t>(read.count));
  }

  std::set<std::string> Listed(const std::string& pattern) {
    std::set<std::string> names;
    for (int error = dos_.FindFirst(pattern, 0); error == 0; error = dos_.FindNext()) {
      names.insert(dos_.FoundName());
    }
    return names;
  }

  keldar::testing::TempDir dir_;
  std::filesystem::path started_;
  HostFiles host_;
  DosFiles dos_{host_};
};

TEST_P(StartDirectoryTest, ThePrefixReachesTheStartDirectoryOnly) {
  const std::string prefix = ProgramPrefix();
  EXPECT_EQ(ReadWhole(prefix + "CONFIG.AD1" + '\0'), "record of " + GetParam().started);
  EXPECT_EQ(Listed(prefix + "*.SC1" + '\0'), std::set<std::string>{"STARTED.SC1"});
  const DosResult<std::string> exe = dos_.ResolveDosName(prefix + "FS4.EXE");
  ASSERT_EQ(exe.error(), 0);
  EXPECT_EQ(*exe, (started_ / "FS4.EXE").string());
  // The prefix without its last "\" names the directory itself.
  const DosResult<std::string> itself = dos_.ResolveDosName(prefix.substr(0, prefix.size() - 1));
  ASSERT_EQ(itself.error(), 0);
  EXPECT_TRUE(std::filesystem::equivalent(*itself, started_));
}

TEST_P(StartDirectoryTest, EachReportHoldsTheDirectoryItRendered) {
  const std::string prefix = ProgramPrefix();
  // Leaving the directory does not change what the reported prefix stands for.
  std::filesystem::current_path(dir_.path());
  EXPECT_EQ(ReadWhole(prefix + "CONFIG.AD1"), "record of " + GetParam().started);
  // Reported again from the other directory, the same rendering stands for that one.
  std::filesystem::current_path(dir_.path() / GetParam().other / "fs4");
  EXPECT_EQ(ProgramPrefix(), prefix);
  EXPECT_EQ(ReadWhole(prefix + "CONFIG.AD1"), "record of " + GetParam().other);
  EXPECT_EQ(Listed(prefix + "*.SC1"), std::set<std::string>{"OTHER.SC1"});
}

TEST_P(StartDirectoryTest, ABufferTooShortForAReportKeepsWhatWasHeld) {
  const std::string prefix = ProgramPrefix();
  std::filesystem::current_path(dir_.path() / GetParam().other / "fs4");
  EXPECT_EQ(dos_.CurrentDir(63), "");
  EXPECT_EQ(ReadWhole(prefix + "CONFIG.AD1"), "record of " + GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(LookAlikes, StartDirectoryTest, testing::LookAlikeSiblings(),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace keldar
