// The sizes and first bytes of many listed files read at once, on several threads: for
// each listed name, what ReadFileHead (or FileSizeOf, for the size alone) gives for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/dos/dos_files.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

class DosHeads : public ::testing::Test {
 protected:
  keldar::testing::TempDir dir_;
  HostFiles host_;
  HeldDirectory directory_{host_, DirectoryOpening::WorkingDirectory()};
  DosFiles dos_{host_, directory_};
};

TEST_F(DosHeads, EachIsWhatReadingItByNameGives) {
  // More files than one thread takes, of every kind a search lists.
  for (int i = 0; i < 1500; ++i) {
    dir_.Write(
        "F" + std::to_string(i) + ".SC1",
        std::string(static_cast<std::size_t>(i % 90), 'x') + "text of file " + std::to_string(i));
  }
  dir_.Write("EMPTY.SC1", "");
  dir_.Write("lower.sc1", std::string(42, '-') + "lower case");
  dir_.Write("Twin.sc1", std::string(42, '-') + "first twin");
  dir_.Write("twin.SC1", std::string(42, '-') + "second twin");
  dir_.MakeDir("DIR.SC1");
  std::filesystem::create_symlink("F7.SC1", dir_.path() / "LINK.SC1");
  const int fd = open((dir_.path() / "HUGE.SC1").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);
  close(fd);

  // Directories too, which no handle is opened on.
  const DosResult<dos::ListedNames> listed =
      dos_.SearchPatterns({"*.SC1"}, 16, false, [](const FoundFile&) { return true; });
  ASSERT_TRUE(listed);
  std::vector<std::size_t> places;
  for (std::size_t place = 0; place < listed->Count(); ++place) places.push_back(place);
  ASSERT_GT(places.size(), 1500u);
  const std::vector<DosResult<FileHead>> heads = dos_.ReadListedFiles(*listed, places, 43, 30);
  const std::vector<DosResult<FileHead>> sizes = dos_.ReadListedFiles(*listed, places, 0, 0);
  ASSERT_EQ(heads.size(), places.size());
  ASSERT_EQ(sizes.size(), places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string name(listed->Name(places[i]));
    SCOPED_TRACE(name);
    const DosResult<FileHead> by_name = dos_.ReadFileHead(name, 43, std::string(30, ' '));
    ASSERT_EQ(heads[i].ok(), by_name.ok());
    if (by_name) {
      EXPECT_EQ(heads[i]->size, by_name->size);
      EXPECT_EQ(heads[i]->read.buffer, by_name->read.buffer);
      EXPECT_EQ(heads[i]->read.count, by_name->read.count);
    } else {
      EXPECT_EQ(heads[i].error(), by_name.error());
      EXPECT_EQ(heads[i].cause(), by_name.cause());
    }
    const DosResult<long> size = dos_.FileSizeOf(name);
    ASSERT_EQ(sizes[i].ok(), size.ok());
    if (size) {
      EXPECT_EQ(sizes[i]->size, *size);
    }
  }
}

TEST_F(DosHeads, AFileGoneSinceItWasListedFailsAsAMissingOne) {
  dir_.Write("GONE.SC1", "x");
  const DosResult<dos::ListedNames> listed =
      dos_.SearchPatterns({"*.SC1"}, 0, false, [](const FoundFile&) { return true; });
  ASSERT_TRUE(listed);
  std::filesystem::remove(dir_.path() / "GONE.SC1");
  const std::vector<DosResult<FileHead>> heads = dos_.ReadListedFiles(*listed, {0}, 43, 30);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_FALSE(heads[0]);
  EXPECT_EQ(heads[0].error(), dos::kFileNotFound);
  EXPECT_EQ(heads[0].cause(), ENOENT);
}

// Sizes listed for the files of the directory that differ from FileSizeOf's: none when a
// listed size, too, counts a file only where this process could open it for reading.
int SizeMismatches(const std::filesystem::path& dir) {
  HostFiles host;
  DosResult<DirectoryOpening> opening = DirectoryOpening::Named(dir.string());
  if (!opening) return 100;
  HeldDirectory directory(host, std::move(*opening));
  DosFiles dos(host, directory);
  const DosResult<dos::ListedNames> listed =
      dos.SearchPatterns({"*.DY1"}, 0, false, [](const FoundFile&) { return true; });
  if (!listed) return 100;
  std::vector<std::size_t> places;
  for (std::size_t place = 0; place < listed->Count(); ++place) places.push_back(place);
  const std::vector<DosResult<FileHead>> sizes = dos.ReadListedFiles(*listed, places, 0, 0);
  int mismatches = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const DosResult<long> by_name = dos.FileSizeOf(listed->Name(places[i]));
    if (sizes[i].ok() != by_name.ok() || (by_name && sizes[i]->size != *by_name) ||
        (!by_name && sizes[i].cause() != by_name.cause())) {
      ++mismatches;
    }
  }
  return mismatches;
}

TEST_F(DosHeads, ASizeCountsOnlyWhereTheFileCouldBeRead) {
  // Root reads everything: there a child that has become another user asks.
  using keldar::testing::kOtherUser;
  const bool root = geteuid() == 0;
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  for (const mode_t mode : {0644, 0400, 0200, 0000}) {
    const std::string name = "M" + std::to_string(mode) + ".DY1";
    dir_.Write(name, "12345");
    if (root) {
      ASSERT_EQ(chown((dir_.path() / name).c_str(), kOtherUser, 0), 0);
    }
    ASSERT_EQ(chmod((dir_.path() / name).c_str(), mode), 0);
  }
  if (!root) {
    EXPECT_EQ(SizeMismatches(dir_.path()), 0);
    return;
  }
  EXPECT_EQ(keldar::testing::StatusAsOtherUser([&] { return SizeMismatches(dir_.path()); }), 0);
}

}  // namespace
}  // namespace keldar
