#include "services/dos/dos_names.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace keldar::dos {
namespace {

TEST(DosNames, ValidEightThreeNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"EUROPE.SC1", true},  {"europe.sc1", true},
      {"A", true},           {"12345678.123", true},
      {".SC1", true},        {"FS4.EXE", true},
      {"A-B_C~1.$$$", true}, {"\x82T\x82.SC1", true},
      {"", false},           {"123456789.SC1", false},
      {"A.SC12", false},     {"A.B.C", false},
      {"A.", false},         {".", false},
      {"..", false},         {".bashrc", false},
      {"A B.SC1", false},    {"A?.SC1", false},
      {"A*.SC1", false},     {"A+B", false},
      {"x\x01.SC1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValid83(c.name), c.valid) << c.name;
}

TEST(DosNames, WildcardFields) {
  EXPECT_EQ(PatternFields("*.SC1"), "????????SC1");
  EXPECT_EQ(PatternFields("a?.sc1"), "A?      SC1");
  EXPECT_EQ(PatternFields("*"), "????????   ");
  EXPECT_EQ(PatternFields("*.*"), "???????????");
  EXPECT_EQ(PatternFields("AB*XY.S*Z"), "AB??????S??");
  EXPECT_EQ(PatternFields("LONGERNAME.SC1X"), "LONGERNASC1");
  EXPECT_EQ(PatternFields(".."), "..         ");
  EXPECT_EQ(NameFields("europe.sc1"), "EUROPE  SC1");
  EXPECT_EQ(NameFields(".SC1"), "        SC1");
  EXPECT_EQ(NameFields("FS4"), "FS4        ");
}

TEST(DosNames, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.SC1", "EUROPE.SC1", true},
      {"*.SC1", "europe.sc1", true},
      {"*.SC1", "EUROPE.DY1", false},
      {"*.SC1", "SC1", false},
      {"*.SC1", ".SC1", true},
      {"*", "FS4", true},
      {"*", "FS4.EXE", false},
      {"*.*", "FS4", true},
      {"*.*", "FS4.EXE", true},
      {"?", "A", true},
      {"?", "AB", false},
      {"?", "A.B", false},
      {"A?.SC1", "A.SC1", true},
      {"A?.SC1", "AB.SC1", true},
      {"A?.SC1", "ABC.SC1", false},
      {"A?.SC1", "B.SC1", false},
      {"????????.???", "X", true},
      {"CONFIG.AD1", "config.ad1", true},
      {"CONFIG.AD?", "CONFIG.AD", true},
      {"CONFIG", "CONFIG.AD1", false},
      {"*", ".", true},
      {"*", "..", true},
      {".", ".", true},
      {".", "..", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldsMatch(PatternFields(c.pattern), NameFields(c.name)), c.match)
        << c.pattern << " vs " << c.name;
  }
}

TEST(DosNames, ErrnoBecomesDosNumber) {
  struct Case {
    int err;
    int dos;
  };
  const Case cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},      {EMFILE, 4},  {ENFILE, 4},
      {EACCES, 5}, {EPERM, 5},   {EROFS, 5},        {EISDIR, 5},     {ETXTBSY, 5}, {EBADF, 6},
      {EIO, 21},   {ENXIO, 21},  {ENODEV, 21},      {ENOMEDIUM, 21}, {ENOSPC, 39}, {EPROTO, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.dos) << c.err;
}

TEST(DosNames, NameEndsAtFirstZeroAndIsNeverCut) {
  EXPECT_EQ(NameBeforeZero(std::string("CONFIG.AD1\0\0", 12)), "CONFIG.AD1");
  EXPECT_EQ(NameBeforeZero(std::string("\0X", 2)), "");
  const std::string long_name(300, 'A');
  EXPECT_EQ(NameBeforeZero(long_name).size(), 300u);
}

}  // namespace
}  // namespace keldar::dos
