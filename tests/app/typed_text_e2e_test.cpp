// Keys typed in the locale's character set, in a pseudo-terminal: a Latin-1 or KOI8-R
// terminal sends one byte for a letter, which keldar takes as UTF-8 would give it: the
// code page 437 character where there is one, refused in EDIT with a bell and an unlisted
// key at the menu; a letter that code page 437 lacks is no key, in UTF-8 as well.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <ostream>
#include <string>

#include "support/made_locale.h"
#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kRunPrompt = "Do you want to RUN Flight Simulator ?";
const std::string kStatic = "Set STATIC memory to...";
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);
using Millis = PtyTerminal::Millis;

// A key as one terminal sends it.
struct TypedKey {
  std::string label;
  std::string locale;   // "" for C.UTF-8, else the source of a locale made with charmap
  std::string charmap;  // the locale's character set, and the terminal's
  std::string bytes;
  bool has_cp437;  // the character has a code page 437 form
  int rows;
};
void PrintTo(const TypedKey& k, std::ostream* os) { *os << k.label << " " << k.rows; }

class TypedText : public ::testing::TestWithParam<TypedKey> {
 protected:
  void SetUp() override {
    dir.Write("CONFIG.AD1", kEurope);
    if (!GetParam().locale.empty()) {
      made = std::make_unique<MadeLocale>(GetParam().locale, GetParam().charmap);
      ASSERT_TRUE(made->Made());
    }
  }
  std::unique_ptr<PtyTerminal> StartAtMenu() {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = GetParam().rows;
    options.env = {{"PATH", "/nonexistent"}};
    if (made) {
      options.env.emplace_back("LOCPATH", made->Dir());
      options.env.emplace_back("LANG", made->Name());
    }
    // The harness shows Latin-1 or UTF-8; what a KOI8-R terminal shows is not looked at.
    if (GetParam().charmap == "ISO-8859-1") options.charset = "ISO-8859-1";
    auto term = std::make_unique<PtyTerminal>(options);
    EXPECT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
    term->Pump(Millis(100));
    return term;
  }
  static void SendAndWait(PtyTerminal& term, const std::string& keys, const std::string& text) {
    term.Send(keys);
    ASSERT_TRUE(term.WaitForText(text)) << term.ScreenText();
    term.Pump(Millis(100));
  }

  SimDir dir;
  std::unique_ptr<MadeLocale> made;
};

// At the menu any key it does not list goes on to the run prompt.
TEST_P(TypedText, AtTheMenuALetterIsAnUnlistedKey) {
  auto term = StartAtMenu();
  term->Send(GetParam().bytes);
  if (GetParam().has_cp437) {
    EXPECT_TRUE(term->WaitForText(kRunPrompt)) << term->ScreenText();
  } else {
    term->Pump(Millis(400));
    EXPECT_FALSE(term->ScreenHas(kRunPrompt)) << term->ScreenText();
    SendAndWait(*term, "\x1b", kRunPrompt);
  }
  term->Send("\x1b");
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ExpectGivenBack(*term);
}

// EDIT takes digits only: a letter is refused with a bell and the field keeps its digits.
TEST_P(TypedText, InEditALetterRingsTheBell) {
  auto term = StartAtMenu();
  SendAndWait(*term, "e", kStatic);
  term->Send("12");
  term->Pump(Millis(200));
  const int bells = term->Bells();
  term->Send(GetParam().bytes);
  term->Pump(Millis(400));
  EXPECT_EQ(term->Bells(), bells + (GetParam().has_cp437 ? 1 : 0));
  SendAndWait(*term, "3\r", "Set DYNAMIC memory to...");
  SendAndWait(*term, "4\r", "Set OBJECTS active to...");
  SendAndWait(*term, "5\r", kMenu);
  const std::string record = dir.Read("CONFIG.AD1");
  EXPECT_EQ(WordAt(record, 23), 123);
  EXPECT_EQ(WordAt(record, 25), 4);
  EXPECT_EQ(WordAt(record, 27), 5);
}

std::vector<TypedKey> Keys() {
  const TypedKey keys[] = {
      {"utf8_e_acute", "", "UTF-8", "\xc3\xa9", true, 0},
      {"latin1_e_acute", "en_US", "ISO-8859-1", "\xe9", true, 0},
      {"latin1_pound", "en_US", "ISO-8859-1", "\xa3", true, 0},
      {"koi8r_degree", "ru_RU", "KOI8-R", "\x9c", true, 0},
      {"utf8_cyrillic_zhe", "", "UTF-8", "\xd0\xb6", false, 0},
      {"koi8r_cyrillic_zhe", "ru_RU", "KOI8-R", "\xd6", false, 0},
  };
  std::vector<TypedKey> cases;
  for (int rows : {24, 25}) {
    for (TypedKey key : keys) {
      key.rows = rows;
      cases.push_back(key);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedText, ::testing::ValuesIn(Keys()), [](const auto& info) {
  return info.param.label + "_" + std::to_string(info.param.rows);
});

}  // namespace
}  // namespace keldar::testing
