// Sceneries whose names differ only in case, and dynamic files that come and go while the
// list is shown: the list holds each DOS name once, and the details and the choice are those
// of the file the name reaches as the directory is at that moment, in a directory just made
// and in one that has stood still long enough for its listing to be kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "scenery/picker_test_support.h"

namespace keldar {
namespace {

using namespace testing;  // the picker fixture and the key constants

// A listing read in the same moment as the directory's last change is not kept: a directory
// left this long is read once and then answers from what was read.
void LetTheDirectorySettle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

struct TwinCase {
  std::string label;
  std::vector<std::pair<std::string, long>> files;  // name, size
  std::vector<std::string> listed;
  long static_size;   // of the file the first name reaches
  long dynamic_size;  // -1: none
};
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.label; }

class PickerTwinsTest : public PickerTest,
                        public ::testing::WithParamInterface<std::tuple<TwinCase, bool>> {};

TEST_P(PickerTwinsTest, EachNameOnceAsTheFileItReaches) {
  const auto& [c, settled] = GetParam();
  for (const auto& [name, size] : c.files) dir_.WriteScenery(name, size, name);
  if (settled) LetTheDirectorySettle();
  Keys({kEnter});
  const PickOutcome out = Pick();
  std::vector<std::string> listed = ListNames();
  listed.resize(c.listed.size());
  EXPECT_EQ(listed, c.listed);
  EXPECT_EQ(ListNames()[c.listed.size()], "");
  EXPECT_EQ(out.result, c.listed.front());
  ASSERT_TRUE(out.sizes);
  EXPECT_EQ(out.sizes->static_size, c.static_size);
  EXPECT_EQ(out.sizes->has_dynamic, c.dynamic_size >= 0);
  if (c.dynamic_size >= 0) {
    EXPECT_EQ(out.sizes->dynamic_size, c.dynamic_size);
  }
  EXPECT_EQ(Details(12).substr(0, 15 + std::to_string(c.static_size).size()),
            "STATIC SIZE  = " + std::to_string(c.static_size));
}

INSTANTIATE_TEST_SUITE_P(
    Names, PickerTwinsTest,
    ::testing::Combine(
        ::testing::Values(
            TwinCase{"UpperCaseBesideLower",
                     {{"ALPS.SC1", 1000}, {"alps.sc1", 50000}},
                     {"ALPS.SC1"},
                     1000,
                     -1},
            TwinCase{"NoUpperCase",
                     {{"paris.SC1", 7000}, {"Paris.sc1", 3000}, {"paris.dy1", 40}},
                     {"PARIS.SC1"},
                     3000,
                     40},
            TwinCase{"DynamicTwins",
                     {{"rome.sc1", 500}, {"rome.DY1", 60}, {"Rome.dy1", 80}, {"ZULU.SC1", 1}},
                     {"ROME.SC1", "ZULU.SC1"},
                     500,
                     80}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).label + (std::get<1>(info.param) ? "Settled" : "Fresh");
    });

// A dynamic file made, taken away or renamed while the list is shown counts as it is when
// its scenery is highlighted again.
struct ChangeCase {
  std::string label;
  std::function<void(const SceneryDir&)> change;
  std::string dynamic_line;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.label; }

class PickerDynamicChangeTest : public PickerTest,
                                public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PickerDynamicChangeTest, CountsAsItIsNow) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  dir_.WriteScenery("BALI.SC1", 2000);
  dir_.WriteScenery("BALI.DY1", 300);
  dir_.WriteScenery("old.dy1", 77);
  LetTheDirectorySettle();
  std::string before;
  screen_.Do([&] {
    before = Details(13);
    GetParam().change(dir_);
  });
  // Away and back: the details of ALPS are read again.
  Keys({kDown, kUp, kEscape});
  const PickOutcome out = Pick();
  EXPECT_EQ(out.result, "");
  EXPECT_EQ(before, Padded("DYNAMIC SIZE = No File       "));
  EXPECT_EQ(HighlightedListRow(), 1);
  EXPECT_EQ(Details(13), Padded(GetParam().dynamic_line));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PickerDynamicChangeTest,
    ::testing::Values(
        ChangeCase{"UpperCaseMade", [](const SceneryDir& d) { d.WriteScenery("ALPS.DY1", 500); },
                   "DYNAMIC SIZE = 500   550  "},
        ChangeCase{"LowerCaseMade", [](const SceneryDir& d) { d.WriteScenery("alps.dy1", 600); },
                   "DYNAMIC SIZE = 600   660  "},
        ChangeCase{"MixedCaseMade", [](const SceneryDir& d) { d.WriteScenery("Alps.Dy1", 700); },
                   "DYNAMIC SIZE = 700   770  "},
        ChangeCase{"RenamedToIt",
                   [](const SceneryDir& d) {
                     std::filesystem::rename(d.path() / "old.dy1", d.path() / "alps.DY1");
                   },
                   "DYNAMIC SIZE = 77   85  "},
        ChangeCase{"DirectoryMade", [](const SceneryDir& d) { d.MakeDir("ALPS.DY1"); },
                   "DYNAMIC SIZE = No File       "},
        ChangeCase{"OtherFileMade", [](const SceneryDir& d) { d.WriteScenery("ALPS.DY2", 5); },
                   "DYNAMIC SIZE = No File       "}),
    [](const auto& info) { return info.param.label; });

TEST_F(PickerTest, ADynamicFileTakenAwayCountsAsGone) {
  dir_.WriteScenery("ALPS.SC1", 1000);
  dir_.WriteScenery("ALPS.DY1", 400);
  dir_.WriteScenery("BALI.SC1", 2000);
  LetTheDirectorySettle();
  std::string before;
  screen_.Do([&] {
    before = Details(13);
    dir_.Remove("ALPS.DY1");
  });
  Keys({kDown, kUp, kEscape});
  Pick();
  EXPECT_EQ(before, Padded("DYNAMIC SIZE = 400   440  "));
  EXPECT_EQ(Details(13), Padded("DYNAMIC SIZE = No File       "));
}

}  // namespace
}  // namespace keldar
