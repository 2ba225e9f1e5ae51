// What keldar reads of terminfo descriptions (those of ncurses-base, and one made here
// with padding and two colours), and when cells are drawn in colours.
#include "services/terminal/terminal_caps.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "support/temp_dir.h"

namespace keldar {
namespace {

// Checks ReadTerminalCaps against compiled terminfo entries, and ShowsColours against capabilities
// filled in by hand. Each CapsCase row pairs a terminal name with the values expected of it, and
// the parameterized test runs once a row. The padding test compiles its own entry with tic and
// points TERMINFO at it for a single read; the last test needs no database.
struct CapsCase {
  const char* term;
  int colours;
  bool mouse;
  const char* smacs;
  const char* rmacs;
  const char* enacs;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CapsCase.
void PrintTo(const CapsCase& c, std::ostream* os) { *os << c.term; }

class TerminalCapsTest : public ::testing::TestWithParam<CapsCase> {};

TEST_P(TerminalCapsTest, ReadsColoursMouseAndLineDrawing) {
  const CapsCase& c = GetParam();
  const TerminalCaps caps = ReadTerminalCaps(c.term, STDOUT_FILENO);
  EXPECT_TRUE(caps.described);
  EXPECT_EQ(caps.colours, c.colours);
  EXPECT_EQ(caps.mouse, c.mouse);
  EXPECT_EQ(caps.smacs, c.smacs);
  EXPECT_EQ(caps.rmacs, c.rmacs);
  EXPECT_EQ(caps.enacs, c.enacs);
  // Every one of them draws the VT100's lines and corners.
  for (const char* pair : {"qq", "xx", "ll", "kk", "mm", "jj", "nn", "aa"}) {
    // acsc is a list of pairs, the VT100 letter first and the terminal's own character second, so
    // "qq" means that q is sent unchanged.
    EXPECT_NE(caps.acsc.find(pair), std::string::npos) << pair << " in " << caps.acsc;
  }
}

// Where smacs is \x0e it only shifts to G1, so enacs must load the line set there first; xterm's
// \x1b(0 loads G0 directly and needs no enacs.
INSTANTIATE_TEST_SUITE_P(
    NcursesBase, TerminalCapsTest,
    ::testing::Values(CapsCase{"xterm-256color", 256, true, "\x1b(0", "\x1b(B", ""},
                      CapsCase{"xterm", 8, true, "\x1b(0", "\x1b(B", ""},
                      CapsCase{"screen", 8, true, "\x0e", "\x0f", "\x1b(B\x1b)0"},
                      CapsCase{"linux", 8, true, "\x0e", "\x0f", "\x1b)0"},
                      CapsCase{"vt100", 0, false, "\x0e", "\x0f", "\x1b(B\x1b)0"},
                      CapsCase{"xterm-mono", 0, true, "\x0e", "\x0f", "\x1b)0"}),
    [](const auto& info) {
      std::string name;
      // gtest allows only letters, digits and underscores here, so xterm-256color becomes
      // xterm_256color.
      for (const char* p = info.param.term; *p != '\0'; ++p) name += *p == '-' ? '_' : *p;
      return name;
    });

TEST(TerminalCaps, AnUnknownOrMissingNameDescribesNothing) {
  for (const char* term : {"keldar-no-such-terminal", ""}) {
    SCOPED_TRACE(term);
    const TerminalCaps caps = ReadTerminalCaps(term, STDOUT_FILENO);
    EXPECT_FALSE(caps.described);
    EXPECT_EQ(caps.colours, 0);
    EXPECT_FALSE(caps.mouse);
    EXPECT_EQ(caps.acsc + caps.smacs + caps.rmacs + caps.enacs, "");
  }
}

TEST(TerminalCaps, PaddingIsLeftOutAndFewColoursAreNone) {
  keldar::testing::TempDir dir;
  dir.Write("padded.ti",
            "keldar-padded|a terminal with padding and two colours,\n"
            "\tcolors#2, smacs=\\E(0$<5>, rmacs=$<2*/>\\E(B, enacs=\\E)0$<1.5*>,\n"
            "\tacsc=qqxx,\n");
  const std::string db = (dir.path() / "terminfo").string();
  const std::string tic = "tic -o '" + db + "' '" + (dir.path() / "padded.ti").string() + "'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  setenv("TERMINFO", db.c_str(), 1);
  const TerminalCaps caps = ReadTerminalCaps("keldar-padded", STDOUT_FILENO);
  // Unset before the assertions, because a failing ASSERT_TRUE returns at once and would leave
  // TERMINFO set for later tests.
  unsetenv("TERMINFO");
  ASSERT_TRUE(caps.described);
  EXPECT_EQ(caps.colours, 2);
  EXPECT_FALSE(caps.mouse);
  EXPECT_EQ(caps.smacs, "\x1b(0");
  EXPECT_EQ(caps.rmacs, "\x1b(B");
  EXPECT_EQ(caps.enacs, "\x1b)0");
  EXPECT_EQ(caps.acsc, "qqxx");
  EXPECT_FALSE(ShowsColours(caps, nullptr));
}

TEST(TerminalCaps, ColoursWhereEightOrMoreOrNotDescribedUnlessNoColorIsSet) {
  struct Case {
    bool described;
    int colours;
    const char* no_color;
    bool shows;
  };
  // Zero colours means none when described, but unknown when not, so {false, 0, nullptr} still
  // shows colours.
  const Case cases[] = {
      {true, 256, nullptr, true}, {true, 8, nullptr, true},  {true, 2, nullptr, false},
      {true, 0, nullptr, false},  {false, 0, nullptr, true}, {true, 256, "1", false},
      {false, 0, "yes", false},   {true, 8, "", true},  // set, but empty: no request
  };
  for (const Case& c : cases) {
    TerminalCaps caps;
    caps.described = c.described;
    caps.colours = c.colours;
    EXPECT_EQ(ShowsColours(caps, c.no_color), c.shows)
        << c.described << " " << c.colours << " " << (c.no_color ? c.no_color : "(unset)");
  }
}

}  // namespace
}  // namespace keldar
