#include <gtest/gtest.h>

#include <string>

#include "services/dos/dos_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

class DosResolve : public ::testing::Test {
 protected:
  // The host path below the temporary directory, or the error.
  std::string Resolve(const std::string& dos_name, int& error) {
    std::string host = "untouched";
    error = -99;
    ResolveDosName(dos_name, host, error);
    const std::string prefix = dir_.path().string() + "/";
    if (host.compare(0, prefix.size(), prefix) == 0) host = host.substr(prefix.size());
    return host;
  }

  keldar::testing::TempDir dir_;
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
    int error = 0;
    EXPECT_EQ(Resolve(c.dos, error), c.host) << c.dos;
    EXPECT_EQ(error, 0) << c.dos;
  }
}

TEST_F(DosResolve, ExactMatchWinsAndCaseTwinsAreNotGuessed) {
  dir_.Write("Config.ad1", "a");
  dir_.Write("config.ad1", "b");
  int error = 0;
  EXPECT_EQ(Resolve("config.ad1", error), "config.ad1");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Resolve("Config.ad1", error), "Config.ad1");
  EXPECT_EQ(error, 0);
  Resolve("CONFIG.AD1", error);
  EXPECT_EQ(error, 2);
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
    int error = 0;
    const std::string host = Resolve(c.dos, error);
    EXPECT_EQ(error, c.error) << c.dos.substr(0, 40);
    EXPECT_EQ(host, "untouched");
  }
}

TEST_F(DosResolve, DriveAloneAndRootName) {
  int error = -1;
  EXPECT_EQ(Resolve("Z:", error), ".");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Resolve("Z:\\", error), "/");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Resolve("Z:\\TMP", error), "/tmp");
  EXPECT_EQ(error, 0);
}

TEST_F(DosResolve, HostNamesInUtf8AndUnshowableCharacters) {
  dir_.Write("caf\xc3\xa9.sc1", "x");  // "café": é is 82h in code page 437
  dir_.Write(
      "\xe2\x82\xac"
      "uro.sc1",
      "x");                        // "€" has no code page 437 form
  dir_.Write("bad\xff.sc1", "x");  // not UTF-8 at all
  int error = -1;
  EXPECT_EQ(Resolve(dir_.Dos("CAF\x82.SC1"), error), "caf\xc3\xa9.sc1");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Resolve("?URO.SC1", error),
            "\xe2\x82\xac"
            "uro.sc1");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Resolve("bad?.sc1", error), "bad\xff.sc1");
  EXPECT_EQ(error, 0);
}

TEST_F(DosResolve, HostNameHoldingABackslash) {
  dir_.MakeDir("a\\b");
  dir_.Write("a\\b/x\\y.sc1", "x");
  int error = -1;
  EXPECT_EQ(Resolve(dir_.Dos("A\\B\\X\\Y.SC1"), error), "a\\b/x\\y.sc1");
  EXPECT_EQ(error, 0);
  // A "/" is never part of a host name, so no join crosses it.
  Resolve("A/B\\X\\Y.SC1", error);
  EXPECT_EQ(error, 3);
}

TEST_F(DosResolve, LongNamesAreNotCut) {
  const std::string deep = std::string(40, 'd') + "/" + std::string(40, 'e');
  dir_.MakeDir(deep);
  dir_.Write(deep + "/config.ad1", "x");
  const std::string dos = dir_.Dos(deep + "/CONFIG.AD1");
  ASSERT_GT(dos.size(), 79u);
  int error = -1;
  EXPECT_EQ(Resolve(dos, error), deep + "/config.ad1");
  EXPECT_EQ(error, 0);
}

}  // namespace
}  // namespace keldar
