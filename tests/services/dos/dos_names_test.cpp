/*
 * Checks the pure name rules of the DOS layer, without touching a directory. A name or pattern
 * becomes eleven upper-case field bytes, eight for the name and three for the extension, and a
 * search compares the two byte by byte. The tests cover which names are valid, how wildcards widen
 * into fields, and how a one-pass scan of a host name agrees with the separate string functions.
 * The rest covers patterns with a drive, the mask that turns a DOS name back into its host
 * spelling, and names cut at a zero byte.
 */
#include "services/dos/dos_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/core/cp437.h"
#include "services/dos/dos_search.h"

namespace keldar::dos {
namespace {

TEST(DosNames, ValidEightThreeNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The part before the dot may be empty, as in ".SC1", but a dot needs one to three characters
  // after it: "A." fails for having none, ".bashrc" for having six. The \x82 bytes are code page
  // 437 letters and count as one character each.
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
  // A question mark also matches the blank that pads a short field, so "A?.SC1" takes "A.SC1" and
  // "*.SC1" takes ".SC1". A blank in the pattern matches nothing but a blank: "*" has a blank
  // extension and refuses "FS4.EXE", and "." refuses ".." at the second byte.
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
    // With 'N' and a dot in front, the varied byte is tried as an extension too, and with a letter
    // there as the third character of the name.
    for (const int b : {'.', 'A', 'z', '1', ' ', '~', '\x7f'}) {
      names.push_back({static_cast<char>(a), static_cast<char>(b)});
      names.push_back({'N', static_cast<char>(b), static_cast<char>(a)});
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    const HostNameScan scan = ScanHostName(name);
    // IsValid83 refuses both dot entries, yet the scan must accept them, since patterns such as
    // "*" match them.
    const bool dot_entry = name == "." || name == "..";
    const bool valid = dot_entry || IsValid83(name);
    ASSERT_EQ(scan.kind == HostNameScan::Kind::Valid, valid);
    const std::optional<FieldBytes> fields = FieldBytesOf83(name);
    ASSERT_EQ(fields.has_value(), valid);
    // Checked before invalid names are skipped: the lower-case flag has to be right for them as
    // well. In "\x01z" the letter comes after the byte that spoils the name, so the scan cannot
    // settle the flag at the first bad byte.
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
    // The last name is ten bytes before its dot but five characters in code page 437, so a count
    // of UTF-8 bytes must not make it Invalid.
    EXPECT_EQ(ScanHostName(name).kind, HostNameScan::Kind::NotAscii) << name;
  }
  EXPECT_EQ(ScanHostName("averyverylongname.txt").kind, HostNameScan::Kind::Invalid);
}

// A pattern is a name of the held directory: its drive may come before it, a directory
// never.
TEST(DosNames, PatternsOfTheDirectory) {
  struct Case {
    std::string pattern;
    int error;
    std::string_view left;
  };
  // The length 8 keeps the zero byte and what follows inside the string; the pattern must end at
  // that zero. Error 15 is DOS's invalid drive and 3 its path not found, which a bare "Z:" and an
  // empty pattern also give.
  const Case cases[] = {
      {"*.SC1", 0, "*.SC1"}, {"Z:*.SC1", 0, "*.SC1"},
      {"z:A?", 0, "A?"},     {std::string("*.SC1\0x", 8), 0, "*.SC1"},
      {"Y:*.SC1", 15, ""},   {"Z:\\TMP\\*.SC1", 3, ""},
      {"A/B", 3, ""},        {"Z:", 3, ""},
      {"", 3, ""},
  };
  for (const Case& c : cases) {
    // The call narrows this view in place, dropping drive and tail, so the view has to point into
    // a string that outlives it.
    std::string_view pattern = c.pattern;
    EXPECT_EQ(PatternOfDirectory(pattern), c.error) << c.pattern;
    if (c.error == 0) {
      EXPECT_EQ(pattern, c.left) << c.pattern;
    }
  }
}

// Host names of DOS names: the case of each letter comes from the mask, and the order of
// the masks of twins is their host names' byte order.
TEST(DosNames, HostNamesByTheirLowerCaseLetters) {
  struct Case {
    std::string host;  // UTF-8
    std::string dos;   // code page 437
  };
  const Case cases[] = {{"ALPS.SC1", "ALPS.SC1"},          {"alps.sc1", "ALPS.SC1"},
                        {"Alps.Sc1", "ALPS.SC1"},          {"aLpS.sC1", "ALPS.SC1"},
                        {"12345678.abc", "12345678.ABC"},  {"caf\xc3\xa9.sc1", "CAF\x82.SC1"},
                        {"Caf\xc3\xa9.Sc1", "CAF\x82.SC1"}};
  for (const Case& c : cases) {
    // The mask is taken from the code page 437 form, where é is one byte, so that its bits line up
    // with the characters of the DOS name. Only ASCII letters are recorded as lower case; é stays
    // as it is in both names.
    const std::uint16_t mask = LowerCaseMask(Utf8ToCp437(c.host));
    EXPECT_EQ(HostNameOf(c.dos, mask), c.host) << c.host;
    EXPECT_EQ(mask == 0, c.host == Cp437ToUtf8(c.dos)) << c.host;
  }
  const std::vector<std::string> twins = {"PARIS.SC1", "PARIS.sc1", "PaRiS.Sc1", "Paris.sc1",
                                          "pARIS.SC1", "paris.SC1", "paris.sc1"};
  for (std::size_t i = 1; i < twins.size(); ++i) {
    ASSERT_LT(twins[i - 1], twins[i]);
    // An earlier letter must outweigh all later ones together: "Paris.sc1" has six lower-case
    // letters and "pARIS.SC1" one, yet the second has the larger mask, because its first letter
    // differs.
    EXPECT_LT(LowerCaseMask(twins[i - 1]), LowerCaseMask(twins[i])) << twins[i];
  }
  EXPECT_EQ(UnpaddedName(PadName("A.SC1")), "A.SC1");
  // Five characters and seven spaces make the fixed twelve, the longest 8.3 name with its dot.
  EXPECT_EQ(std::string(PadName("A.SC1").data(), 12), "A.SC1       ");
}

TEST(DosNames, NameEndsAtFirstZeroAndIsNeverCut) {
  EXPECT_EQ(NameBeforeZero(std::string("CONFIG.AD1\0\0", 12)), "CONFIG.AD1");
  EXPECT_EQ(NameBeforeZero(std::string("\0X", 2)), "");
  // Far beyond twelve characters: the length must survive, so that an overlong name can still be
  // refused rather than pass as a shorter one.
  const std::string long_name(300, 'A');
  EXPECT_EQ(NameBeforeZero(long_name).size(), 300u);
}

}  // namespace
}  // namespace keldar::dos
