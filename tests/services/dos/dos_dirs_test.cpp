#include "services/dos/dos_dirs.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace keldar {
namespace {

// The working directory as DOS shows it: no leading "\", "\" between parts.
std::string Shown(const std::filesystem::path& dir) {
  // Dropping the first character takes off the leading "/", so the root directory becomes an empty
  // string.
  std::string out = dir.string().substr(1);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

TEST(DosDrive, IsZ) {
  EXPECT_EQ(CurrentDrive("x"), "Z");
  EXPECT_EQ(CurrentDrive("ab:"), "Zb:");
  EXPECT_EQ(CurrentDrive(""), "");
}

class DosCurrentDir : public ::testing::Test {
 protected:
  keldar::testing::TempDir dir_;
};

TEST_F(DosCurrentDir, WorkingDirectoryWithBackslashes) {
  const std::string shown = Shown(dir_.path());
  ASSERT_LE(shown.size(), 64u);
  EXPECT_EQ(*CurrentDir(64), shown);
  EXPECT_EQ(WorkingDirectoryDosPath(), "Z:\\" + shown + "\\");
}

TEST_F(DosCurrentDir, ShortBufferGivesNothing) {
  for (const int length : {63, -1}) {
    const DosResult<std::string> dir = CurrentDir(length);
    EXPECT_FALSE(dir) << length;
    EXPECT_EQ(dir.error(), 12) << length;
  }
}

TEST_F(DosCurrentDir, DirectoryLongerThanTheBuffer) {
  const std::string deep = std::string(60, 'l') + "/" + std::string(60, 'm');
  dir_.MakeDir(deep);
  std::filesystem::current_path(dir_.path() / deep);
  const std::string shown = Shown(dir_.path() / deep);
  ASSERT_GT(shown.size(), 64u);
  EXPECT_FALSE(CurrentDir(64));
  EXPECT_FALSE(CurrentDir(static_cast<int>(shown.size()) - 1));
  EXPECT_EQ(*CurrentDir(static_cast<int>(shown.size())), shown);
  EXPECT_EQ(*CurrentDir(kDirBufferLength), shown);
  // The DOS path shown is never cut.
  EXPECT_EQ(WorkingDirectoryDosPath(), "Z:\\" + shown + "\\");
}

TEST_F(DosCurrentDir, Utf8PartsShownInCodePage437) {
  dir_.MakeDir("caf\xc3\xa9");
  std::filesystem::current_path(dir_.path() / "caf\xc3\xa9");
  EXPECT_EQ(*CurrentDir(kDirBufferLength), Shown(dir_.path()) + "\\caf\x82");
  // A character without a code page 437 form shows as "?".
  dir_.MakeDir("caf\xc3\xa9/\xe2\x82\xac");
  std::filesystem::current_path(dir_.path() / "caf\xc3\xa9/\xe2\x82\xac");
  EXPECT_EQ(*CurrentDir(kDirBufferLength), Shown(dir_.path()) + "\\caf\x82\\?");
}

// A path longer than the system's limit is still read, for its DOS form, which takes one
// byte for each character: only the host path, which would name nothing, is left out.
TEST_F(DosCurrentDir, PathLongerThanTheSystemsLimit) {
  std::string e_acute;
  for (int i = 0; i < 120; ++i) e_acute += "\xc3\xa9";
  std::string shown = Shown(dir_.path());
  std::size_t host_length = dir_.path().string().size();
  int levels = 0;
  while (host_length <= PATH_MAX + 100) {
    std::filesystem::create_directory(e_acute);
    std::filesystem::current_path(e_acute);
    shown += "\\" + std::string(120, '\x82');
    host_length += 1 + e_acute.size();
    ++levels;
  }
  ASSERT_LE(shown.size(), static_cast<std::size_t>(kDirBufferLength));
  EXPECT_EQ(*CurrentDir(kDirBufferLength), shown);
  const WorkingDirectoryPaths paths = ReadWorkingDirectoryPaths();
  EXPECT_EQ(paths.host, "");
  EXPECT_EQ(paths.dos, "Z:\\" + shown + "\\");
  // Removed level by level: the whole path is too long to be named at once.
  for (; levels > 0; --levels) {
    std::filesystem::current_path("..");
    std::filesystem::remove(e_acute);
  }
}

TEST_F(DosCurrentDir, RootGivesLengthZero) {
  std::filesystem::current_path("/");
  EXPECT_EQ(*CurrentDir(64), "");
  EXPECT_EQ(WorkingDirectoryDosPath(), "Z:\\");
}

// Reporting the directory holds nothing: another report, from another directory, tells
// that one.
TEST_F(DosCurrentDir, EachReportTellsTheDirectoryOfTheMoment) {
  dir_.MakeDir("one");
  dir_.MakeDir("two");
  std::filesystem::current_path(dir_.path() / "one");
  EXPECT_EQ(*CurrentDir(kDirBufferLength), Shown(dir_.path() / "one"));
  std::filesystem::current_path(dir_.path() / "two");
  EXPECT_EQ(*CurrentDir(kDirBufferLength), Shown(dir_.path() / "two"));
}

}  // namespace
}  // namespace keldar
