// The directory worked on: opened once and entered, it reaches its own files by their DOS
// names (the exact host name first, else the upper-case twin, else the first in byte order
// of the names that differ only in case), shows its DOS path as it was at the opening, and
// names its files for messages as the user named it. A sibling whose DOS rendering is the
// same is never reached.
#include "services/dos/held_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/dos/dos_files.h"
#include "support/look_alike_dirs.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

namespace fs = std::filesystem;

// The directory named by path, held over host.
std::optional<HeldDirectory> Hold(HostFiles& host, const std::string& path) {
  DosResult<DirectoryOpening> opening = DirectoryOpening::Named(path);
  if (!opening) return std::nullopt;
  return std::optional<HeldDirectory>(std::in_place, host, std::move(*opening));
}

TEST(DirectoryOpening, EntersADirectoryAndRefusesWhatIsNone) {
  testing::TempDir dir;
  dir.MakeDir("fs4");
  dir.Write("FS4.EXE", "MZ");
  struct Case {
    const char* label;
    std::string path;
    std::string error;  // empty: entered
  };
  const Case cases[] = {
      {"a directory by its whole path", (dir.path() / "fs4").string(), ""},
      {"a directory by a relative path", "..", ""},
      {"a missing directory", "no-such-dir", "No such file or directory"},
      {"a missing parent", "no/such/dir", "No such file or directory"},
      {"a file", (dir.path() / "FS4.EXE").string(), "Not a directory"},
      {"an empty name", "", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::current_path(dir.path());
    const DosResult<DirectoryOpening> opening = DirectoryOpening::Named(c.path);
    EXPECT_EQ(opening.ok(), c.error.empty());
    EXPECT_EQ(opening ? "" : std::string(std::strerror(opening.cause())), c.error);
    const fs::path expected = c.error.empty() ? fs::canonical(dir.path() / c.path) : dir.path();
    EXPECT_EQ(fs::current_path(), expected);
  }
}

TEST(HeldDirectory, NamesItsFilesAsTheUserNamedIt) {
  testing::TempDir dir;
  dir.MakeDir("fs4/sub");
  struct Case {
    std::optional<std::string> given;  // none: no directory named
    std::string from;                  // where it is named from, below the directory
    std::string file;
    std::string itself;
  };
  const std::string whole = (dir.path() / "fs4").string();
  const Case cases[] = {
      {std::nullopt, "fs4", "CONFIG.AD1", "."},
      {"fs4", "", "fs4/CONFIG.AD1", "fs4"},
      {"fs4/", "", "fs4/CONFIG.AD1", "fs4/"},
      {"/", "", "/CONFIG.AD1", "/"},
      {whole, "", whole + "/CONFIG.AD1", whole},
      {".", "fs4", "./CONFIG.AD1", "."},
      {"../../fs4//", "fs4/sub", "../../fs4//CONFIG.AD1", "../../fs4//"},
  };
  HostFiles host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.value_or("(none)"));
    fs::current_path(dir.path() / c.from);
    DosResult<DirectoryOpening> opening =
        c.given ? DirectoryOpening::Named(*c.given)
                : DosResult<DirectoryOpening>(DirectoryOpening::WorkingDirectory());
    ASSERT_TRUE(opening);
    HeldDirectory held(host, std::move(*opening));
    EXPECT_EQ(held.UserFile("CONFIG.AD1"), c.file);
    EXPECT_EQ(held.UserName(), c.itself);
    // A name that reaches nothing is named as it was asked for.
    EXPECT_EQ(held.UserPath("CONFIG.AD1"), c.file);
  }
}

// The DOS path is made once, from the directory the opening entered, and the directory's
// whole host path is what a program started in keldar's place is given.
TEST(HeldDirectory, ItsPathsAreThoseOfItsOpening) {
  testing::TempDir dir;
  dir.MakeDir("caf\xc3\xa9/fs4");
  dir.Write("caf\xc3\xa9/fs4/fs4.exe", "MZ");
  HostFiles host;
  std::optional<HeldDirectory> held = Hold(host, "caf\xc3\xa9/fs4");
  ASSERT_TRUE(held);
  const std::string shown = dir.Dos() + "caf\x82\\fs4\\";
  EXPECT_EQ(held->DosPath(), shown);
  fs::current_path("/");
  EXPECT_EQ(held->DosPath(), shown);
  const DosResult<ReachedEntry> exe = held->Reach("FS4.EXE");
  ASSERT_TRUE(exe);
  EXPECT_EQ(held->HostPath(exe->host), (dir.path() / "caf\xc3\xa9/fs4/fs4.exe").string());
  EXPECT_EQ(held->UserPath("FS4.EXE"), "caf\xc3\xa9/fs4/fs4.exe");
}

class HeldDirectoryReach : public ::testing::Test {
 protected:
  // The host name a name reaches, or "" and the error.
  struct Reached {
    int error = -99;
    std::string host;
  };
  Reached Reach(const std::string& name) { return ReachIn(directory_, name); }
  static Reached ReachIn(HeldDirectory& directory, const std::string& name) {
    const DosResult<ReachedEntry> reached = directory.Reach(name);
    if (!reached) return {reached.error(), ""};
    return {0, reached->host};
  }

