#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "services/dos/dos_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

std::string Found() {
  std::string buffer(12, ' ');
  int length = -1;
  FoundName(buffer, length);
  return buffer.substr(0, static_cast<std::size_t>(length));
}

// Every name a search finds, with its attribute appended after a colon.
std::set<std::string> Search(const std::string& pattern, int attributes, bool with_attr = false) {
  std::set<std::string> names;
  int error = 0;
  for (FindFirst(pattern, attributes, error); error == 0; FindNext(error)) {
    int attr = 0;
    FoundAttr(attr);
    names.insert(with_attr ? Found() + ":" + std::to_string(attr) : Found());
  }
  EXPECT_EQ(error, 18) << pattern;
  return names;
}

using Names = std::set<std::string>;

class DosSearch : public ::testing::Test {
 protected:
  keldar::testing::TempDir dir_;
};

TEST_F(DosSearch, ShowsOnlyEightThreeNamesInUpperCase) {
  for (const char* name :
       {"europe.sc1", "Alps.SC1", "config.ad1", "fs4.exe", "readme", "toolongname.sc1", "a b.sc1",
        "x.sc12", "two.dots.sc1", "caf\xc3\xa9.sc1", "\xe2\x82\xac.sc1", "bad\xff.sc1"}) {
    dir_.Write(name, "x");
  }
  EXPECT_EQ(Search("*.*", 0),
            (Names{"EUROPE.SC1", "ALPS.SC1", "CONFIG.AD1", "FS4.EXE", "README", "CAF\x82.SC1"}));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "europe.sc1"));  // names are not changed
}

