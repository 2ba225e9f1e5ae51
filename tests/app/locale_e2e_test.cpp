// keldar on terminals that speak no UTF-8 or show no colours, in a pseudo-terminal, with the
// bytes it sends and the screen libvterm makes of them: the C locale and a Latin-1 one made
// here, TERM=vt100, xterm, screen and linux, NO_COLOR, and a terminal without a mouse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vterm.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/made_locale.h"
#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kMenu = "Do you want to EDIT or LOAD ?";
const std::string kPicked = "Scenery of the Stra";  // ... followed by the sharp s
constexpr int kRows = 25;
constexpr int kListTop = 6, kNameColumn = 51;
// Latin-1's ü: the directory's name as a Latin-1 system writes it.
const std::string kHere =
    "M\xfc"
    "nchen";
using Env = std::vector<std::pair<std::string, std::string>>;
using Millis = PtyTerminal::Millis;

// Everything a cell shows.
struct Look {
  char32_t ch;
  int fg, bg;
  bool bold, underline, reverse, blink;
  bool operator==(const Look&) const = default;
};

std::vector<Look> Screen(const PtyTerminal& term) {
  std::vector<Look> cells;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= 80; ++c) {
      cells.push_back({term.CharAt(r, c), term.FgAt(r, c), term.BgAt(r, c), term.BoldAt(r, c),
                       term.UnderlineAt(r, c), term.ReverseAt(r, c), term.BlinkAt(r, c)});
    }
  }
  return cells;
}

std::string Where(std::size_t index) {
  return "row " + std::to_string(index / 80 + 1) + " col " + std::to_string(index % 80 + 1);
}

bool IsLineDrawing(char32_t ch) { return ch >= 0x2500 && ch <= 0x259F; }

std::set<unsigned char> HighBytes(const std::string& bytes) {
  std::set<unsigned char> high;
  for (unsigned char b : bytes) {
    if (b > 127) high.insert(b);
  }
  return high;
}

class LocaleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.MakeDir(kHere);
    dir.Write(kHere + "/CONFIG.AD1", MakeRecord("ALPHA.SC1", 0x0000, 0x9C40, 0x0014));
    dir.WriteScenery(kHere + "/ALPHA.SC1", 1000,
                     kPicked +
                         "\xE1"
                         "e");  // code page 437's ß
    dir.WriteScenery(kHere + "/BRAVO.SC1", 2000, "The second scenery");
    dir.WriteScenery(kHere + "/CHARLIE.SC1", 3000, "The third scenery");
  }

  // keldar started on a terminal of that kind, at its menu.
  std::unique_ptr<PtyTerminal> Start(const Env& env, const std::string& charset = "",
                                     bool answers_secondary = true) {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = (dir.path() / kHere).string();
    options.rows = kRows;
    options.env = env;
    options.env.emplace_back("PATH", "/nonexistent");
    options.charset = charset;
    options.answers_secondary = answers_secondary;
    auto term = std::make_unique<PtyTerminal>(options);
    EXPECT_TRUE(term->Started());
    EXPECT_TRUE(term->WaitForText(kMenu)) << term->ScreenText();
    // The menu's last cells are drawn with it.
    term->Pump(Millis(100));
    return term;
  }
  // Opens the picker with its first name highlighted.
  static void OpenPicker(PtyTerminal& term) {
    term.Send("l");
    EXPECT_TRUE(term.WaitForText(kPicked)) << term.ScreenText();
    term.Pump(Millis(100));
  }
  // The screens of the menu and of the picker, as xterm-256color in UTF-8 shows them.
  std::pair<std::vector<Look>, std::vector<Look>> Reference() {
    auto term = Start({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}});
    std::vector<Look> menu = Screen(*term);
    OpenPicker(*term);
    return {menu, Screen(*term)};
  }

  SimDir dir;
};

// --- the C locale --------------------------------------------------------------------

class CLocale : public LocaleRun, public ::testing::WithParamInterface<std::string> {};

