// The scenery catalogue: one read of the directory gives its sceneries in the order the
// picker has always shown them, that of SortFarRecords over 12-byte blank-padded slots
// (each byte a signed number), whatever bytes the names hold.
#include "scenery/scenery_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scenery/scenery_test_dir.h"
#include "services/core/cp437.h"
#include "services/core/far_strings.h"

namespace keldar {
namespace {

using CatalogueTest = testing::SceneryTest;

// The rows of the catalogue, in its order.
std::vector<std::string> Rows(const SceneryCatalogue& catalogue) {
  std::vector<std::string> rows;
  for (long i = 0; i < catalogue.Count(); ++i) rows.emplace_back(catalogue.Row(i));
  return rows;
}

// The slots sorted as SortFarRecords sorts a table of them. The slots lie in 13-byte
// records keyed on their first 12 bytes, so that the sort compares them byte by byte rather
// than by the radix path that the catalogue's own sort shares.
std::vector<std::string> SortedAsFarRecords(std::vector<std::string> slots) {
  constexpr int kRecord = 13;
  std::vector<unsigned char> table(2 + slots.size() * kRecord, ' ');
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::copy(slots[i].begin(), slots[i].end(), table.begin() + 2 + i * kRecord);
  }
  SortFarRecords(FarBlock(table.data(), table.size()), 2, kRecord, 1, 12,
                 static_cast<long>(slots.size()));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto at = table.begin() + 2 + static_cast<std::ptrdiff_t>(i * kRecord);
    slots[i].assign(at, at + 12);
  }
  return slots;
}

TEST_F(CatalogueTest, ListsInTheOrderOfTheFarRecordSort) {
  // Names whose order turns on the dot, on punctuation around it, on bytes above 127
  // (which sort before every ASCII byte as signed numbers) and on the blanks that pad them.
  const std::vector<std::string> hosts = {
      "AB.SC1",        "AB-X.SC1",     "ABC.SC1",         "AB_.SC1",
      "A.SC1",         "ZZZZZZZZ.SC1", "12345678.SC1",    "~.SC1",
      "!BANG.SC1",     "{X}.SC1",      "caf\xc3\xa9.SC1", "\xc3\x89T\xc3\x89.SC1",
      "A\xc3\x9f.SC1", "\xc3\xb1.SC1", "a.b.SC1",         "x.SC1",
      "X1.SC1",        "X-1.SC1",      "X'1.SC1",         "$.SC1"};
  std::vector<std::string> slots;
  for (const std::string& host : hosts) {
    dir_.WriteScenery(host, 100);
    std::string dos = Utf8ToCp437(host);
    for (char& c : dos) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    if (dos == "A.B.SC1") continue;  // two dots: no 8.3 name, not listed
    slots.push_back(dos + std::string(12 - dos.size(), ' '));
  }
  const SceneryCatalogue catalogue = SceneryCatalogue::Read(platform_.dos, "*.SC1", 0);
  ASSERT_EQ(catalogue.Count(), static_cast<long>(slots.size()));
  EXPECT_EQ(Rows(catalogue), SortedAsFarRecords(slots));
  for (long i = 0; i < catalogue.Count(); ++i) {
    const std::string name = catalogue.Name(i);
    EXPECT_EQ(catalogue.Row(i).substr(0, name.size()), name);
    EXPECT_EQ(catalogue.Find(name), i) << name;
  }
  EXPECT_FALSE(catalogue.Find("NONE.SC1"));
}

// Of the directory's entries the catalogue lists the files of the pattern, each DOS name
// once; directories where the filter asks for them, never "." itself.
TEST_F(CatalogueTest, ListsFilesOrDirectoriesAsTheFilterAsks) {
  dir_.WriteScenery("ALPS.SC1", 1);
  dir_.WriteScenery("alps.sc1", 2);
  dir_.WriteScenery(".SC1", 3);
  dir_.WriteScenery("EUROPE.DY1", 4);
  dir_.MakeDir("WORLD.SC1");
  ASSERT_EQ(mkfifo((dir_.path() / "PIPE.SC1").c_str(), 0644), 0);
  std::filesystem::create_symlink("gone", dir_.path() / "DEAD.SC1");
  std::filesystem::create_symlink("ALPS.SC1", dir_.path() / "LINK.SC1");
  const auto names = [&](std::string_view pattern, int filter) {
    const SceneryCatalogue catalogue = SceneryCatalogue::Read(platform_.dos, pattern, filter);
    std::vector<std::string> listed;
    for (long i = 0; i < catalogue.Count(); ++i) listed.emplace_back(catalogue.Name(i));
    return listed;
  };
  EXPECT_EQ(names("*.SC1", 0), (std::vector<std::string>{"ALPS.SC1", "LINK.SC1"}));
  EXPECT_EQ(names("*.SC1", 16), (std::vector<std::string>{"WORLD.SC1"}));
  EXPECT_EQ(names("*.*", 16), (std::vector<std::string>{"..", "WORLD.SC1"}));
  EXPECT_EQ(names("*.EXE", 0), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace keldar