  testing::TempDir dir_;
  HostFiles host_;
  HeldDirectory directory_{host_, DirectoryOpening::WorkingDirectory()};
};

TEST_F(HeldDirectoryReach, ExactMatchWinsElseTheFirstInByteOrder) {
  dir_.Write("config.ad1", "b");
  dir_.Write("Config.ad1", "a");
  struct Case {
    std::string name;
    std::string host;
  };
  const Case cases[] = {{"config.ad1", "config.ad1"},
                        {"Config.ad1", "Config.ad1"},
                        {"CONFIG.AD1", "Config.ad1"},
                        {"cONFIG.AD1", "Config.ad1"},
                        {std::string("CONFIG.AD1\0", 11), "Config.ad1"},
                        {"Z:CONFIG.AD1", "Config.ad1"},
                        {"z:config.ad1", "config.ad1"}};
  for (const Case& c : cases) {
    const Reached r = Reach(c.name);
    EXPECT_EQ(r.error, 0) << c.name;
    EXPECT_EQ(r.host, c.host) << c.name;
  }
}

// Names that differ only in case: the exact one first, else the upper-case one, else the
// first in byte order of the entries that match without regard to case, else none.
TEST_F(HeldDirectoryReach, CaseTwinsInEveryMixture) {
  struct Case {
    std::vector<std::string> entries;
    std::string name;
    std::string host;  // "" for file not found
  };
  const Case cases[] = {
      {{"europe.sc1"}, "EUROPE.SC1", "europe.sc1"},
      {{"EUROPE.SC1"}, "europe.sc1", "EUROPE.SC1"},
      {{"Europe.Sc1"}, "EUROPE.SC1", "Europe.Sc1"},
      {{"Europe.Sc1"}, "europe.sc1", "Europe.Sc1"},
      {{"Europe.Sc1", "europe.sc1"}, "EUROPE.SC1", "Europe.Sc1"},
      {{"Europe.Sc1", "EUROPE.SC1"}, "europe.sc1", "EUROPE.SC1"},
      {{"Europe.Sc1", "eUROPE.sC1"}, "EUROPE.SC1", "Europe.Sc1"},
      {{"eUROPE.sC1", "Europe.Sc1"}, "EUROPE.SC1", "Europe.Sc1"},
      {{"europe.sc1", "EUROPE.SC1"}, "Europe.sc1", "EUROPE.SC1"},
      {{"paris.SC1", "pARIS.sc1", "Paris.sc1"}, "PARIS.SC1", "Paris.sc1"},
      {{"paris.sc1", "pARIS.SC1"}, "PARIS.SC1", "pARIS.SC1"},
      {{"paris.sc1", "pARIS.SC1"}, "Paris.sc1", "pARIS.SC1"},
      {{"Europe.Sc1", "europe.sc1", "EUROPE.SC1"}, "europe.sc1", "europe.sc1"},
      {{"Europe.Sc1", "europe.sc1"}, "Europe.Sc1", "Europe.Sc1"},
      {{"Europe.Sc1", "Alps.Sc1"}, "ALPS.SC1", "Alps.Sc1"},
      {{"Europe.Sc1"}, "EUROPE.DY1", ""},
      {{"2024.SC1"}, "2024.sc1", "2024.SC1"},
      {{"Caf\xc3\xa9.sc1"}, "CAF\x82.SC1", "Caf\xc3\xa9.sc1"},
      {{"readme.longer"}, "README.LONGER", ""},
      {{"readme.longer"}, "readme.longer", "readme.longer"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    for (const std::string& entry : c.entries) dir.Write(entry, entry);
    HeldDirectory directory(host_, DirectoryOpening::WorkingDirectory());
    SCOPED_TRACE(c.name + " among " + ::testing::PrintToString(c.entries));
    const Reached r = ReachIn(directory, c.name);
    EXPECT_EQ(r.error, c.host.empty() ? 2 : 0);
    EXPECT_EQ(r.host, c.host);
  }
}

TEST_F(HeldDirectoryReach, ReportsMissingNamesAndOtherPlaces) {
  dir_.Write("file", "x");
  dir_.Write("config.ad1", "x");
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {
      {"MISSING.AD1", 2},
      {"NODIR\\CONFIG.AD1", 3},
      {"FILE\\CONFIG.AD1", 3},
      {"FILE/CONFIG.AD1", 3},
      {dir_.Dos("CONFIG.AD1"), 3},
      {"Z:\\CONFIG.AD1", 3},
      {"C:\\CONFIG.AD1", 15},
      {"a:CONFIG.AD1", 15},
      {"", 3},
      {"Z:", 3},
      {std::string("\0CONFIG.AD1", 11), 3},
      {std::string(5000, 'A'), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Reach(c.name).error, c.error) << c.name.substr(0, 40);
}

TEST_F(HeldDirectoryReach, NamesMeetTheRealBytesNotTheirRendering) {
  dir_.Write("caf\xc3\xa9.sc1", "x");  // "café": é is 82h in code page 437
  dir_.Write(
      "\xe2\x82\xac"
      "uro.sc1",
      "x");                          // "€" has no code page 437 form: it shows as "?"
  dir_.Write("bad\xff.sc1", "x");    // not UTF-8 at all: "\xff" shows as "?"
  dir_.Write("a\xce\xb2.sc1", "x");  // Greek beta, which code page 437 shows as its sharp s
  dir_.Write("a\xc3\x9f.sc1", "x");  // the sharp s itself
  struct Case {
    std::string name;
    std::string host;  // "" when nothing may be found
  };
  const Case cases[] = {
      {"CAF\x82.SC1", "caf\xc3\xa9.sc1"}, {"?URO.SC1", ""}, {"BAD?.SC1", ""}, {"bad?.sc1", ""},
      {"A\xE1.SC1", "a\xc3\x9f.sc1"},
  };
  for (const Case& c : cases) {
    const Reached r = Reach(c.name);
    EXPECT_EQ(r.error, c.host.empty() ? 2 : 0) << c.name;
    EXPECT_EQ(r.host, c.host) << c.name;
  }
}

// A symbolic link is reached as the entry it is; what it leads to comes with it, and
// nothing for one that leads nowhere.
TEST_F(HeldDirectoryReach, LinksLeadWhereTheyLead) {
  dir_.Write("target.bin", "12345");
  fs::create_symlink("target.bin", dir_.path() / "link.sc1");
  fs::create_symlink("gone.bin", dir_.path() / "dead.sc1");
  const DosResult<ReachedEntry> link = directory_.Reach("LINK.SC1");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->host, "link.sc1");
  ASSERT_TRUE(link->inode);
  EXPECT_EQ(link->inode->st_size, 5);
  const DosResult<ReachedEntry> dead = directory_.Reach("DEAD.SC1");
  ASSERT_TRUE(dead);
  EXPECT_EQ(dead->host, "dead.sc1");
  EXPECT_FALSE(dead->inode);
}

// Two directories side by side whose DOS renderings are alike; keldar works on `started`
// + "/fs4".
class HeldDirectoryLookAlikes : public ::testing::TestWithParam<testing::Siblings> {
 protected:
  void SetUp() override {
    for (const std::string& which : {GetParam().started, GetParam().other}) {
      dir_.MakeDir(which + "/fs4");
      dir_.Write(which + "/fs4/CONFIG.AD1", "record of " + which);
      dir_.Write(which + "/fs4/FS4.EXE", "simulator");
    }
    dir_.Write(GetParam().started + "/fs4/STARTED.SC1", "x");
    dir_.Write(GetParam().other + "/fs4/OTHER.SC1", "x");
    started_ = dir_.path() / GetParam().started / "fs4";
  }

  static std::string ReadWhole(DosFiles& dos, const std::string& name) {
    const DosResult<int> opened = dos.FileOpen(name, kAccessRead, kShareCompatibility);
    if (!opened) return "error " + std::to_string(opened.error());
    const DosResult<BytesRead> read = dos.FileRead(*opened, std::string(64, ' '));
    dos.FileClose(*opened);
    return read ? read->buffer.substr(0, static_cast<std::size_t>(read->count)) : "";
  }

  static std::set<std::string> Listed(DosFiles& dos, const std::string& pattern) {
    std::set<std::string> names;
    for (int error = dos.FindFirst(pattern, 0); error == 0; error = dos.FindNext()) {
      names.insert(dos.FoundName());
    }
    return names;
  }

  testing::TempDir dir_;
  fs::path started_;
  HostFiles host_;
};

TEST_P(HeldDirectoryLookAlikes, EachReachesItsOwnFilesOnly) {
  std::optional<HeldDirectory> started = Hold(host_, started_.string());
  std::optional<HeldDirectory> other =
      Hold(host_, (dir_.path() / GetParam().other / "fs4").string());
  ASSERT_TRUE(started && other);
  // Shown alike, they are two directories all the same.
  EXPECT_EQ(started->DosPath(), other->DosPath());
  DosFiles started_dos(host_, *started);
  DosFiles other_dos(host_, *other);
  // The working directory, now the other one, changes nothing of what is held.
  EXPECT_EQ(ReadWhole(started_dos, "CONFIG.AD1"), "record of " + GetParam().started);
  EXPECT_EQ(ReadWhole(other_dos, "CONFIG.AD1"), "record of " + GetParam().other);
  EXPECT_EQ(Listed(started_dos, "*.SC1"), std::set<std::string>{"STARTED.SC1"});
  EXPECT_EQ(Listed(other_dos, "*.SC1"), std::set<std::string>{"OTHER.SC1"});
  const DosResult<ReachedEntry> exe = started->Reach("FS4.EXE");
  ASSERT_TRUE(exe);
  EXPECT_EQ(started->HostPath(exe->host), (started_ / "FS4.EXE").string());
}

INSTANTIATE_TEST_SUITE_P(LookAlikes, HeldDirectoryLookAlikes, testing::LookAlikeSiblings(),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace keldar
