// The held listing: names that differ from an entry only in case are found without a
// directory read of their own while the directory stays as it was, and a change to it is
// seen at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "services/dos/dos_files.h"
#include "support/fault_files.h"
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
  void SearchWhole(const std::string& pattern) {
    for (int error = dos_.FindFirst(pattern, 0); error == 0;) error = dos_.FindNext();
  }
  int Exists(const std::string& relative) { return dos_.FileExists(dir_.Dos(relative)); }
  long Reads() const { return files_.DirectoryReads(); }

  keldar::testing::TempDir dir_;
  FaultFiles files_;
  DosFiles dos_{files_};
};

TEST_F(DosListing, AfterAWholeSearchNoNameCostsARead) {
  SearchWhole(dir_.Dos("*.SC1"));
  EXPECT_EQ(Reads(), 1);  // the search's own
  const long reads = Reads();
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(Exists("ALPS.SC1"), -1);
    EXPECT_EQ(Exists("EUROPE.SC1"), -1);
    EXPECT_EQ(Exists("HAWAII.SC1"), -1);
    EXPECT_EQ(Exists("alps.dy1"), 0);
    EXPECT_EQ(Exists("HAWAII.DY1"), 0);
  }
  EXPECT_EQ(Reads(), reads);
}

TEST_F(DosListing, WithoutASearchTheFirstMissingNameReadsOnce) {
  const long reads = Reads();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Exists("ALPS.DY1"), 0);
  EXPECT_EQ(Reads(), reads + 1);
}

TEST_F(DosListing, ASearchLeftHalfwayHandsNoListingOn) {
  ASSERT_EQ(dos_.FindFirst(dir_.Dos("*.*"), 0), 0);
  const long reads = Reads();
  // Whatever entry the search stopped at, the names it never reached are still found.
  EXPECT_EQ(Exists("ALPS.SC1"), -1);
  EXPECT_EQ(Exists("EUROPE.SC1"), -1);
  EXPECT_EQ(Reads(), reads + 1);
}

TEST_F(DosListing, AChangedDirectoryIsReadAgain) {
  SearchWhole(dir_.Dos("*.*"));
  EXPECT_EQ(Exists("ALPS.DY1"), 0);
  dir_.Write("Alps.Dy1", "new");
  EXPECT_EQ(Exists("ALPS.DY1"), -1);
  std::filesystem::remove(dir_.path() / "Alps.sc1");
  EXPECT_EQ(Exists("ALPS.SC1"), 0);
  // A twin that appears makes the name ambiguous.
  dir_.Write("eUROPE.sC1", "twin");
  EXPECT_EQ(Exists("EUROPE.SC1"), 0);
  std::filesystem::rename(dir_.path() / "eUROPE.sC1", dir_.path() / "Hawaii.Sc1");
  EXPECT_EQ(Exists("EUROPE.SC1"), -1);
  EXPECT_EQ(Exists("HAWAII.SC1"), 0);
}

TEST_F(DosListing, ListingsOfTwoDirectoriesAreNotMixedUp) {
  dir_.MakeDir("sub");
  dir_.Write("sub/Zulu.sc1", "z");
  SearchWhole(dir_.Dos("*.*"));
  EXPECT_EQ(Exists("SUB\\ZULU.SC1"), -1);
  EXPECT_EQ(Exists("ALPS.SC1"), -1);
  EXPECT_EQ(Exists("ZULU.SC1"), 0);
  EXPECT_EQ(Exists("SUB\\ALPS.SC1"), 0);
}

}  // namespace
}  // namespace keldar
