// The index of the held directory: names that differ from an entry only in case, and names
// that are not there, are found without a directory read of their own while the directory
// stays as it was, and a change to it is seen at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "services/dos/dos_files.h"
#include "services/dos/held_directory.h"
#include "support/fault_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

class DosIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Alps.sc1", "Europe.Sc1", "EUROPE.DY1", "hawaii.sc1", "CONFIG.AD1"}) {
      dir_.Write(name, name);
    }
    // A listing read in the same moment as the directory's last change is not kept: its
    // time stamp could not tell a change made just after the read.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }

  // Runs a search for pattern to its end.
  void SearchWhole(const std::string& pattern) {
    for (int error = dos_.FindFirst(pattern, 0); error == 0;) error = dos_.FindNext();
  }
  bool Exists(const std::string& name) { return dos_.FileExists(name) == 0; }
  // The host name a DOS name reaches; "" for none.
  std::string Reached(const std::string& name) { return ReachedIn(directory_, name); }
  static std::string ReachedIn(HeldDirectory& directory, const std::string& name) {
    const DosResult<ReachedEntry> reached = directory.Reach(name);
    return reached ? reached->host : "";
  }
  long Reads() const { return files_.DirectoryReads(); }

  keldar::testing::TempDir dir_;
  FaultFiles files_;
  HeldDirectory directory_{files_, DirectoryOpening::WorkingDirectory()};
  DosFiles dos_{files_, directory_};
};

TEST_F(DosIndex, AfterAWholeSearchNoNameCostsARead) {
  SearchWhole("*.SC1");
  EXPECT_EQ(Reads(), 1);  // the search's own
  const long reads = Reads();
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(Exists("ALPS.SC1"));
    EXPECT_TRUE(Exists("EUROPE.SC1"));
    EXPECT_TRUE(Exists("HAWAII.SC1"));
    EXPECT_FALSE(Exists("alps.dy1"));
    EXPECT_FALSE(Exists("HAWAII.DY1"));
  }
  EXPECT_EQ(Reads(), reads);
}

TEST_F(DosIndex, WithoutASearchTheFirstMissingNameReadsOnce) {
  const long reads = Reads();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(Exists("ALPS.DY1"));
  EXPECT_EQ(Reads(), reads + 1);
  // An upper-case name is reached by itself, without a read.
  EXPECT_TRUE(Exists("CONFIG.AD1"));
  EXPECT_EQ(Reads(), reads + 1);
}

// A search reads the whole directory at its first entry: the names it has not given yet
// are known as well as those it has.
TEST_F(DosIndex, ASearchLeftHalfwayStillIndexesTheDirectory) {
  ASSERT_EQ(dos_.FindFirst("*.*", 0), 0);
  const long reads = Reads();
  EXPECT_TRUE(Exists("ALPS.SC1"));
  EXPECT_TRUE(Exists("EUROPE.SC1"));
  EXPECT_FALSE(Exists("ROME.SC1"));
  EXPECT_EQ(Reads(), reads);
}

TEST_F(DosIndex, AChangedDirectoryIsReadAgain) {
  SearchWhole("*.*");
  EXPECT_FALSE(Exists("ALPS.DY1"));
  dir_.Write("Alps.Dy1", "new");
  EXPECT_TRUE(Exists("ALPS.DY1"));
  std::filesystem::remove(dir_.path() / "Alps.sc1");
  EXPECT_FALSE(Exists("ALPS.SC1"));
  // A twin that appears first in byte order is what the name reaches from then on.
  EXPECT_EQ(Reached("EUROPE.SC1"), "Europe.Sc1");
  dir_.Write("EUrope.sc1", "twin");
  EXPECT_EQ(Reached("EUROPE.SC1"), "EUrope.sc1");
  std::filesystem::rename(dir_.path() / "EUrope.sc1", dir_.path() / "Hawaii.Sc1");
  EXPECT_EQ(Reached("EUROPE.SC1"), "Europe.Sc1");
  EXPECT_EQ(Reached("HAWAII.SC1"), "Hawaii.Sc1");
}

// After a search over patterns, the names it covers are answered from what it found while
// the directory stays as it was: each name reaches what a fresh look at the directory finds,
// before and after every change.
TEST_F(DosIndex, NamesASearchIndexedReachWhatTheyReach) {
  for (const char* name : {"ALPS.DY1", "hawaii.dy1", "Rome.Dy1", "rome.DY1", "Paris.sc1"}) {
    dir_.Write(name, name);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  ASSERT_TRUE(
      dos_.SearchPatterns({"*.SC1", "*.DY1"}, 0, false, [](const FoundFile&) { return true; }));
  const long reads = Reads();
  const auto same_as_fresh = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const char* name : {"ALPS.DY1", "GENEVA.DY1", "HAWAII.DY1", "ROME.DY1", "PARIS.DY1",
                             "PARIS.SC1", "ALPS.SC1", "CONFIG.AD1", "alps.dy1", "rome.dy1"}) {
      HostFiles host;
      HeldDirectory fresh_directory(host, DirectoryOpening::WorkingDirectory());
      DosFiles fresh(host, fresh_directory);
      EXPECT_EQ(Reached(name), ReachedIn(fresh_directory, name)) << name;
      const DosResult<long> size = dos_.FileSizeOf(name);
      const DosResult<long> fresh_size = fresh.FileSizeOf(name);
      EXPECT_EQ(size.ok(), fresh_size.ok()) << name;
      if (size && fresh_size) {
        EXPECT_EQ(*size, *fresh_size) << name;
      }
    }
  };
  same_as_fresh("as searched");
  EXPECT_EQ(Reads(), reads);  // nothing asked costs a read of the directory
  dir_.Write("paris.dy1", "appeared");
  same_as_fresh("a lower-case name appeared");
  dir_.Write("GENEVA.DY1", "appeared");
  same_as_fresh("an upper-case name appeared");
  std::filesystem::remove(dir_.path() / "ALPS.DY1");
  same_as_fresh("a name went");
  std::filesystem::rename(dir_.path() / "Rome.Dy1", dir_.path() / "ROME.DY1");
  same_as_fresh("a twin became the upper-case name");
  dir_.Write("hawaii.dy1", "grown to a longer file");
  same_as_fresh("a file grew");
}

// Each held directory has its own index: the one of a directory below reaches its own
// files only, and the one above never reaches into it.
TEST_F(DosIndex, IndexesOfTwoDirectoriesAreNotMixedUp) {
  dir_.MakeDir("sub");
  dir_.Write("sub/Zulu.sc1", "z");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  DosResult<DirectoryOpening> opening = DirectoryOpening::Named("sub");
  ASSERT_TRUE(opening);
  HeldDirectory sub(files_, std::move(*opening));
  SearchWhole("*.*");
  EXPECT_EQ(ReachedIn(sub, "ZULU.SC1"), "Zulu.sc1");
  EXPECT_EQ(ReachedIn(sub, "ALPS.SC1"), "");
  EXPECT_EQ(Reached("ALPS.SC1"), "Alps.sc1");
  EXPECT_EQ(Reached("ZULU.SC1"), "");
  EXPECT_FALSE(Exists("SUB\\ZULU.SC1"));
}

}  // namespace
}  // namespace keldar
