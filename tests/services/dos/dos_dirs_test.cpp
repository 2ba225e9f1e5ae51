/*
 * Checks the drive letter and the working directory that DosFiles reports in DOS form. The
 * directory tests move the process into a directory, build the expected text from the host path
 * with Shown(), and compare it with CurrentDir() for several buffer lengths. They count on the
 * working directory being the temporary one when a test begins.
 */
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
  // Dropping the first character takes off the leading "/", so the root directory becomes an empty
  // string.
  std::string out = dir.string().substr(1);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// The first character is replaced by Z whatever it was and the rest is kept; empty text has none
// to replace and stays empty.
TEST(DosDrive, IsZ) {
  HostFiles host;
  const DosFiles dos(host);
  EXPECT_EQ(dos.CurrentDrive("x"), "Z");
  EXPECT_EQ(dos.CurrentDrive("ab:"), "Zb:");
  EXPECT_EQ(dos.CurrentDrive(""), "");
}

class DosCurrentDir : public ::testing::Test {
 protected:
  keldar::testing::TempDir dir_;
  HostFiles host_;
  DosFiles dos_{host_};
};

TEST_F(DosCurrentDir, WorkingDirectoryWithBackslashes) {
  const std::string shown = Shown(dir_.path());
  ASSERT_LE(shown.size(), 64u);
  EXPECT_EQ(dos_.CurrentDir(64), shown);
}

// A length of 63 gives nothing, even if the name itself is shorter than that.
TEST_F(DosCurrentDir, ShortBufferGivesNothing) {
  EXPECT_EQ(dos_.CurrentDir(63), "");
  EXPECT_EQ(dos_.CurrentDir(-1), "");
}

TEST_F(DosCurrentDir, DirectoryLongerThanTheBuffer) {
  const std::string deep = std::string(60, 'l') + "/" + std::string(60, 'm');
  dir_.MakeDir(deep);
  std::filesystem::current_path(dir_.path() / deep);
  const std::string shown = Shown(dir_.path() / deep);
  ASSERT_GT(shown.size(), 64u);
  // Once the name is longer than 64, its own length decides: one less gives nothing, not a cut
  // name, and exactly its length is enough.
  EXPECT_EQ(dos_.CurrentDir(64), "");
  EXPECT_EQ(dos_.CurrentDir(static_cast<int>(shown.size()) - 1), "");
  EXPECT_EQ(dos_.CurrentDir(static_cast<int>(shown.size())), shown);

  EXPECT_EQ(dos_.CurrentDir(kDirBufferLength), shown);
  // The shown directory names the same place again.
  const DosResult<std::string> host = dos_.ResolveDosName("Z:\\" + shown + "\\");
  ASSERT_EQ(host.error(), 0);
  EXPECT_TRUE(std::filesystem::equivalent(*host, dir_.path() / deep));
}

TEST_F(DosCurrentDir, Utf8PartsShownInCodePage437) {
  dir_.MakeDir("caf\xc3\xa9");
  std::filesystem::current_path(dir_.path() / "caf\xc3\xa9");
  EXPECT_EQ(dos_.CurrentDir(kDirBufferLength), Shown(dir_.path()) + "\\caf\x82");
}

// The root's name is empty, the same answer as for a buffer that is too short.
TEST_F(DosCurrentDir, RootGivesLengthZero) {
  std::filesystem::current_path("/");
  EXPECT_EQ(dos_.CurrentDir(64), "");
}

}  // namespace
}  // namespace keldar
