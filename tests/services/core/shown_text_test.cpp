// Names and paths as messages and the command line's output show them: in the locale's
// character set, "?" for what the set lacks, and never a byte a terminal acts on.
#include "services/core/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/made_locale.h"
#include "support/scoped_ctype.h"

namespace keldar {
namespace {

using testing::ScopedCtype;

// The texts are std::string rather than C strings, so a case can hold a zero byte; the label tells
// in a failure which case it was.
struct Case {
  const char* label;
  std::string given;
  std::string shown;
};

void ExpectFromSystem(const std::vector<Case>& cases) {
  // Made here rather than shared, so its whole life falls within the locale the calling test has
  // set.
  const ShownText shown;
  for (const Case& c : cases) {
    EXPECT_EQ(shown.FromSystem(c.given), c.shown) << c.label;
  }
}

void ExpectFromCp437(const std::vector<Case>& cases) {
  const ShownText shown;
  for (const Case& c : cases) {
    EXPECT_EQ(shown.FromCp437(c.given), c.shown) << c.label;
  }
}

// The directory name of an attack on the terminal: OSC title, BEL, a line's end, and C1's
// CSI as a lone byte.
const std::string kAttack = "/tmp/x\x1b]0;PWN\x07\n\x9bY";

TEST(ShownText, InUtf8ControlsShowAsThePathLineShowsThem) {
  ScopedCtype utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Active());
  // ESC, BEL and the line's end come out as glyphs, but the lone 0x9B is no UTF-8 and gives "?".
  // Bytes that form no character give one "?" each, so the surrogate's three bytes give three,
  // while C1 as well-formed UTF-8 is one character and gives one.
  ExpectFromSystem({
      {"an attack", kAttack, "/tmp/x\u2190]0;PWN\u2022\u25d9?Y"},
      {"C1 as UTF-8",
       "a\xc2\x9b"
       "b",
       "a?b"},
      {"DEL", "a\x7f", "a\u2302"},
      {"text as it is", "M\xc3\xbcnchen/\xe6\x97\xa5\xe6\x9c\xac", "M\u00fcnchen/\u65e5\u672c"},
      {"no UTF-8", "bad\xff\xc3", "bad??"},
      {"an overlong slash", "\xc0\xaf", "??"},
      {"a surrogate", "\xed\xa0\x80", "???"},
  });
  // The length 6 keeps the zero byte and the Z after it, where a plain C string would end; the
  // zero byte shows as a space.
  ExpectFromCp437({
      {"control bytes as their glyphs", std::string("A\x01\x1b\x7f\x00Z", 6),
       "A\u263a\u2190\u2302 Z"},
      {"letters of the upper half", "\x81\xe1", "\u00fc\u00df"},
      {"plain text", "EUROPE.SC1", "EUROPE.SC1"},
  });
}

TEST(ShownText, InTheCLocaleWhatAsciiLacksIsAQuestionMark) {
  ScopedCtype c("C");
  ASSERT_TRUE(c.Active());
  ExpectFromSystem({
      {"an attack", kAttack, "/tmp/x?]0;PWN???Y"},
      {"UTF-8 text, read as UTF-8", "M\xc3\xbcnchen", "M?nchen"},
      {"ASCII", "/home/me/fs4", "/home/me/fs4"},
  });
  // Both the letter 0x9A and the glyph of byte 0x01 lie outside ASCII, so each gives "?".
  ExpectFromCp437({{"the upper half", "Z\x9aRICH\x01", "Z?RICH?"}});
}

TEST(ShownText, InLatin1EachCharacterIsLatin1s) {
  testing::MadeLocale made("de_DE", "ISO-8859-1");
  ASSERT_TRUE(made.Made());
  // Needs the made locale's name and directory, and being declared after it is undone before it.
  ScopedCtype latin1(made.Name(), made.Dir());
  ASSERT_TRUE(latin1.Active());
  ExpectFromSystem({
      {"Latin-1 text as it is", "M\xfcnchen", "M\xfcnchen"},
      {"C1 as a Latin-1 byte",
       "a\x9b"
       "b",
       "a?b"},
      {"ESC and a line's end, whose glyphs Latin-1 lacks", "a\x1b\nb", "a??b"},
  });
  ExpectFromCp437({
      {"letters Latin-1 has", "Z\x9aRICH \xe1\xf8", "Z\xdcRICH \xdf\xb0"},
      {"box glyphs it lacks", "\xc9\xcd\xbb", "???"},
  });
}

TEST(ShownText, AMessageIsOneLineWhateverItNames) {
  ScopedCtype utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Active());
  // The line's end inside the name becomes a glyph, so the only one left is the one that closes
  // the message.
  EXPECT_EQ(MessageLine(kAttack + ": File not found"),
            "keldar: /tmp/x\u2190]0;PWN\u2022\u25d9?Y: File not found\n");
}

TEST(LocaleDecoder, TellsEachCharacterAndEachByteThatIsNone) {
  ScopedCtype utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Active());
  LocaleDecoder decoder("a\xc3\xa9\xff");
  std::vector<std::pair<std::string, long>> read;
  while (const auto c = decoder.Next()) {
    // A byte that is no character has no code and is noted as -1, which no character's code can
    // be. The pair C3 A9 is read as one character, 0xE9.
    read.emplace_back(std::string(c->bytes), c->code ? static_cast<long>(*c->code) : -1L);
  }
  EXPECT_EQ(read, (std::vector<std::pair<std::string, long>>{
                      {"a", 'a'}, {"\xc3\xa9", 0xE9}, {"\xff", -1}}));
}

}  // namespace
}  // namespace keldar
