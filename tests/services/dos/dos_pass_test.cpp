// A directory longer than one batch of entries, read ahead on a second thread: every DOS
// name comes once, twins on either side of a batch's end are told apart as in a small
// directory, a search given up half-way ends at once, and where no thread can be started
// the caller's thread reads it all with its signal mask as it was.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/dos/dos_files.h"
#include "services/dos/held_directory.h"
#include "support/fault_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

// Enough 12-character names for many batches.
constexpr int kNames = 4000;

std::string Numbered(const char* format, int i) {
  char name[32];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

class DosPass : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every name in upper case; every third one with a lower-case twin, every fifth with a
    // mixed one; and names that come in lower case only, once or twice.
    for (int i = 0; i < kNames; ++i) {
      dir_.Write(Numbered("N%07d.SC1", i), "upper");
      if (i % 3 == 0) dir_.Write(Numbered("n%07d.sc1", i), "lower twin");
      if (i % 5 == 0) dir_.Write(Numbered("N%07d.Sc1", i), "mixed twin");
      if (i % 7 == 0) dir_.Write(Numbered("l%07d.sc1", i), "lower alone");
      if (i % 11 == 0) {
        dir_.Write(Numbered("m%07d.dy1", i), "second");
        dir_.Write(Numbered("M%07d.dy1", i), "first");
      }
    }
  }

  // The DOS names of the fixture and the pattern of the two that finds each.
  static std::map<std::string, int> Expected() {
    std::map<std::string, int> expected;
    for (int i = 0; i < kNames; ++i) {
      expected[Numbered("N%07d.SC1", i)] = 0;
      if (i % 7 == 0) expected[Numbered("L%07d.SC1", i)] = 0;
      if (i % 11 == 0) expected[Numbered("M%07d.DY1", i)] = 1;
    }
    return expected;
  }

  keldar::testing::TempDir dir_;
  FaultFiles files_;
  HeldDirectory directory_{files_, DirectoryOpening::WorkingDirectory()};
  DosFiles dos_{files_, directory_};
};

// New threads asked for a stack larger than any address space, so that none can start,
// for as long as it lives.
class NoNewThreads {
 public:
  NoNewThreads() {
    pthread_getattr_default_np(&before_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 60);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoNewThreads() {
    pthread_setattr_default_np(&before_);
    pthread_attr_destroy(&before_);
  }
  NoNewThreads(const NoNewThreads&) = delete;
  NoNewThreads& operator=(const NoNewThreads&) = delete;

 private:
  pthread_attr_t before_;
};

// The signals this thread blocks, one flag each.
std::string BlockedSignals() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  std::string blocked;
  for (int signal = 1; signal < NSIG; ++signal) blocked += sigismember(&mask, signal) ? '1' : '0';
  return blocked;
}

TEST_F(DosPass, EveryNameOnceAcrossBatches) {
  std::map<std::string, int> found;  // DOS name: the pattern that found it
  const DosResult<dos::ListedNames> listed =
      dos_.SearchPatterns({"*.SC1", "*.DY1"}, 0, true, [&](const FoundFile& f) {
        EXPECT_TRUE(found.emplace(std::string(f.name), f.pattern).second) << f.name;
        return f.pattern == 1;
      });
  ASSERT_TRUE(listed);
  const std::map<std::string, int> expected = Expected();
  EXPECT_EQ(found, expected);
  EXPECT_EQ(files_.DirectoryReads(), 1);
  // What was listed comes back sorted, each name once, whichever side of a batch it was on.
  std::vector<std::string> listed_names;
  for (std::size_t i = 0; i < listed->Count(); ++i) listed_names.emplace_back(listed->Name(i));
  std::vector<std::string> dynamic_names;
  for (const auto& [name, pattern] : expected) {
    if (pattern == 1) dynamic_names.push_back(name);
  }
  EXPECT_EQ(listed_names, dynamic_names);

  // The old search sees the same, and each name reaches the file that was listed.
  std::set<std::string> searched;
  for (int e = dos_.FindFirst("*.*", 0); e == 0; e = dos_.FindNext()) {
    EXPECT_TRUE(searched.insert(dos_.FoundName()).second) << dos_.FoundName();
  }
  EXPECT_EQ(searched.size(), expected.size());
  for (const char* name : {"N0000003.SC1", "N0000005.SC1", "L0000014.SC1", "M0000022.DY1"}) {
    const DosResult<FileHead> head = dos_.ReadFileHead(name, 1, std::string(11, ' '));
    ASSERT_TRUE(head) << name;
    EXPECT_EQ(head->read.buffer, std::string(name).starts_with("N")   ? "upper      "
                                 : std::string(name).starts_with("L") ? "lower alone"
                                                                      : "first      ")
        << name;
  }
}

