/*
 * Checks how DosFiles lists a directory in the DOS manner: which host entries a pattern and an
 * attribute mask bring up, under what name, and with what attribute, size and time. A test fills a
 * temporary directory that is also the working directory, starts with FindFirst, reads the entry
 * through the Found calls and steps with FindNext until it reports 18, no more files. The found
 * entry is state inside DosFiles, so it has to be read before the next step replaces it.
 * SearchPatterns takes several patterns in one call and hands each entry to a callback, and its
 * results are held against that loop.
 */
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
#include <vector>

#include "services/dos/dos_files.h"
#include "services/dos/held_directory.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

using Names = std::set<std::string>;

// Each test gets a new fixture, so no found entry or running search carries over from one test to
// the next.
class DosSearch : public ::testing::Test {
 protected:
  // Every name a search finds, with its attribute appended after a colon.
  Names Search(const std::string& pattern, int attributes, bool with_attr = false) {
    // A set drops the order of the search, which the tests do not rely on, but it would also hide
    // a name listed twice; EachDosNameOnceAsTheEntryItReaches checks for that itself.
    Names names;
    int error = dos_.FindFirst(pattern, attributes);
    for (; error == 0; error = dos_.FindNext()) {
      const int attr = dos_.FoundAttr();
      const std::string name = dos_.FoundName();
      names.insert(with_attr ? name + ":" + std::to_string(attr) : name);
    }
    // Both an exhausted search and one that matched nothing end in 18. Another code, such as 3 for
    // a bad path, fails here instead of passing as an empty result.
    EXPECT_EQ(error, 18) << pattern;
    return names;
  }

  // The order of these members matters: dir_ comes first so that WorkingDirectory() opens the
  // temporary directory, and host_ and directory_ must exist before the objects built over them.
  keldar::testing::TempDir dir_;
  HostFiles host_;
  HeldDirectory directory_{host_, DirectoryOpening::WorkingDirectory()};
  DosFiles dos_{host_, directory_};
};

// Left out are a base name over eight characters, a name with a space, a four-letter extension, a
// second dot, a character with no code page 437 form and a name that is not UTF-8. The é stays, as
// the single byte 82h.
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

// Both files render as A, E1h, .SC1, but opening that name reaches the sharp s. Listing the beta
// file would give the program a name that opens something else.
TEST_F(DosSearch, ANameThatWouldNameAnotherEntryIsNotShown) {
  dir_.Write("a\xce\xb2.sc1", "beta");   // Greek beta, shown as code page 437's sharp s
  dir_.Write("a\xc3\x9f.sc1", "sharp");  // the sharp s, which that name opens
  EXPECT_EQ(Search("*.SC1", 0), (Names{"A\xE1.SC1"}));
  const DosResult<int> opened = dos_.FileOpen("A\xE1.SC1", 0, 0);
  ASSERT_EQ(opened.error(), 0);
  // The size tells the two files apart: "sharp" has 5 bytes, "beta" has 4.
  EXPECT_EQ(*dos_.FileSize(*opened), 5);
  dos_.FileClose(*opened);
}

// The "?" must match the é as one character, though it takes two bytes in the host name. The name
// shown is then passed to FileOpen unchanged, as a program would do it.
TEST_F(DosSearch, FoundNamesResolveBack) {
  dir_.Write("caf\xc3\xa9.sc1", "12345");
  ASSERT_EQ(dos_.FindFirst("CAF?.SC1", 0), 0);
  const std::string shown = dos_.FoundName();
  EXPECT_EQ(shown, "CAF\x82.SC1");
  const DosResult<int> opened = dos_.FileOpen(shown, 0, 0);
  ASSERT_EQ(opened.error(), 0);
  EXPECT_EQ(*dos_.FileSize(*opened), 5);
  dos_.FileClose(*opened);
}

