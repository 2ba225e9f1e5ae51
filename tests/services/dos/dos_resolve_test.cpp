#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "services/dos/dos_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

// A resolved name: the error, and the host path below the temporary directory ("" on an
// error).
struct Resolved {
  int error = -99;
  std::string host;
};

class DosResolve : public ::testing::Test {
 protected:
  Resolved Resolve(const std::string& dos_name) {
    const DosResult<std::string> resolved = dos_.ResolveDosName(dos_name);
    if (!resolved) {
      EXPECT_NE(resolved.error(), 0) << "a failure reports its error";
      return {resolved.error(), ""};
    }
    std::string host = *resolved;
    const std::string prefix = dir_.path().string() + "/";
    if (host.compare(0, prefix.size(), prefix) == 0) host = host.substr(prefix.size());
    return {resolved.error(), host};
  }

  keldar::testing::TempDir dir_;
  HostFiles host_;
  DosFiles dos_{host_};
};

TEST_F(DosResolve, FindsNamesWithoutRegardToCase) {
  dir_.MakeDir("Scenery");
  dir_.Write("config.ad1", "x");
  dir_.Write("Scenery/europe.sc1", "x");
  struct Case {
    std::string dos;
    std::string host;
  };
  const Case cases[] = {
      {dir_.Dos("CONFIG.AD1"), "config.ad1"},
      {"z" + dir_.Dos("config.AD1").substr(1), "config.ad1"},
      {dir_.Dos("SCENERY\\EUROPE.SC1"), "Scenery/europe.sc1"},
      {dir_.Dos("scenery/Europe.Sc1"), "Scenery/europe.sc1"},
      {dir_.Dos("SCENERY\\\\EUROPE.SC1"), "Scenery/europe.sc1"},
      {std::string("CONFIG.AD1\0", 11), "config.ad1"},
      {"SCENERY\\EUROPE.SC1", "Scenery/europe.sc1"},
  };
  for (const Case& c : cases) {
    const Resolved r = Resolve(c.dos);
    EXPECT_EQ(r.host, c.host) << c.dos;
    EXPECT_EQ(r.error, 0) << c.dos;
  }
}

TEST_F(DosResolve, ExactMatchWinsElseTheFirstInByteOrder) {
  dir_.Write("config.ad1", "b");
  dir_.Write("Config.ad1", "a");
  EXPECT_EQ(Resolve("config.ad1").host, "config.ad1");
  EXPECT_EQ(Resolve("config.ad1").error, 0);
  EXPECT_EQ(Resolve("Config.ad1").host, "Config.ad1");
  EXPECT_EQ(Resolve("Config.ad1").error, 0);
  EXPECT_EQ(Resolve("CONFIG.AD1").host, "Config.ad1");
  EXPECT_EQ(Resolve("CONFIG.AD1").error, 0);
  EXPECT_EQ(Resolve("cONFIG.AD1").host, "Config.ad1");
}

TEST_F(DosResolve, ReportsMissingPartsAndDrives) {
  dir_.Write("file", "x");
  struct Case {
    std::string dos;
    int error;
  };
  const Case cases[] = {
      {dir_.Dos("MISSING.AD1"), 2},
      {dir_.Dos("NODIR\\CONFIG.AD1"), 3},
      {dir_.Dos("FILE\\CONFIG.AD1"), 3},
      {"C:\\CONFIG.AD1", 15},
      {"a:CONFIG.AD1", 15},
      {"", 3},
      {std::string("\0CONFIG.AD1", 11), 3},
      {std::string(5000, 'A'), 3},
  };
  for (const Case& c : cases) {
    const DosResult<std::string> r = dos_.ResolveDosName(c.dos);
    EXPECT_FALSE(r.ok()) << c.dos.substr(0, 40);
    EXPECT_EQ(r.error(), c.error) << c.dos.substr(0, 40);
  }
}

TEST_F(DosResolve, DriveAloneAndRootName) {
  struct Case {
    const char* dos;
    const char* host;
  };
  for (const Case& c : {Case{"Z:", "."}, Case{"Z:\\", "/"}, Case{"Z:\\TMP", "/tmp"}}) {
    const Resolved r = Resolve(c.dos);
    EXPECT_EQ(r.host, c.host) << c.dos;
    EXPECT_EQ(r.error, 0) << c.dos;
  }
}

TEST_F(DosResolve, NamesMeetTheRealBytesNotTheirRendering) {
  dir_.Write("caf\xc3\xa9.sc1", "x");  // "café": é is 82h in code page 437
  dir_.Write(
      "\xe2\x82\xac"
      "uro.sc1",
      "x");                          // "€" has no code page 437 form: it shows as "?"
  dir_.Write("bad\xff.sc1", "x");    // not UTF-8 at all: "\xff" shows as "?"
  dir_.Write("a\xce\xb2.sc1", "x");  // Greek beta, which code page 437 shows as its sharp s
  dir_.Write("a\xc3\x9f.sc1", "x");  // the sharp s itself
  struct Case {
    std::string dos;
    std::string host;  // "" when nothing may be found
  };
  const Case cases[] = {
      {dir_.Dos("CAF\x82.SC1"), "caf\xc3\xa9.sc1"},
      {dir_.Dos("?URO.SC1"), ""},
      {dir_.Dos("BAD?.SC1"), ""},
      {dir_.Dos("bad?.sc1"), ""},
      {dir_.Dos("A\xE1.SC1"), "a\xc3\x9f.sc1"},
  };
  for (const Case& c : cases) {
    const Resolved r = Resolve(c.dos);
    EXPECT_EQ(r.error, c.host.empty() ? 2 : 0) << c.dos;
    EXPECT_EQ(r.host, c.host) << c.dos;
  }
}