// Where xterm-256color in UTF-8 shows a box, block or line glyph, the terminal shows one of
// its line-drawing characters; every other cell is the same (the sharp s a B), in the same
// colours where the terminal has colours.
void ExpectSameBesideLines(const std::vector<Look>& reference, const std::vector<Look>& shown,
                           bool colours) {
  ASSERT_EQ(reference.size(), shown.size());
  int lines = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Look& want = reference[i];
    const Look& got = shown[i];
    if (IsLineDrawing(want.ch)) {
      ++lines;
      EXPECT_TRUE(IsLineDrawing(got.ch)) << Where(i) << ": U+" << std::hex << int(got.ch);
    } else {
      EXPECT_EQ(got.ch, want.ch == U'\u00DF' ? U'B' : want.ch) << Where(i);
    }
    if (colours) {
      EXPECT_EQ(got.fg, want.fg) << Where(i);
      EXPECT_EQ(got.bg, want.bg) << Where(i);
    } else {
      EXPECT_EQ(got.fg, -1) << Where(i);
      EXPECT_EQ(got.bg, -1) << Where(i);
    }
  }
  EXPECT_GT(lines, 500) << "the lattice, the frames and the shadows";
}

TEST_P(CLocale, SendsNoByteAbove127AndDrawsTheFramesWithLines) {
  const auto [menu, picker] = Reference();
  auto term = Start({{"TERM", GetParam()}, {"LANG", "C"}});
  const bool colours = GetParam() != "vt100";
  ExpectSameBesideLines(menu, Screen(*term), colours);
  EXPECT_TRUE(term->ScreenHas("KELDAR Beta 1.7")) << term->ScreenText();
  OpenPicker(*term);
  ExpectSameBesideLines(picker, Screen(*term), colours);
  EXPECT_EQ(HighBytes(term->Output()), std::set<unsigned char>{});
}