// Many names in lower case only, held back to the end of the read and taken from their
// store as they go into the tables: each comes once, listed by its DOS name, and reaches
// the file of its own host name; an upper-case twin still wins.
TEST(DosPassLowerCase, ManyNamesInLowerCaseEachComeOnceAndReachTheirFiles) {
  keldar::testing::TempDir dir;
  constexpr int kLowerCase = 20000;
  for (int i = 0; i < kLowerCase; ++i) {
    dir.Write(Numbered("s%07d.sc1", i), "");
    if (i % 1000 == 0) dir.Write(Numbered("S%07d.SC1", i), "upper");
  }
  FaultFiles files;
  HeldDirectory directory(files, DirectoryOpening::WorkingDirectory());
  DosFiles dos(files, directory);
  std::set<std::string> found;
  const DosResult<dos::ListedNames> listed =
      dos.SearchPatterns({"*.SC1"}, 0, false, [&](const FoundFile& f) {
        EXPECT_TRUE(found.insert(std::string(f.name)).second) << f.name;
        return true;
      });
  ASSERT_TRUE(listed);
  EXPECT_EQ(files.DirectoryReads(), 1);
  ASSERT_EQ(listed->Count(), static_cast<std::size_t>(kLowerCase));
  EXPECT_EQ(found.size(), static_cast<std::size_t>(kLowerCase));
  for (int i = 0; i < kLowerCase; ++i) {
    const std::size_t place = static_cast<std::size_t>(i);
    ASSERT_EQ(listed->Name(place), Numbered("S%07d.SC1", i));
    ASSERT_EQ(listed->Row(place), dos::PadName(Numbered("S%07d.SC1", i)));
    ASSERT_EQ(listed->Host(place), Numbered(i % 1000 == 0 ? "S%07d.SC1" : "s%07d.sc1", i));
  }
  const DosResult<FileHead> head = dos.ReadFileHead("S0003000.SC1", 1, std::string(5, ' '));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->read.buffer, "upper");
  EXPECT_TRUE(dos.ReadFileHead("S0003001.SC1", 1, std::string(5, ' ')));
}

TEST_F(DosPass, WithoutASecondThreadTheCallerReadsItAll) {
  // A mask of the caller's own, to be found again as it was.
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &usr1, &before);
  const std::string blocked = BlockedSignals();
  std::map<std::string, int> found;
  std::set<std::string> searched;
  {
    const NoNewThreads no_threads;
    EXPECT_TRUE(dos_.SearchPatterns({"*.SC1", "*.DY1"}, 0, false, [&](const FoundFile& f) {
      found.emplace(std::string(f.name), f.pattern);
      EXPECT_EQ(BlockedSignals(), blocked) << f.name;
      return false;
    }));
    for (int e = dos_.FindFirst("*.*", 0); e == 0; e = dos_.FindNext()) {
      EXPECT_TRUE(searched.insert(dos_.FoundName()).second) << dos_.FoundName();
    }
  }
  EXPECT_EQ(BlockedSignals(), blocked);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(found, Expected());
  EXPECT_EQ(searched.size(), Expected().size());
}

TEST_F(DosPass, ASearchGivenUpEndsAtOnce) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(dos_.FindFirst("*.SC1", 0), 0);
    ASSERT_EQ(dos_.FindNext(), 0);
  }
  // A new search ends the one before, reading ahead or not.
  const auto began = std::chrono::steady_clock::now();
  int count = 0;
  for (int e = dos_.FindFirst("N000000?.SC1", 0); e == 0; e = dos_.FindNext()) ++count;
  EXPECT_EQ(count, 10);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

}  // namespace
}  // namespace keldar
