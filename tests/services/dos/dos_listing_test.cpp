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
  // The host name (in the directory) a DOS name reaches; "" for none.
  std::string Reached(const std::string& relative) {
    const DosResult<std::string> host = dos_.ResolveDosName(dir_.Dos(relative));
    return host ? std::filesystem::path(*host).filename().string() : "";
  }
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
TEST_F(DosListing, NamesASearchCoveredReachWhatTheyReach) {
  for (const char* name : {"ALPS.DY1", "hawaii.dy1", "Rome.Dy1", "rome.DY1", "Paris.sc1"}) {
    dir_.Write(name, name);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  ASSERT_EQ(dos_.SearchPatterns({dir_.Dos("*.SC1"), dir_.Dos("*.DY1")}, 0, false,
                                [](const FoundFile&) {}),
            0);
  const long reads = Reads();
  const auto same_as_fresh = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const char* name : {"ALPS.DY1", "GENEVA.DY1", "HAWAII.DY1", "ROME.DY1", "PARIS.DY1",
                             "PARIS.SC1", "ALPS.SC1", "CONFIG.AD1", "alps.dy1", "rome.dy1"}) {
      HostFiles host;
      DosFiles fresh(host);
      EXPECT_EQ(Reached(name), [&] {
        const DosResult<std::string> h = fresh.ResolveDosName(dir_.Dos(name));
        return h ? std::filesystem::path(*h).filename().string() : std::string();
      }()) << name;
      const DosResult<long> size = dos_.ReadableFileSize(dir_.Dos(name));
      const DosResult<long> fresh_size = fresh.ReadableFileSize(dir_.Dos(name));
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
