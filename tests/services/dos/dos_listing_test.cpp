// The held listing: names that differ from an entry only in case are found without a
// directory read of their own while the directory stays as it was, and a change to it is
// seen at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "services/dos/dos_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

class DosListing : public ::testing::Test {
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
  static void SearchWhole(const std::string& pattern) {
    int error = 0;
    for (FindFirst(pattern, 0, error); error == 0;) FindNext(error);
  }

  keldar::testing::TempDir dir_;
};

TEST_F(DosListing, AfterAWholeSearchNoNameCostsARead) {
  SearchWhole(dir_.Dos("*.SC1"));
  const long reads = DirectoryReads();
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(FileExists(dir_.Dos("ALPS.SC1")), -1);
    EXPECT_EQ(FileExists(dir_.Dos("EUROPE.SC1")), -1);
    EXPECT_EQ(FileExists(dir_.Dos("HAWAII.SC1")), -1);
    EXPECT_EQ(FileExists(dir_.Dos("alps.dy1")), 0);
    EXPECT_EQ(FileExists(dir_.Dos("HAWAII.DY1")), 0);
  }
  EXPECT_EQ(DirectoryReads(), reads);
}

TEST_F(DosListing, WithoutASearchTheFirstMissingNameReadsOnce) {
  const long reads = DirectoryReads();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(FileExists(dir_.Dos("ALPS.DY1")), 0);
  EXPECT_EQ(DirectoryReads(), reads + 1);
}

TEST_F(DosListing, ASearchLeftHalfwayHandsNoListingOn) {
  int error = -1;
  FindFirst(dir_.Dos("*.*"), 0, error);
  ASSERT_EQ(error, 0);
  const long reads = DirectoryReads();
  // Whatever entry the search stopped at, the names it never reached are still found.
  EXPECT_EQ(FileExists(dir_.Dos("ALPS.SC1")), -1);
  EXPECT_EQ(FileExists(dir_.Dos("EUROPE.SC1")), -1);
  EXPECT_EQ(DirectoryReads(), reads + 1);
}

TEST_F(DosListing, AChangedDirectoryIsReadAgain) {
  SearchWhole(dir_.Dos("*.*"));
  EXPECT_EQ(FileExists(dir_.Dos("ALPS.DY1")), 0);
  dir_.Write("Alps.Dy1", "new");
  EXPECT_EQ(FileExists(dir_.Dos("ALPS.DY1")), -1);
  std::filesystem::remove(dir_.path() / "Alps.sc1");
  EXPECT_EQ(FileExists(dir_.Dos("ALPS.SC1")), 0);
  // A twin that appears makes the name ambiguous.
  dir_.Write("eUROPE.sC1", "twin");
  EXPECT_EQ(FileExists(dir_.Dos("EUROPE.SC1")), 0);
  std::filesystem::rename(dir_.path() / "eUROPE.sC1", dir_.path() / "Hawaii.Sc1");
  EXPECT_EQ(FileExists(dir_.Dos("EUROPE.SC1")), -1);
  EXPECT_EQ(FileExists(dir_.Dos("HAWAII.SC1")), 0);
}

TEST_F(DosListing, ListingsOfTwoDirectoriesAreNotMixedUp) {
  dir_.MakeDir("sub");
  dir_.Write("sub/Zulu.sc1", "z");
  SearchWhole(dir_.Dos("*.*"));
  EXPECT_EQ(FileExists(dir_.Dos("SUB\\ZULU.SC1")), -1);
  EXPECT_EQ(FileExists(dir_.Dos("ALPS.SC1")), -1);
  EXPECT_EQ(FileExists(dir_.Dos("ZULU.SC1")), 0);
  EXPECT_EQ(FileExists(dir_.Dos("SUB\\ALPS.SC1")), 0);
}

}  // namespace
}  // namespace keldar
