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

// The prefix the program builds from CurrentDrive and CurrentDir.
std::string ProgramPrefix() {
  std::string drive = "x";
  CurrentDrive(drive);
  std::string buffer(kDirBufferLength, ' ');
  int length = 0;
  CurrentDir(buffer, length);
  return drive + ":\\" + (length == 0 ? "" : buffer.substr(0, length) + "\\");
}

std::string ReadWhole(const std::string& dos_name) {
  int handle = -1;
  int error = -1;
  FileOpen(dos_name, kAccessRead, kShareCompatibility, handle, error);
  if (error != 0) return "error " + std::to_string(error);
  std::string buffer(64, ' ');
  int count = 0;
  FileRead(handle, buffer, count, error);
  FileClose(handle);
  return buffer.substr(0, static_cast<std::size_t>(count));
}

std::set<std::string> Listed(const std::string& pattern) {
  std::set<std::string> names;
  int error = 0;
  for (FindFirst(pattern, 0, error); error == 0; FindNext(error)) {
    std::string name(12, ' ');
    int length = 0;
    FoundName(name, length);
    names.insert(name.substr(0, static_cast<std::size_t>(length)));
  }
  return names;
}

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

  keldar::testing::TempDir dir_;
  std::filesystem::path started_;
};

TEST_P(StartDirectoryTest, ThePrefixReachesTheStartDirectoryOnly) {
  const std::string prefix = ProgramPrefix();
  EXPECT_EQ(ReadWhole(prefix + "CONFIG.AD1" + '\0'), "record of " + GetParam().started);
  EXPECT_EQ(Listed(prefix + "*.SC1" + '\0'), std::set<std::string>{"STARTED.SC1"});
  std::string host;
  int error = -1;
  ResolveDosName(prefix + "FS4.EXE", host, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(host, (started_ / "FS4.EXE").string());
  // The prefix without its last "\" names the directory itself.
  ResolveDosName(prefix.substr(0, prefix.size() - 1), host, error);
  ASSERT_EQ(error, 0);
  EXPECT_TRUE(std::filesystem::equivalent(host, started_));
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

INSTANTIATE_TEST_SUITE_P(LookAlikes, StartDirectoryTest, testing::LookAlikeSiblings(),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace keldar
