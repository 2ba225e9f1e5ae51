// File names decoded with the locale's character set into code page 437: UTF-8 and
// Latin-1 as their locales say, UTF-8 in the C locale, and "?" for what is no character.
#include "services/core/locale_text.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/made_locale.h"
#include "support/scoped_ctype.h"

namespace keldar {
namespace {

using testing::ScopedCtype;

struct DecodeCase {
  const char* text;
  const char* shown;
};

void ExpectDecoded(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(LocaleTextToCp437(c.text), c.shown) << "for " << ::testing::PrintToString(c.text);
  }
}

// Names as they come in UTF-8: what the C locale and a UTF-8 locale both show.
const std::vector<DecodeCase> kUtf8Names = {
    {"fs4/caf\xc3\xa9", "fs4/caf\x82"},  // é
    {"stra\xc3\x9f"
     "e",
     "stra\xe1"
     "e"},                      // ß
    {"\xe2\x95\xac", "\xce"},   // a box glyph
    {"\xe4\xb8\x8b", "?"},      // one character without a form
    {"bad\xff", "bad?"},        // no UTF-8
    {"M\xfcnchen", "M?nchen"},  // Latin-1's ü is no UTF-8 either
    {"cut\xc3", "cut?"},        // the start of a character only
    {"a/b\\c", "a/b\\c"},
    {"ctl\x01\x1f\x7f~", "ctl\x01\x1f\x7f~"},  // every ASCII byte at its own place
};

TEST(LocaleText, TheCLocaleReadsUtf8) {
  ScopedCtype c("C");
  ASSERT_TRUE(c.Active());
  ExpectDecoded(kUtf8Names);
}

TEST(LocaleText, AUtf8LocaleReadsUtf8) {
  ScopedCtype utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Active());
  ExpectDecoded(kUtf8Names);
}

TEST(LocaleText, ALatin1LocaleReadsEachByteAsItsCharacter) {
  testing::MadeLocale made("en_US", "ISO-8859-1");
  ASSERT_TRUE(made.Made());
  ScopedCtype latin1(made.Name(), made.Dir());
  ASSERT_TRUE(latin1.Active());
  ExpectDecoded({
      {"M\xfcnchen", "M\x81nchen"},  // ü
      {"stra\xdf"
       "e",
       "stra\xe1"
       "e"},                             // ß
      {"\xb0\xb1\xb2", "\xf8\xf1\xfd"},  // ° ± ²
      {"caf\xc3\xa9", "caf??"},          // UTF-8's é is Ã and ©, neither in code page 437
      {"\xa4", "?"},                     // ¤
      {"plain/name", "plain/name"},
  });
}

}  // namespace
}  // namespace keldar