// Host names that differ only in case share one DOS name, which the search lists once: as the
// entry that name reaches, the upper-case one if it is there, else the first in byte order;
// the others are not seen. What it reaches decides what is listed, even where that is no
// file.
TEST_F(DosSearch, EachDosNameOnceAsTheEntryItReaches) {
  enum class Kind { File, Directory, DanglingLink };
  struct Entry {
    std::string name;
    Kind kind = Kind::File;
  };
  struct Case {
    const char* label;
    std::vector<Entry> entries;
    int mask;
    std::map<std::string, std::string> found;  // DOS name: what it reaches (the file's bytes)
  };
  // Byte order puts capitals before small letters: "PaRiS.Sc1" starts with 50h and "pARIS.sc1"
  // with 70h, so the first wins. Where the winner is a directory and the mask is 0, the result is
  // empty: the file alps.sc1 must not step in, because opening ALPS.SC1 would not reach it.
  const Case cases[] = {
      {"upper and lower", {{"ALPS.SC1"}, {"alps.sc1"}}, 0, {{"ALPS.SC1", "ALPS.SC1"}}},
      {"lower first", {{"alps.sc1"}, {"ALPS.SC1"}}, 0, {{"ALPS.SC1", "ALPS.SC1"}}},
      {"no upper", {{"paris.SC1"}, {"Paris.sc1"}}, 0, {{"PARIS.SC1", "Paris.sc1"}}},
      {"three mixed",
       {{"pARIS.sc1"}, {"paris.sc1"}, {"PaRiS.Sc1"}},
       0,
       {{"PARIS.SC1", "PaRiS.Sc1"}}},
      {"lower alone", {{"rome.sc1"}}, 0, {{"ROME.SC1", "rome.sc1"}}},
      {"beside other names",
       {{"ALPS.SC1"}, {"alps.sc1"}, {"rome.sc1"}, {"Rome.DY1"}, {"ROME.dy1"}},
       0,
       {{"ALPS.SC1", "ALPS.SC1"}, {"ROME.SC1", "rome.sc1"}, {"ROME.DY1", "ROME.dy1"}}},
      {"upper is a directory", {{"ALPS.SC1", Kind::Directory}, {"alps.sc1"}}, 0, {}},
      {"upper is a directory, searched for",
       {{"ALPS.SC1", Kind::Directory}, {"alps.sc1"}},
       16,
       {{"ALPS.SC1", "<dir>"}}},
      {"first is a directory", {{"alps.sc1"}, {"Alps.sc1", Kind::Directory}}, 0, {}},
      {"upper is a dangling link", {{"ALPS.SC1", Kind::DanglingLink}, {"alps.sc1"}}, 0, {}},
      {"hidden twins", {{".sc1"}, {".SC1"}}, 2, {{".SC1", ".SC1"}}},
      {"code page 437 letters",
       {{"Caf\xc3\xa9.sc1"}, {"caf\xc3\xa9.SC1"}},
       0,
       {{"CAF\x82.SC1", "Caf\xc3\xa9.sc1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    keldar::testing::TempDir dir;
    // The fixture's directory_ holds dir_, so each case opens its own HeldDirectory, and only
    // after its TempDir has become the working directory.
    HeldDirectory directory(host_, DirectoryOpening::WorkingDirectory());
    DosFiles dos(host_, directory);
    for (const Entry& e : c.entries) {
      switch (e.kind) {
        // Each file contains its own host name, so reading it back later shows which of the twins
        // was opened.
        case Kind::File: dir.Write(e.name, e.name); break;
        case Kind::Directory: dir.MakeDir(e.name); break;
        case Kind::DanglingLink:
          std::filesystem::create_symlink("gone", dir.path() / e.name);
          break;
      }
    }
    std::map<std::string, std::string> found;
    int error = dos.FindFirst("*.*", c.mask);
    for (; error == 0; error = dos.FindNext()) {
      const std::string name = dos.FoundName();
      // Mask 16 also brings up the directory's own two dot entries, which the expected maps leave
      // out.
      if (name == "." || name == "..") continue;
      EXPECT_EQ(found.count(name), 0u) << name << " found twice";
      const DosResult<int> opened = dos.FileOpen(name, kAccessRead, kShareCompatibility);
      // This stands for an entry that does not open as a file, as with the directory found under
      // mask 16.
      std::string reached = "<dir>";
      if (opened) {
        // The read fills the front of a buffer of 20 spaces, and the spaces left over are cut off.
        // "ALPS.SC1" leaves 12 of them; the names used here are shorter than 20 bytes and do not
        // end in a space.
        reached = dos.FileRead(*opened, std::string(20, ' '))->buffer;
        reached.erase(reached.find_last_not_of(' ') + 1);
        dos.FileClose(*opened);
      }
      found[name] = reached;
    }
    EXPECT_EQ(error, 18);
    EXPECT_EQ(found, c.found);
  }
}

// The search over several patterns finds, for each pattern, what FindFirst and FindNext find
// for it alone, with the same attributes and sizes, once each.
TEST_F(DosSearch, SeveralPatternsFindWhatEachFindsAlone) {
  for (const char* name :
       {"europe.sc1", "ALPS.SC1", "alps.sc1", "Rome.sc1", "rome.SC1", "ALPS.DY1", "caf\xc3\xa9.dy1",
        "toolongname.sc1", "a b.sc1", ".sc1", "config.ad1", "fs4.exe", "x.sc12"}) {
    dir_.Write(name, name);
  }
  // A size above 65535 shows that SearchPatterns passes on more than 16 bits of it.
  dir_.Write("big.dy1", std::string(70000, 'x'));
  // A read-only file makes the two modes differ: its attribute is 33 when sizes are asked for and
  // 32 when they are not.
  chmod((dir_.path() / "ALPS.SC1").c_str(), 0444);
  dir_.MakeDir("world.sc1");
  std::filesystem::create_symlink("big.dy1", dir_.path() / "link.sc1");
  std::filesystem::create_symlink("gone", dir_.path() / "dead.dy1");
  ASSERT_EQ(mkfifo((dir_.path() / "pipe.dy1").c_str(), 0644), 0);

  // The patterns overlap on purpose. ALPS.SC1 and ALPS.DY1 also match "A*.*", but the first two
  // patterns have already taken them, so the third is expected to find nothing.
  const std::vector<std::string> patterns{"*.SC1", "*.DY1", "A*.*"};
  // The masks are files alone, hidden entries added (2), directories added (16), and both (18).
  for (const int mask : {0, 2, 16, 18}) {
    for (const bool sizes : {false, true}) {
      SCOPED_TRACE("mask " + std::to_string(mask) + (sizes ? " with sizes" : ""));
      std::vector<std::set<std::string>> found(patterns.size());
      std::set<std::string> kept;  // the names of the second pattern, which the search lists
      const DosResult<dos::ListedNames> listed =
          dos_.SearchPatterns(patterns, mask, sizes, [&](const FoundFile& file) {
            const std::string entry = std::string(file.name) + ":" +
                                      std::to_string(file.attribute) + ":" +
                                      std::to_string(file.size);
            // insert reports false when the same pattern delivers the same name, attribute and
            // size a second time.
            EXPECT_TRUE(found[static_cast<std::size_t>(file.pattern)].insert(entry).second)
                << entry;
            // The callback's return value decides whether a name goes into the returned list. Only
            // names of "*.DY1" are accepted, so the list must equal kept and not everything that
            // was found.
            if (file.pattern == 1) kept.insert(std::string(file.name));
            return file.pattern == 1;
          });
      ASSERT_TRUE(listed);
      std::set<std::string> listed_names;
      for (std::size_t i = 0; i < listed->Count(); ++i) listed_names.emplace(listed->Name(i));
      EXPECT_EQ(listed_names, kept);
      for (std::size_t p = 0; p < patterns.size(); ++p) {
        std::set<std::string> alone;
        for (int e = dos_.FindFirst(patterns[p], mask); e == 0; e = dos_.FindNext()) {
          // A name goes to the first pattern it matches.
          bool earlier = false;
          for (std::size_t q = 0; q < p; ++q) {
            // The colon ends the name, so that a name is not taken for a longer one that begins
            // with it.
            for (const std::string& f : found[q]) earlier |= f.starts_with(dos_.FoundName() + ":");
          }
          if (earlier) continue;
          // Without sizes only the attribute bits the read gives are known.
          const int attribute = sizes ? dos_.FoundAttr() : dos_.FoundAttr() & ~1;
          alone.insert(dos_.FoundName() + ":" + std::to_string(attribute) + ":" +
                       std::to_string(sizes ? dos_.FoundSize() : 0));
        }
        EXPECT_EQ(found[p], alone) << patterns[p];
      }
    }
  }
}

// The digit before each collected name is the index of the pattern that found it. An "1INNER.SC1"
// would mean that the search had gone down into sub.
TEST_F(DosSearch, SeveralPatternsInOneDirectoryOnly) {
  dir_.MakeDir("sub");
  dir_.Write("sub/inner.sc1", "x");
  dir_.Write("top.sc1", "x");
  dir_.Write("top.dy1", "x");
  Names names;
  const auto collect = [&](const FoundFile& file) {
    names.insert(std::to_string(file.pattern) + std::string(file.name));
    // Returning false keeps no name in the list, yet the search below still reports 0: success
    // depends on what was found, not on what was kept.
    return false;
  };
  const auto error = [&](const std::vector<std::string>& patterns) {
    return dos_.SearchPatterns(patterns, 0, false, collect).error();
  };
  // A pattern that names another directory, even the same one by its path, finds nothing.
  EXPECT_EQ(error({"*.SC1", "SUB\\*.SC1", "Z:*.DY1", dir_.Dos("*.DY1")}), 0);
  EXPECT_EQ(names, (Names{"0TOP.SC1", "2TOP.DY1"}));
  names.clear();
  EXPECT_EQ(error({"*.EXE"}), 18);
  // A pattern for another directory is passed over beside a usable one, as above, but on its own
  // it is an error: 3 for the path, 15 for the drive. No pattern at all is also 3.
  EXPECT_EQ(error({"NODIR\\*.SC1"}), 3);
  EXPECT_EQ(error({"Y:*.SC1"}), 15);
  EXPECT_EQ(error({dir_.Dos()}), 3);
  EXPECT_EQ(error({""}), 3);
  EXPECT_EQ(error({}), 3);
  EXPECT_TRUE(names.empty());
  // The search of FindFirst goes on undisturbed.
  ASSERT_EQ(dos_.FindFirst("*.SC1", 0), 0);
  // This finds TOP.DY1, but the found entry and the position of the FindFirst search must stay as
  // they were.
  EXPECT_EQ(error({"*.DY1"}), 0);
  EXPECT_EQ(dos_.FoundName(), "TOP.SC1");
  EXPECT_EQ(dos_.FindNext(), 18);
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

// A search is of the held directory: its drive may be named, its path and its
// directories' never.
TEST_F(DosSearch, PatternsOfTheDirectoryOnly) {
  dir_.MakeDir("Scenery");
  dir_.Write("Scenery/europe.sc1", "x");
  dir_.Write("top.sc1", "x");
  const Names top{"TOP.SC1"};
  EXPECT_EQ(Search("*.SC1", 0), top);
  EXPECT_EQ(Search("Z:*.SC1", 0), top);
  EXPECT_EQ(Search("z:*.sc1", 0), top);
  // The pattern ends at its zero byte, as a string passed by a DOS program does; the length 6
  // keeps that byte in the std::string.
  EXPECT_EQ(Search(std::string("*.SC1\0", 6), 0), top);
  // Even the full path of the held directory itself is refused with 3, and so is the root of its
  // drive.
  for (const std::string& elsewhere : {std::string("SCENERY\\*.SC1"), dir_.Dos("*.SC1"),
                                       dir_.Dos("scenery/*.sc1"), std::string("Z:\\*.SC1")}) {
    EXPECT_EQ(dos_.FindFirst(elsewhere, 0), 3) << elsewhere;
  }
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
  // The attributes are sums of bits: 32 for a file, 1 for read-only, 2 for hidden, 16 for a
  // directory. A read-only file is found without being asked for, while a hidden file or a
  // directory needs its bit in the mask. The name .profile does not appear because its extension
  // is too long.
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
  // The path must be shorter than the array, because the copy below takes its closing zero byte
  // too.
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size() + 1);
  // Binding is what creates the socket's entry in the directory.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::filesystem::create_symlink("/dev/null", dir_.path() / "null.sc1");
  std::filesystem::create_symlink("gone.bin", dir_.path() / "dead.sc1");
  std::filesystem::create_symlink("file.sc1", dir_.path() / "tofile.sc1");
  std::filesystem::create_symlink("dir.sc1", dir_.path() / "todir.sc1");
  std::filesystem::create_symlink("fifo.sc1", dir_.path() / "tofifo.sc1");

  EXPECT_EQ(Search("*.SC1", 0, true), (Names{"FILE.SC1:32", "TOFILE.SC1:32"}));
  EXPECT_EQ(Search("*.SC1", 16, true),
            (Names{"FILE.SC1:32", "TOFILE.SC1:32", "DIR.SC1:16", "TODIR.SC1:16"}));
  ASSERT_EQ(dos_.FindFirst("TOFILE.SC1", 0), 0);
  // This is the size of the file linked to; the link's own size would be 8, the length of
  // "file.sc1".
  EXPECT_EQ(dos_.FoundSize(), 5);
  close(sock);
}

TEST_F(DosSearch, TheDirectoryBitAlone) {
  dir_.Write("locked.sc1", "x");
  chmod((dir_.path() / "locked.sc1").c_str(), 0444);
  dir_.MakeDir("world.sc1");
  std::map<std::string, int> bits;
  int error = dos_.FindFirst("*.SC1", 16);
  // The bit is 16 or 0 and nothing else: the read-only file, whose whole attribute is 33, gives 0
  // here.
  for (; error == 0; error = dos_.FindNext()) bits[dos_.FoundName()] = dos_.FoundDirectoryBit();
  EXPECT_EQ(error, 18);
  EXPECT_EQ(bits, (std::map<std::string, int>{{"LOCKED.SC1", 0}, {"WORLD.SC1", 16}}));
}

TEST_F(DosSearch, SizesAndTimes) {
  dir_.Write("big.sc1", std::string(70000, 'x'));
  struct tm when {};
  // tm_year counts from 1900 and tm_mon from 0, so 4 is May, which FoundDate reports as month 5.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 4;
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // A negative value lets mktime work out whether daylight saving applies, so the hour stays 13 in
  // any time zone.
  when.tm_isdst = -1;
  const timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "big.sc1", times, 0), 0);
  ASSERT_EQ(dos_.FindFirst("BIG.SC1", 0), 0);
  EXPECT_EQ(dos_.FoundSize(), 70000);
  // 70000 is 1 * 65536 + 4464, so the high word is 1 and the low word 4464.
  EXPECT_EQ(dos_.FoundSizeWords(), (SizeWords{70000 - 65536, 1}));
  const FoundClock clock = dos_.FoundTime();
  EXPECT_EQ(clock.hours, 13);
  EXPECT_EQ(clock.minutes, 45);
  EXPECT_EQ(clock.seconds, 30);  // DOS keeps seconds in steps of two
  EXPECT_EQ(dos_.FoundDate(), (FoundCalendar{5, 17, 2024}));
}

TEST_F(DosSearch, HugeSizeIsHeldAtTheLargestLong) {
  // The first size still fits in 32 unsigned bits but not in a signed long of that width. The
  // second is past 32 bits, and its low 32 bits alone would read as 1073741824, a believable but
  // wrong size.
  for (const long long bytes : {3'000'000'000LL, 5LL << 30}) {
    const int fd = open((dir_.path() / "huge.sc1").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, bytes), 0);  // sparse: takes no disk space
    close(fd);
    ASSERT_EQ(dos_.FindFirst("HUGE.SC1", 0), 0);
    EXPECT_EQ(dos_.FoundSize(), 2147483647L) << bytes;
    const SizeWords words = dos_.FoundSizeWords();
    // The largest value, 2147483647, is 7FFFFFFFh, which splits into these two words.
    EXPECT_EQ(words.low, 0xFFFF) << bytes;
    EXPECT_EQ(words.high, 0x7FFF) << bytes;
  }
}

TEST_F(DosSearch, ErrorsAndTheLastGoodEntry) {
  dir_.Write("only.sc1", "x");
  EXPECT_EQ(dos_.FindFirst("", 0), 3);
  EXPECT_EQ(dos_.FindFirst("NODIR\\*.SC1", 0), 3);
  EXPECT_EQ(dos_.FindFirst("Y:*.SC1", 0), 15);
  EXPECT_EQ(dos_.FindNext(), 18);  // a failed search has nothing to continue
  EXPECT_EQ(dos_.FindFirst("*.SC1", 0), 0);
  EXPECT_EQ(dos_.FindNext(), 18);
  // Asking again after the end gives 18 once more; the search does not start over.
  EXPECT_EQ(dos_.FindNext(), 18);
  EXPECT_EQ(dos_.FindFirst("*.DY1", 0), 18);
  EXPECT_EQ(dos_.FoundName(), "ONLY.SC1");  // the entry of the last search that reported 0
}

TEST_F(DosSearch, FoundNameIsOnlyItsCharacters) {
  dir_.Write("alps", "x");
  // Eight characters, a dot and three more make the longest name that can be shown, 12 in all.
  dir_.Write("12345678.123", "x");
  EXPECT_EQ(dos_.FoundName(), "");  // nothing found yet
  ASSERT_EQ(dos_.FindFirst("ALPS", 0), 0);
  EXPECT_EQ(dos_.FoundName(), "ALPS");
  ASSERT_EQ(dos_.FindFirst("12345678.123", 0), 0);
  EXPECT_EQ(dos_.FoundName(), "12345678.123");
}

// Before anything is found, the found entry reads as empty, dated on DOS's first day.
TEST_F(DosSearch, NothingFoundYet) {
  EXPECT_EQ(dos_.FoundAttr(), 0);
  EXPECT_EQ(dos_.FoundDirectoryBit(), 0);
  EXPECT_EQ(dos_.FoundSize(), 0);
  EXPECT_EQ(dos_.FoundSizeWords(), (SizeWords{0, 0}));
  EXPECT_EQ(dos_.FoundDate(), (FoundCalendar{1, 1, 1980}));
  EXPECT_EQ(dos_.FoundTime(), (FoundClock{0, 0, 0}));
}

}  // namespace
}  // namespace keldar
