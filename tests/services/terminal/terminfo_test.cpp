// terminfo descriptions read from their files, against the terminfo library itself: every
// description installed here, the places searched and their order under TERMINFO, HOME and
// TERMINFO_DIRS, and descriptions made byte by byte, well formed or garbled. Where the
// direct reading answers, the library must say the same; where it leaves the terminal to
// the library, ReadTerminalCaps still gives the library's answer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/terminal/terminal_caps.h"
#include "services/terminal/terminfo_entry.h"
#include "services/terminal/terminfo_search.h"
#include "support/temp_dir.h"

namespace keldar {

void PrintTo(const TerminalCaps& c, std::ostream* os) {
  *os << (c.described ? "described" : "not described") << " colours " << c.colours
      << (c.mouse ? " mouse" : "") << " acsc " << ::testing::PrintToString(c.acsc) << " smacs "
      << ::testing::PrintToString(c.smacs) << " rmacs " << ::testing::PrintToString(c.rmacs)
      << " enacs " << ::testing::PrintToString(c.enacs);
}

bool operator==(const TerminalCaps& a, const TerminalCaps& b) {
  return a.described == b.described && a.colours == b.colours && a.mouse == b.mouse &&
         a.acsc == b.acsc && a.smacs == b.smacs && a.rmacs == b.rmacs && a.enacs == b.enacs;
}

namespace {

namespace fs = std::filesystem;

void Set(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// The process's environment for the search, as the library reads it too.
void UseEnvironment(const std::optional<std::string>& terminfo,
                    const std::optional<std::string>& home,
                    const std::optional<std::string>& dirs) {
  Set("TERMINFO", terminfo);
  Set("HOME", home);
  Set("TERMINFO_DIRS", dirs);
  unsetenv("CC");
}

// Compiles terminfo source into the directory db with tic.
void Compile(const keldar::testing::TempDir& dir, const std::string& db,
             const std::string& source) {
  dir.Write("source.ti", source);
  const std::string tic = "tic -x -o '" + (dir.path() / db).string() + "' '" +
                          (dir.path() / "source.ti").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
}

// The places of this process's search that exist, each directory once: the library's list.
std::vector<std::string> ExistingPlaces() {
  std::vector<std::string> existing;
  std::vector<std::pair<dev_t, ino_t>> seen;
  const std::optional<std::vector<std::string>> places =
      TerminfoPlaces(TerminfoEnvironmentOfProcess());
  if (!places) return existing;
  for (const std::string& place : *places) {
    struct stat st {};
    if (stat(place.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) continue;
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    existing.push_back(place);
  }
  return existing;
}

// The direct reading answers, and as the library does.
void ExpectSameAsLibrary(const std::string& term) {
  SCOPED_TRACE(term);
  const TerminalCaps library = ReadTerminfoByLibrary(term, STDOUT_FILENO);
  const std::optional<TerminalCaps> direct =
      ReadTerminfoDirectly(term, TerminfoEnvironmentOfProcess());
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(*direct, library);
  EXPECT_TRUE(library.described);
}

TEST(TerminfoDirectly, EveryInstalledDescriptionReadsAsTheLibraryReadsIt) {
  keldar::testing::TempDir home;
  UseEnvironment(std::nullopt, home.path().string(), std::nullopt);
  const std::vector<std::string> directories = ExistingPlaces();
  std::set<std::string> names;
  for (const std::string& directory : directories) {
    if (!fs::is_directory(directory)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(directory)) {
      if (e.is_regular_file()) names.insert(e.path().filename().string());
    }
  }
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const TerminalCaps library = ReadTerminfoByLibrary(name, STDOUT_FILENO);
    const std::optional<TerminalCaps> direct =
        ReadTerminfoDirectly(name, TerminfoEnvironmentOfProcess());
    // Only a terminal the library refuses (a generic or hard-copy one) is left to it.
    EXPECT_EQ(direct.has_value(), library.described);
    if (direct) {
      EXPECT_EQ(*direct, library);
    }
    EXPECT_EQ(ReadTerminalCaps(name, STDOUT_FILENO), library);
  }
}

// The library's own list of the places it searches, as infocmp prints it: the same places
// in the same order, once those that do not exist and those met before are dropped.
TEST(TerminfoDirectly, SearchesTheLibrarysDirectoriesInItsOrder) {
  keldar::testing::TempDir dir;
  dir.MakeDir("a");
  dir.MakeDir("b");
  dir.MakeDir("home/.terminfo");
  const std::string a = (dir.path() / "a").string();
  const std::string b = (dir.path() / "b").string();
  fs::create_directory_symlink(a, dir.path() / "a-link");
  const std::string home = (dir.path() / "home").string();
  struct Case {
    std::optional<std::string> terminfo, home, dirs;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      {b, home, a + ":" + b},
      {std::nullopt, home, ":" + b + "::" + a},
      {a + ":" + b, std::nullopt, (dir.path() / "a-link").string() + ":/nonexistent"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    UseEnvironment(c.terminfo, c.home, c.dirs);
    std::string listed;
    if (FILE* p = popen("infocmp -D", "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, p) != nullptr) listed += buf;
      pclose(p);
    }
    std::string ours;
    for (const std::string& d : ExistingPlaces()) ours += d + "\n";
    EXPECT_EQ(ours, listed) << c.terminfo.value_or("-") << " " << c.home.value_or("-") << " "
                            << c.dirs.value_or("-");
  }
}

// The same terminal described in several places, each with its own number of colours: the
// one found is the library's.
TEST(TerminfoDirectly, TakesTheDescriptionTheLibraryFindsFirst) {
  keldar::testing::TempDir dir;
  for (const char* db : {"one", "two", "home/.terminfo"}) {
    Compile(dir, db,
            std::string("keldar-where|found in ") + db + ",\n\tcolors#" +
                std::to_string(std::string(db).size()) + ",\n");
  }
  Compile(dir, "two", "xterm|a shadow of the system's,\n\tcolors#3,\n");
  const std::string one = (dir.path() / "one").string();
  const std::string two = (dir.path() / "two").string();
  const std::string home = (dir.path() / "home").string();
  UseEnvironment(one, home, two);
  ExpectSameAsLibrary("keldar-where");
  UseEnvironment(std::nullopt, home, two);
  ExpectSameAsLibrary("keldar-where");
  UseEnvironment(std::nullopt, std::nullopt, "/nonexistent:" + two + ":" + one);
  ExpectSameAsLibrary("keldar-where");
  ExpectSameAsLibrary("xterm");
  // A file where a directory is looked for holds nothing.
  dir.Write("plain-file", "keldar-where");
  UseEnvironment((dir.path() / "plain-file").string(), std::nullopt, two);
  ExpectSameAsLibrary("keldar-where");
  // TERMINFO is split at colons as well.
  UseEnvironment(two + ":" + one, std::nullopt, std::nullopt);
  ExpectSameAsLibrary("keldar-where");
  // (An empty part, which stands for the library's own directory, is in the list test
  // above: the library loses what it makes for one when its next list is made.)
}

// A garbled description, one the library refuses, a name it would not look up, a variable
// that may hold a description itself: left to the library, whose answer is kept.
TEST(TerminfoDirectly, LeavesToTheLibraryWhatItWouldNotSimplyTake) {
  keldar::testing::TempDir dir;
  Compile(dir, "good", "keldar-left|a good one,\n\tcolors#8,\n");
  Compile(dir, "good",
          "keldar-generic|generic,\n\tgn, clear=\\E[H\\E[J, cup=\\E[%i%p1%d;%p2%dH,\n");
  Compile(dir, "good", "keldar-hardcopy|hard copy,\n\thc,\n");
  Compile(dir, "good", "keldar-cmdch|command character,\n\tcmdch=%, smacs=%(0,\n");
  dir.MakeDir("bad/k");
  dir.Write("bad/k/keldar-left", std::string("\x1a\x01garbled", 9));
  const std::string good = (dir.path() / "good").string();
  UseEnvironment((dir.path() / "bad").string(), std::nullopt, good);
  for (const char* term : {"keldar-left", "keldar-generic", "keldar-hardcopy"}) {
    SCOPED_TRACE(term);
    EXPECT_FALSE(ReadTerminfoDirectly(term, TerminfoEnvironmentOfProcess()));
    EXPECT_EQ(ReadTerminalCaps(term, STDOUT_FILENO), ReadTerminfoByLibrary(term, STDOUT_FILENO));
  }
  EXPECT_TRUE(ReadTerminalCaps("keldar-left", STDOUT_FILENO).described);
  EXPECT_FALSE(ReadTerminalCaps("keldar-hardcopy", STDOUT_FILENO).described);

  // The library leaves a command character as it is, whatever CC says.
  setenv("CC", "!", 1);
  ExpectSameAsLibrary("keldar-cmdch");
  EXPECT_EQ(ReadTerminalCaps("keldar-cmdch", STDOUT_FILENO).smacs, "%(0");
  unsetenv("CC");

  for (const char* term : {".", "..", "x/y", "x:y", "keldar-no-such-terminal"}) {
    EXPECT_FALSE(ReadTerminfoDirectly(term, TerminfoEnvironmentOfProcess())) << term;
  }
  for (const char* held : {"hex:1a01", "b64:GgE"}) {
    const TerminfoEnvironment quick{held, std::nullopt, std::nullopt, false};
    EXPECT_FALSE(TerminfoPlaces(quick)) << held;
    const TerminfoEnvironment in_list{std::nullopt, std::nullopt, std::string("/x:") + held, false};
    EXPECT_FALSE(TerminfoPlaces(in_list)) << held;
  }
}

// A process with other IDs than its own: the library ignores the variables, and so does
// the search.
TEST(TerminfoDirectly, AnElevatedProcessSearchesOnlyTheLibrarysDirectories) {
  keldar::testing::TempDir dir;
  dir.MakeDir("mine");
  const std::string mine = (dir.path() / "mine").string();
  const TerminfoEnvironment plain{mine, std::nullopt, mine, false};
  const TerminfoEnvironment elevated{mine, std::nullopt, mine, true};
  const TerminfoEnvironment none{std::nullopt, std::nullopt, std::nullopt, false};
  EXPECT_EQ(TerminfoPlaces(plain)->front(), mine);
  EXPECT_EQ(*TerminfoPlaces(elevated), *TerminfoPlaces(none));
}

// Descriptions made byte by byte as term(5) lays them out. Those not taken are garbled as
// the library's own checks see them (at their strictest): it may still make something of
// them, and is left to.
struct Description {
  bool wide = false;  // 32-bit numbers
  std::string names = "keldar-made|made here";
  std::vector<int> booleans;
  std::vector<long> numbers;
  std::vector<int> offsets;  // of the strings, in the table
  std::string table;
  std::string extended;  // the extended section's bytes, after the padding
  std::size_t cut = 0;   // bytes left off the end
  std::string Bytes() const {
    std::string out;
    const auto put16 = [&](long v) {
      out += static_cast<char>(v & 0xFF);
      out += static_cast<char>((v >> 8) & 0xFF);
    };
    put16(wide ? 01036 : 0432);
    put16(static_cast<long>(names.size() + 1));
    put16(static_cast<long>(booleans.size()));
    put16(static_cast<long>(numbers.size()));
    put16(static_cast<long>(offsets.size()));
    put16(static_cast<long>(table.size()));
    out += names;
    out += '\0';
    for (int b : booleans) out += static_cast<char>(b);
    if (out.size() % 2 != 0) out += '\0';
    for (long n : numbers) {
      put16(n);
      if (wide) put16(n >> 16);
    }
    for (int o : offsets) put16(o);
    out += table;
    if (!extended.empty()) {
      if (table.size() % 2 != 0) out += '\0';
      out += extended;
    }
    out.resize(out.size() - cut);
    return out;
  }
};

// The standard tables up to kmous, with colours and the line-drawing strings set.
Description Standard() {
  Description d;
  d.booleans.assign(8, 0);
  d.numbers.assign(14, -1);
  d.numbers[13] = 256;
  d.offsets.assign(356, -1);
  const char table[] = "\x1b(0\0\x1b(B\0qqxx\0\x1b[M";
  d.table = std::string(table, sizeof table);
  d.offsets[25] = 0;
  d.offsets[38] = 4;
  d.offsets[146] = 8;
  d.offsets[355] = 13;
  return d;
}

// An extended section of one boolean and one string capability, named (the second name
// missing unless names_whole).
std::string Extended(bool names_whole) {
  std::string out;
  const auto put16 = [&](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  const char names[] = "ab\0XB\0XS";
  const std::string table(names, sizeof names);
  put16(1);  // booleans
  put16(0);  // numbers
  put16(1);  // strings
  put16(3);  // offsets in all
  put16(static_cast<int>(table.size()));
  out += '\1';
  out += '\0';                  // padding after the booleans
  put16(0);                     // the string's value
  put16(0);                     // first name, after the values
  put16(names_whole ? 3 : -1);  // second name
  out += table;
  return out;
}

struct MadeCase {
  const char* what;
  bool taken;  // read directly, not left to the library
  Description description;
};
void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.what; }

std::vector<MadeCase> MadeCases() {
  std::vector<MadeCase> cases;
  const auto add = [&](const char* what, bool taken, auto change) {
    Description d = Standard();
    change(d);
    cases.push_back({what, taken, d});
  };
  add("standard", true, [](Description&) {});
  add("32-bit numbers", true, [](Description& d) {
    d.wide = true;
    d.numbers[13] = 16777216;
  });
  add("cancelled colours", true, [](Description& d) { d.numbers[13] = -2; });
  add("negative colours", true, [](Description& d) { d.numbers[13] = -7; });
  add("no numbers", true, [](Description& d) { d.numbers.clear(); });
  add("cancelled string", true, [](Description& d) { d.offsets[25] = -2; });
  add("offset past the table", true, [](Description& d) { d.offsets[146] = 400; });
  add("offset at the table's end", false,
      [](Description& d) { d.offsets[146] = static_cast<int>(d.table.size()); });
  add("negative offset", false, [](Description& d) { d.offsets[38] = -3; });
  add("string without its NUL", true, [](Description& d) {
    d.table.back() = 'M';
    d.table += "M";
  });
  add("odd names and booleans", true, [](Description& d) { d.booleans.push_back(0); });
  add("hard copy cancelled", true, [](Description& d) { d.booleans[7] = -2; });
  add("too many booleans", false, [](Description& d) { d.booleans.assign(45, 0); });
  add("too many strings", false, [](Description& d) { d.offsets.assign(415, -1); });
  add("cut in the numbers", false, [](Description& d) {
    d.offsets.clear();
    d.table.clear();
    d.cut = 5;
  });
  add("extended section", true, [](Description& d) { d.extended = Extended(true); });
  add("extended section, a name missing", false,
      [](Description& d) { d.extended = Extended(false); });
  add("extended section, negative count", false, [](Description& d) {
    d.extended = Extended(true);
    d.extended[0] = '\xff';
    d.extended[1] = '\xff';
  });
  add("extended header of zeros", true, [](Description& d) { d.extended = std::string(10, '\0'); });
  return cases;
}

class MadeDescription : public ::testing::TestWithParam<MadeCase> {};

TEST_P(MadeDescription, ReadsAsTheLibraryReadsIt) {
  const MadeCase& c = GetParam();
  keldar::testing::TempDir dir;
  dir.MakeDir("db/k");
  const std::string bytes = c.description.Bytes();
  dir.Write("db/k/keldar-made", bytes);
  UseEnvironment((dir.path() / "db").string(), std::nullopt, std::nullopt);
  const TerminalCaps library = ReadTerminfoByLibrary("keldar-made", STDOUT_FILENO);
  EXPECT_EQ(ParseTerminfoEntry(bytes).has_value(), c.taken);
  const std::optional<TerminalCaps> direct =
      ReadTerminfoDirectly("keldar-made", TerminfoEnvironmentOfProcess());
  EXPECT_EQ(direct.has_value(), c.taken);
  if (direct) {
    EXPECT_EQ(*direct, library);
  }
  EXPECT_EQ(ReadTerminalCaps("keldar-made", STDOUT_FILENO), library);
}

INSTANTIATE_TEST_SUITE_P(Bytes, MadeDescription, ::testing::ValuesIn(MadeCases()),
                         [](const ::testing::TestParamInfo<MadeCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p != '\0'; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
}  // namespace keldar
