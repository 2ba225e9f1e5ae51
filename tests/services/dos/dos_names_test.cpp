/*
 * Tables of names and patterns fix the string rules of DOS file names: what is valid, how a name
 * or pattern spreads over eleven bytes (eight of name, three of extension, padded with spaces),
 * and how two such fields compare. The byte-array route to the same fields is then held against
 * the string functions, which serve as its reference, so a change to those moves the expected side
 * too. The last tests cover cutting a search pattern into directory and wildcard, and ending a
 * name at its first zero byte. The tests work on strings alone and share no state.
 */
#include "services/dos/dos_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace keldar::dos {
namespace {

TEST(DosNames, ValidEightThreeNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // An empty name part is allowed when the extension fits: ".SC1" passes, while ".bashrc" fails
  // because six letters follow the dot. A dot with nothing after it fails too. "." and ".." are
  // refused here, so code that wants the directory entries has to admit them itself. In "\x82T"
  // the T ends the hex escape; a letter from A to F in its place would become part of the number.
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
  // Without a dot the extension stays blank, so "*" alone finds only names that have no extension;
  // "*.*" is needed to find the rest.
  EXPECT_EQ(PatternFields("*"), "????????   ");
  EXPECT_EQ(PatternFields("*.*"), "???????????");
  // A star fills its own part with question marks and drops what follows it there: "AB*XY" becomes
  // AB and six marks, "S*Z" becomes S and two.
  EXPECT_EQ(PatternFields("AB*XY.S*Z"), "AB??????S??");
  // Parts that are too long are cut to eight and three characters, not refused.
  EXPECT_EQ(PatternFields("LONGERNAME.SC1X"), "LONGERNASC1");
  // Here the dots are the name itself and not separators, which keeps "." and ".." apart in a
  // match.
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
  // A question mark also matches the padding. "A?.SC1" gives "A?      SC1", so A.SC1 matches with
  // a space in the second place, while ABC.SC1 fails in the third, where its C meets a space.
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

// The fields made in one look at a name's bytes are those of the names and fields above, for
// every name of a wide set: valid or not, every case, dots anywhere, every kind of byte.
TEST(DosNames, OneLookAtANameGivesWhatTheStringsGive) {
  std::vector<std::string> names{"EUROPE.SC1",
                                 "europe.sc1",
                                 "Europe.Sc1",
                                 "A",
                                 "a.b",
                                 ".SC1",
                                 ".sc1",
                                 ".",
                                 "..",
                                 "...",
                                 "A.",
                                 ".A.B",
                                 "12345678.123",
                                 "123456789.SC1",
                                 "12345678.1234",
                                 "A.SC12",
                                 "A.B.C",
                                 "A B.SC1",
                                 "A?.SC1",
                                 "A*.SC1",
                                 "A+B",
                                 "x\x01.SC1",
                                 "a-b_c~1.$$$",
                                 "",
                                 "ABCDEFGH",
                                 "ABCDEFGHI",
                                 "abcdefgh.ijk",
                                 "AB.C",
                                 "{}.()"};
  // Every one- and two-byte ASCII name besides, and some of three.
  for (int a = 1; a < 128; ++a) {
    names.emplace_back(1, static_cast<char>(a));
    for (const int b : {'.', 'A', 'z', '1', ' ', '~', '\x7f'}) {
      names.push_back({static_cast<char>(a), static_cast<char>(b)});
      // With a dot as the middle byte, the varying byte lands in the extension, as in "N.a".
      names.push_back({'N', static_cast<char>(b), static_cast<char>(a)});
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    const HostNameScan scan = ScanHostName(name);
    // IsValid83 refuses the two directory entries, but the scan and FieldBytesOf83 accept them, so
    // they are added to the expected answer.
    const bool dot_entry = name == "." || name == "..";
    const bool valid = dot_entry || IsValid83(name);
    ASSERT_EQ(scan.kind == HostNameScan::Kind::Valid, valid);
    const std::optional<FieldBytes> fields = FieldBytesOf83(name);
    ASSERT_EQ(fields.has_value(), valid);
    // Checked before invalid names are skipped: the lower-case flag has to be right for them as
    // well.
    EXPECT_EQ(scan.lower, HasLowerAscii(name));
    if (!valid) continue;
    EXPECT_EQ(std::string(scan.fields.begin(), scan.fields.end()), NameFields(name));
    EXPECT_EQ(std::string(fields->begin(), fields->end()), NameFields(name));
    EXPECT_EQ(scan.Name(), AsciiUpper(name));
    for (const char* pattern : {"*.SC1", "*.*", "*", "A?.SC1", "????????.???", ".", "E*.S*"}) {
      EXPECT_EQ(FieldsMatch(PatternFieldBytes(pattern), *fields),
                FieldsMatch(PatternFields(pattern), NameFields(name)))
          << pattern;
    }
  }
  // Bytes outside ASCII leave the name to its code page 437 form.
  for (const char* name :
       {"caf\xc3\xa9.sc1", "\xff", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.sc1"}) {
    // The last name is five letters in ten bytes, so a byte count over eight must not make it
    // Invalid before its non-ASCII bytes are noticed.
    EXPECT_EQ(ScanHostName(name).kind, HostNameScan::Kind::NotAscii) << name;
  }
  EXPECT_EQ(ScanHostName("averyverylongname.txt").kind, HostNameScan::Kind::Invalid);
}

TEST(DosNames, SearchPatternsPartWhereFindFirstParts) {
  struct Case {
    const char* pattern;
    const char* directory;
    const char* wildcard;
  };
  // The cut comes after the last backslash, slash or colon, and that separator stays with the
  // directory. Directory and wildcard joined therefore give the pattern back: "A/B\C" is "A/B\"
  // and "C".
  const Case cases[] = {
      {"Z:\\TMP\\*.SC1", "Z:\\TMP\\", "*.SC1"},
      {"Z:*.SC1", "Z:", "*.SC1"},
      {"*.SC1", "", "*.SC1"},
      {"A/B\\C", "A/B\\", "C"},
      {"Z:\\TMP\\", "Z:\\TMP\\", ""},
      {"Z:", "Z:", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const PatternParts parts = SplitSearchPattern(c.pattern);
    EXPECT_EQ(parts.directory, c.directory) << c.pattern;
    EXPECT_EQ(parts.wildcard, c.wildcard) << c.pattern;
  }
}

TEST(DosNames, NameEndsAtFirstZeroAndIsNeverCut) {
  // The explicit length keeps the zeros in the string: ten letters and two zeros make 12. Built
  // from the literal alone, it would already end at the first zero.
  EXPECT_EQ(NameBeforeZero(std::string("CONFIG.AD1\0\0", 12)), "CONFIG.AD1");
  EXPECT_EQ(NameBeforeZero(std::string("\0X", 2)), "");
  const std::string long_name(300, 'A');
  EXPECT_EQ(NameBeforeZero(long_name).size(), 300u);
}

}  // namespace
}  // namespace keldar::dos