TEST_F(DosResolve, ABackslashInAHostNameIsNoPartOfADosName) {
  dir_.MakeDir("a\\b/fs4");
  dir_.Write("a\\b/fs4/config.ad1", "inside a\\b");
  EXPECT_EQ(Resolve(dir_.Dos("A\\B\\FS4\\CONFIG.AD1")).error, 3);
  dir_.MakeDir("a/b/fs4");
  dir_.Write("a/b/fs4/config.ad1", "inside a/b");
  const Resolved r = Resolve(dir_.Dos("A\\B\\FS4\\CONFIG.AD1"));
  EXPECT_EQ(r.host, "a/b/fs4/config.ad1");
  EXPECT_EQ(r.error, 0);
}

// Names that differ only in case: the exact one first, else the first in byte order of the
// entries that match without regard to case (the upper-case one, when it is there), else
// none.
TEST_F(DosResolve, CaseTwinsInEveryMixture) {
  struct Case {
    std::vector<std::string> entries;
    std::string dos;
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
  };
  for (const Case& c : cases) {
    keldar::testing::TempDir dir;
    for (const std::string& entry : c.entries) dir.Write(entry, entry);
    const DosResult<std::string> r = dos_.ResolveDosName(c.dos);
    SCOPED_TRACE(c.dos + " among " + ::testing::PrintToString(c.entries));
    EXPECT_EQ(r.error(), c.host.empty() ? 2 : 0);
    if (r.ok()) {
      EXPECT_EQ(*r, c.host);
    }
  }
}

// A directory on the way is chosen by the same rule as a file.
TEST_F(DosResolve, TwinDirectoriesOnTheWay) {
  dir_.MakeDir("scenery");
  dir_.MakeDir("Scenery");
  dir_.Write("scenery/alps.sc1", "lower");
  dir_.Write("Scenery/alps.sc1", "mixed");
  EXPECT_EQ(Resolve(dir_.Dos("SCENERY\\ALPS.SC1")).host, "Scenery/alps.sc1");
  dir_.MakeDir("SCENERY");
  EXPECT_EQ(Resolve(dir_.Dos("SCENERY\\ALPS.SC1")).error, 2);
  dir_.Write("SCENERY/ALPS.SC1", "upper");
  EXPECT_EQ(Resolve(dir_.Dos("SCENERY\\ALPS.SC1")).host, "SCENERY/ALPS.SC1");
  EXPECT_EQ(Resolve(dir_.Dos("scenery\\alps.sc1")).host, "scenery/alps.sc1");
}

// The host path of a name for a message: what the name resolves to, and where it leads
// nowhere, as far as it resolves with the rest as the name gives it.
TEST_F(DosResolve, HostPathsForMessages) {
  dir_.MakeDir("Scenery");
  dir_.Write("Scenery/fs4.exe", "x");
  const std::string base = dir_.path().string() + "/";
  struct Case {
    std::string dos;
    std::string host;
  };
  const Case cases[] = {
      {dir_.Dos("SCENERY\\FS4.EXE"), base + "Scenery/fs4.exe"},
      {dir_.Dos("SCENERY\\GONE.EXE"), base + "Scenery/GONE.EXE"},
      {dir_.Dos("NODIR\\SUB\\FS4.EXE"), base + "NODIR/SUB/FS4.EXE"},
      {dir_.Dos("SCENERY\\FS4.EXE\\MORE"), base + "Scenery/fs4.exe/MORE"},
      {dir_.Dos("CAF\x82\\FS4.EXE"), base + "CAF\xc3\xa9/FS4.EXE"},
      {std::string("SCENERY\\FS4.EXE\0junk", 20), "Scenery/fs4.exe"},
      {"C:\\FS4.EXE", "C:\\FS4.EXE"},
      {"Z:", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_.HostPathOf(c.dos), c.host) << c.dos;
  // Where the name resolves, it is the host path every service reaches.
  EXPECT_EQ(dos_.HostPathOf(cases[0].dos), *dos_.ResolveDosName(cases[0].dos));
}

// A name inside the start directory shows that directory's real path, not its rendering.
TEST_F(DosResolve, HostPathsBeginInTheStartDirectory) {
  dir_.MakeDir("\xe2\x82\xac");  // "€" has no code page 437 form: the rendering shows "?"
  ASSERT_EQ(chdir((dir_.path() / "\xe2\x82\xac").c_str()), 0);
  const std::string shown = dos_.CurrentDir(kDirBufferLength);
  ASSERT_NE(shown.find('?'), std::string::npos);
  EXPECT_EQ(dos_.HostPathOf("Z:\\" + shown + "\\FS4.EXE"),
            (dir_.path() / "\xe2\x82\xac").string() + "/FS4.EXE");
}

TEST_F(DosResolve, LongNamesAreNotCut) {
  const std::string deep = std::string(40, 'd') + "/" + std::string(40, 'e');
  dir_.MakeDir(deep);
  dir_.Write(deep + "/config.ad1", "x");
  const std::string dos = dir_.Dos(deep + "/CONFIG.AD1");
  ASSERT_GT(dos.size(), 79u);
  const Resolved r = Resolve(dos);
  EXPECT_EQ(r.host, deep + "/config.ad1");
  EXPECT_EQ(r.error, 0);
}

}  // namespace
}  // namespace keldar