INSTANTIATE_TEST_SUITE_P(Terminals, CLocale,
                         ::testing::Values("xterm-256color", "xterm", "screen", "linux", "vt100"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// --- a Latin-1 locale ----------------------------------------------------------------

class Latin1Locale : public LocaleRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(Latin1Locale, SendsLatin1ForWhatLatin1HasAndLinesForTheFrames) {
  MadeLocale latin1("en_US", "ISO-8859-1");
  ASSERT_TRUE(latin1.Made());
  const auto [menu, picker] = Reference();
  auto term = Start({{"TERM", GetParam()}, {"LOCPATH", latin1.Dir()}, {"LANG", latin1.Name()}},
                    "ISO-8859-1");
  // The banner's sharp s, and the ü of the directory's name on the path title.
  EXPECT_TRUE(
      term->ScreenHas("KELDAR \u00DF"
                      "eta 1.7"))
      << term->ScreenText();
  EXPECT_TRUE(
      term->ScreenHas("\\M\u00FC"
                      "nchen\\ ]"))
      << term->ScreenText();
  const std::vector<Look> shown = Screen(*term);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (IsLineDrawing(menu[i].ch)) {
      EXPECT_TRUE(IsLineDrawing(shown[i].ch)) << Where(i);
    }
  }
  OpenPicker(*term);
  EXPECT_TRUE(term->ScreenHas(kPicked + "\u00DF"
                                        "e"))
      << term->ScreenText();
  EXPECT_EQ(HighBytes(term->Output()), (std::set<unsigned char>{0xDF, 0xFC}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Latin1Locale, ::testing::Values("xterm-256color", "vt100"),
                         [](const auto& info) {
                           return info.param == "vt100" ? std::string("vt100")
                                                        : std::string("xterm_256color");
                         });

// --- no colours ----------------------------------------------------------------------

struct MonoCase {
  std::string name;
  Env env;
};
void PrintTo(const MonoCase& c, std::ostream* os) { *os << c.name; }

class NoColours : public LocaleRun, public ::testing::WithParamInterface<MonoCase> {};

TEST_P(NoColours, NoColourCodeAndTheHighlightInReverse) {
  auto term = Start(GetParam().env);
  // The banner, blue on black, is underlined as a monochrome adapter shows it.
  EXPECT_TRUE(term->UnderlineAt(kRows, 30));
  OpenPicker(*term);
  for (const Look& cell : Screen(*term)) {
    ASSERT_EQ(cell.fg, -1);
    ASSERT_EQ(cell.bg, -1);
  }
  EXPECT_TRUE(term->ReverseAt(kListTop, kNameColumn));
  EXPECT_FALSE(term->ReverseAt(kListTop + 1, kNameColumn));
  term->Send("\x1b[B");
  EXPECT_TRUE(term->WaitUntil([&] { return term->ReverseAt(kListTop + 1, kNameColumn); }))
      << term->ScreenText();
  EXPECT_FALSE(term->ReverseAt(kListTop, kNameColumn));
  for (int p : SgrParameters(term->Output())) {
    EXPECT_TRUE(p == 0 || p == 1 || p == 4 || p == 5 || p == 7) << "SGR " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, NoColours,
    ::testing::Values(MonoCase{"vt100", {{"TERM", "vt100"}}},
                      MonoCase{"xterm_mono", {{"TERM", "xterm-mono"}}},
                      MonoCase{"NO_COLOR", {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LocaleRun, AnEmptyNoColorAsksForNothing) {
  auto term = Start({{"TERM", "xterm-256color"}, {"NO_COLOR", ""}});
  EXPECT_EQ(term->BgAt(1, 1), 7);  // the lattice, blue on light grey
  EXPECT_EQ(term->FgAt(1, 1), 4);
}

// --- colours as xterm-256color -------------------------------------------------------

class Xterm256Look : public LocaleRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(Xterm256Look, CellForCellWhatXterm256colorShows) {
  const auto [menu, picker] = Reference();
  auto term = Start({{"TERM", GetParam()}});
  EXPECT_EQ(term->MouseMode(), VTERM_PROP_MOUSE_MOVE);
  EXPECT_TRUE(Screen(*term) == menu) << term->ScreenText();
  OpenPicker(*term);
  EXPECT_TRUE(Screen(*term) == picker) << term->ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Terminals, Xterm256Look, ::testing::Values("xterm", "screen"),
                         [](const auto& info) { return info.param; });

// --- the mouse -----------------------------------------------------------------------

const std::string kClickLoad = "\x1b[<35;42;21M\x1b[<0;42;21M";
const std::string kReleaseLoad = "\x1b[<0;42;21m";

TEST_F(LocaleRun, WithoutAMouseClicksAreNotAskedForAndKeysDoAll) {
  // vt100's description has no mouse, and this terminal does not answer as xterm does.
  auto term = Start({{"TERM", "vt100"}}, "", false);
  EXPECT_EQ(term->MouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_EQ(term->Output().find("\x1b[?1003h"), std::string::npos);
  // Reports the terminal was never asked for are not taken for clicks.
  term->Send(kClickLoad);
  term->Pump(Millis(100));
  term->Send(kReleaseLoad);
  term->Pump(Millis(300));
  EXPECT_FALSE(term->ScreenHas(kPicked));
  EXPECT_TRUE(term->ScreenHas(kMenu));
  OpenPicker(*term);
  term->Send("\r");
  EXPECT_TRUE(term->WaitForText("NAME    ALPHA.SC1")) << term->ScreenText();
}

TEST_F(LocaleRun, ATerminalThatAnswersAsXtermDoesGetsTheMouse) {
  // vt100 named in an xterm-like terminal: it answers the secondary request.
  auto term = Start({{"TERM", "vt100"}});
  EXPECT_EQ(term->MouseMode(), VTERM_PROP_MOUSE_MOVE);
  term->Send(kClickLoad);
  term->Pump(Millis(100));
  term->Send(kReleaseLoad);
  EXPECT_TRUE(term->WaitForText(kPicked)) << term->ScreenText();
}

// --- the end -------------------------------------------------------------------------

TEST_F(LocaleRun, TheTerminalIsGivenBackInItsNormalCharacterSet) {
  PtyTerminal::Options options;
  options.program = "/bin/sh";
  options.args = {"-c", "\"$1\"; printf 'lqk'", "sh", kKeldar};
  options.cwd = (dir.path() / kHere).string();
  options.rows = kRows;
  options.env = {{"TERM", "vt100"}, {"LANG", "C"}, {"PATH", "/nonexistent"}};
  PtyTerminal term(options);
  ASSERT_TRUE(term.Started());
  ASSERT_TRUE(term.WaitForText(kMenu)) << term.ScreenText();
  // The picker cancelled: the last cells drawn again are lattice glyphs, and the alternate
  // set is still on when the right button ends keldar at once.
  term.Send("l");
  ASSERT_TRUE(term.WaitForText(kPicked)) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitUntil([&] { return !term.ScreenHas(kPicked); })) << term.ScreenText();
  term.Pump(Millis(100));
  ASSERT_EQ(term.Output().find_last_of("\x0e\x0f"), term.Output().rfind('\x0e'));
  term.Send("\x1b[<2;5;5M");
  int status = 0;
  ASSERT_TRUE(term.WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(term.ScreenHas("lqk")) << term.ScreenText();
  ExpectGivenBack(term);
}

}  // namespace
}  // namespace keldar::testing