TEST_F(DosSearch, ANameThatWouldNameAnotherEntryIsNotShown) {
  dir_.Write("a\xce\xb2.sc1", "beta");   // Greek beta, shown as code page 437's sharp s
  dir_.Write("a\xc3\x9f.sc1", "sharp");  // the sharp s, which that name opens
  EXPECT_EQ(Search("*.SC1", 0), (Names{"A\xE1.SC1"}));
  int handle = -1;
  int error = -1;
  FileOpen("A\xE1.SC1", 0, 0, handle, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(FileSize(handle), 5);
  FileClose(handle);
}

TEST_F(DosSearch, FoundNamesResolveBack) {
  dir_.Write("caf\xc3\xa9.sc1", "12345");
  int error = -1;
  FindFirst("CAF?.SC1", 0, error);
  ASSERT_EQ(error, 0);
  const std::string shown = Found();
  EXPECT_EQ(shown, "CAF\x82.SC1");
  int handle = -1;
  FileOpen(shown, 0, 0, handle, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(FileSize(handle), 5);
  FileClose(handle);
}

TEST_F(DosSearch, WildcardsAsDosHasThem) {
  for (const char* name :
       {"europe.sc1", "a.sc1", "ab.sc1", "abc.sc1", "europe.dy1", "fs4", "b", "ab", "config.ad1"}) {
    dir_.Write(name, "x");
  }
  struct Case {
    const char* pattern;
    Names names;
  };
  const Case cases[] = {
      {"*.SC1", {"EUROPE.SC1", "A.SC1", "AB.SC1", "ABC.SC1"}},
      {"*.sc1", {"EUROPE.SC1", "A.SC1", "AB.SC1", "ABC.SC1"}},
      {"A?.SC1", {"A.SC1", "AB.SC1"}},
      {"?", {"B"}},
      {"??", {"B", "AB"}},
      {"*", {"FS4", "B", "AB"}},
      {"EUROPE.*", {"EUROPE.SC1", "EUROPE.DY1"}},
      {"config.ad1", {"CONFIG.AD1"}},
      {"*.D?1", {"EUROPE.DY1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.pattern, 0), c.names) << c.pattern;
}

TEST_F(DosSearch, PatternDirectories) {
  dir_.MakeDir("Scenery");
  dir_.Write("Scenery/europe.sc1", "x");
  dir_.Write("top.sc1", "x");
  const Names top{"TOP.SC1"};
  const Names below{"EUROPE.SC1"};
  EXPECT_EQ(Search(dir_.Dos("*.SC1"), 0), top);
  EXPECT_EQ(Search("Z:*.SC1", 0), top);
  EXPECT_EQ(Search("SCENERY\\*.SC1", 0), below);
  EXPECT_EQ(Search(dir_.Dos("scenery/*.sc1"), 0), below);
  EXPECT_EQ(Search(std::string("*.SC1\0", 6), 0), top);
}

TEST_F(DosSearch, AttributesDecideWhatIsFound) {
  dir_.Write("plain.sc1", "x");
  dir_.Write("locked.sc1", "x");
  chmod((dir_.path() / "locked.sc1").c_str(), 0444);
  dir_.Write(".sc1", "x");
  dir_.Write(".profile", "x");
  dir_.MakeDir("world.sc1");
  struct Case {
    const char* pattern;
    int mask;
    Names found;
  };
  const Case cases[] = {
      {"*.SC1", 0, {"PLAIN.SC1:32", "LOCKED.SC1:33"}},
      {"*.SC1", 16, {"PLAIN.SC1:32", "LOCKED.SC1:33", "WORLD.SC1:16"}},
      {"*.SC1", 2, {"PLAIN.SC1:32", "LOCKED.SC1:33", ".SC1:34"}},
      {"*.SC1", 18, {"PLAIN.SC1:32", "LOCKED.SC1:33", ".SC1:34", "WORLD.SC1:16"}},
      {"*.*", 16, {".:16", "..:16", "PLAIN.SC1:32", "LOCKED.SC1:33", "WORLD.SC1:16"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.pattern, c.mask, true), c.found) << c.pattern << " mask " << c.mask;
  }
}

// With attribute 0 only regular files are found, with 16 directories too; a symbolic
// link counts as what it points at; pipes, sockets, devices and dangling links never.
TEST_F(DosSearch, OnlyFilesAndDirectoriesAreEntries) {
  dir_.Write("file.sc1", "12345");
  dir_.MakeDir("dir.sc1");
  ASSERT_EQ(mkfifo((dir_.path() / "fifo.sc1").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = (dir_.path() / "sock.sc1").string();
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::filesystem::create_symlink("/dev/null", dir_.path() / "null.sc1");
  std::filesystem::create_symlink("gone.bin", dir_.path() / "dead.sc1");
  std::filesystem::create_symlink("file.sc1", dir_.path() / "tofile.sc1");
  std::filesystem::create_symlink("dir.sc1", dir_.path() / "todir.sc1");
  std::filesystem::create_symlink("fifo.sc1", dir_.path() / "tofifo.sc1");

  EXPECT_EQ(Search("*.SC1", 0, true), (Names{"FILE.SC1:32", "TOFILE.SC1:32"}));
  EXPECT_EQ(Search("*.SC1", 16, true),
            (Names{"FILE.SC1:32", "TOFILE.SC1:32", "DIR.SC1:16", "TODIR.SC1:16"}));
  int error = -1;
  FindFirst("TOFILE.SC1", 0, error);
  ASSERT_EQ(error, 0);
  long size = 0;
  FoundSize(size);
  EXPECT_EQ(size, 5);
  close(sock);
}

TEST_F(DosSearch, TheDirectoryBitAlone) {
  dir_.Write("locked.sc1", "x");
  chmod((dir_.path() / "locked.sc1").c_str(), 0444);
  dir_.MakeDir("world.sc1");
  std::map<std::string, int> bits;
  int error = 0;
  for (FindFirst("*.SC1", 16, error); error == 0; FindNext(error)) {
    int bit = -1;
    FoundDirectoryBit(bit);
    bits[Found()] = bit;
  }
  EXPECT_EQ(bits, (std::map<std::string, int>{{"LOCKED.SC1", 0}, {"WORLD.SC1", 16}}));
}

TEST_F(DosSearch, SizesAndTimes) {
  dir_.Write("big.sc1", std::string(70000, 'x'));
  struct tm when {};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 4;
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  when.tm_isdst = -1;
  const timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "big.sc1", times, 0), 0);
  int error = -1;
  FindFirst("BIG.SC1", 0, error);
  ASSERT_EQ(error, 0);
  long size = 0;
  FoundSize(size);
  EXPECT_EQ(size, 70000);
  int low = 0, high = 0;
  FoundSizeWords(low, high);
  EXPECT_EQ(low, 70000 - 65536);
  EXPECT_EQ(high, 1);
  int hours = 0, minutes = 0, seconds = 0;
  FoundTime(hours, minutes, seconds);
  EXPECT_EQ(hours, 13);
  EXPECT_EQ(minutes, 45);
  EXPECT_EQ(seconds, 30);  // DOS keeps seconds in steps of two
  int month = 0, day = 0, year = 0;
  FoundDate(month, day, year);
  EXPECT_EQ(month, 5);
  EXPECT_EQ(day, 17);
  EXPECT_EQ(year, 2024);
}

TEST_F(DosSearch, HugeSizeIsHeldAtTheLargestLong) {
  for (const long long bytes : {3'000'000'000LL, 5LL << 30}) {
    const int fd = open((dir_.path() / "huge.sc1").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, bytes), 0);  // sparse: takes no disk space
    close(fd);
    int error = -1;
    FindFirst("HUGE.SC1", 0, error);
    ASSERT_EQ(error, 0);
    long size = 0;
    FoundSize(size);
    EXPECT_EQ(size, 2147483647L) << bytes;
    int low = 0, high = 0;
    FoundSizeWords(low, high);
    EXPECT_EQ(low, 0xFFFF) << bytes;
    EXPECT_EQ(high, 0x7FFF) << bytes;
  }
}

TEST_F(DosSearch, ErrorsAndTheLastGoodEntry) {
  dir_.Write("only.sc1", "x");
  int error = 0;
  FindFirst("", 0, error);
  EXPECT_EQ(error, 3);
  FindFirst("NODIR\\*.SC1", 0, error);
  EXPECT_EQ(error, 3);
  FindFirst("Y:*.SC1", 0, error);
  EXPECT_EQ(error, 15);
  FindNext(error);
  EXPECT_EQ(error, 18);  // a failed search has nothing to continue
  FindFirst("*.SC1", 0, error);
  EXPECT_EQ(error, 0);
  FindNext(error);
  EXPECT_EQ(error, 18);
  FindNext(error);
  EXPECT_EQ(error, 18);
  FindFirst("*.DY1", 0, error);
  EXPECT_EQ(error, 18);
  EXPECT_EQ(Found(), "ONLY.SC1");  // the entry of the last search that reported 0
}

TEST_F(DosSearch, FoundNameFillsOnlyItsCharacters) {
  dir_.Write("alps", "x");
  dir_.Write("12345678.123", "x");
  int error = -1;
  FindFirst("ALPS", 0, error);
  ASSERT_EQ(error, 0);
  std::string buffer(12, ' ');
  int length = -1;
  FoundName(buffer, length);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(buffer, "ALPS        ");
  std::string short_buffer(11, '#');
  length = 99;
  FoundName(short_buffer, length);
  EXPECT_EQ(length, 99);
  EXPECT_EQ(short_buffer, std::string(11, '#'));
  FindFirst("12345678.123", 0, error);
  ASSERT_EQ(error, 0);
  std::string wide(14, '-');
  FoundName(wide, length);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(wide, "12345678.123--");
}

}  // namespace
}  // namespace keldar
