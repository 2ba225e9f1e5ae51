#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/dos/dos_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

// The working directory as DOS shows it: no leading "\", "\" between parts.
std::string Shown(const std::filesystem::path& dir) {
  std::string out = dir.string().substr(1);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

TEST(DosDrive, IsZ) {
  std::string drive = "x";
  CurrentDrive(drive);
  EXPECT_EQ(drive, "Z");
  std::string longer = "ab:";
  CurrentDrive(longer);
  EXPECT_EQ(longer, "Zb:");
  std::string empty;
  CurrentDrive(empty);
  EXPECT_EQ(empty, "");
}

class DosCurrentDir : public ::testing::Test {
 protected:
  keldar::testing::TempDir dir_;
};

TEST_F(DosCurrentDir, WorkingDirectoryWithBackslashes) {
  std::string buffer(64, ' ');
  int length = -1;
  CurrentDir(buffer, length);
  const std::string shown = Shown(dir_.path());
  ASSERT_EQ(length, static_cast<int>(shown.size()));
  EXPECT_EQ(buffer.substr(0, shown.size()), shown);
  EXPECT_EQ(buffer.substr(shown.size()), std::string(64 - shown.size(), ' '));
  EXPECT_EQ(buffer.size(), 64u);
}

TEST_F(DosCurrentDir, ShortBufferGivesNothing) {
  std::string buffer(63, '#');
  int length = -1;
  CurrentDir(buffer, length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buffer, std::string(63, '#'));
}

TEST_F(DosCurrentDir, DirectoryLongerThanTheBuffer) {
  const std::string deep = std::string(60, 'l') + "/" + std::string(60, 'm');
  dir_.MakeDir(deep);
  std::filesystem::current_path(dir_.path() / deep);
  const std::string shown = Shown(dir_.path() / deep);
  ASSERT_GT(shown.size(), 64u);
  std::string small(64, '#');
  int length = -1;
  CurrentDir(small, length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(small, std::string(64, '#'));

  std::string buffer(kDirBufferLength, ' ');
  CurrentDir(buffer, length);
  ASSERT_EQ(length, static_cast<int>(shown.size()));
  EXPECT_EQ(buffer.substr(0, shown.size()), shown);
  // The shown directory names the same place again.
  std::string host;
  int error = -1;
  ResolveDosName("Z:\\" + shown + "\\", host, error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(std::filesystem::equivalent(host, dir_.path() / deep));
}

TEST_F(DosCurrentDir, Utf8PartsShownInCodePage437) {
  dir_.MakeDir("caf\xc3\xa9");
  std::filesystem::current_path(dir_.path() / "caf\xc3\xa9");
  std::string buffer(kDirBufferLength, ' ');
  int length = -1;
  CurrentDir(buffer, length);
  const std::string shown = Shown(dir_.path()) + "\\caf\x82";
  ASSERT_EQ(length, static_cast<int>(shown.size()));
  EXPECT_EQ(buffer.substr(0, shown.size()), shown);
}

TEST_F(DosCurrentDir, RootGivesLengthZero) {
  std::filesystem::current_path("/");
  std::string buffer(64, ' ');
  int length = -1;
  CurrentDir(buffer, length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buffer, std::string(64, ' '));
}

}  // namespace
}  // namespace keldar
