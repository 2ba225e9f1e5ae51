// The start-up survey of the largest .SC1 and .DY1 files.
#include "scenery/size_survey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "scenery/scenery_test_dir.h"

namespace keldar {
namespace {

enum class Kind { File, Directory, Link };

// Only the name counts for every kind: `size` is used for a File alone and `target` for a Link
// alone. The defaults let a case write a plain file as just {name, size}.
struct Entry {
  std::string name;
  long size;
  Kind kind = Kind::File;
  std::string target{};  // what a link points at
};

// The expected sizes are held as decimal text and compared with what std::to_string makes of the
// survey's figures, so a result in a floating type would fail too: it would print with decimals.
struct SurveyCase {
  std::string label;
  std::vector<Entry> entries;
  std::string static_text;
  std::string dynamic_text;
};

// Test names and failure messages show a case by its label.
void PrintTo(const SurveyCase& c, std::ostream* os) { *os << c.label; }

// Each case runs on a fresh directory from SceneryTest, so the files of one case never add to the
// figures of another.
class SurveyTest : public testing::SceneryTest, public ::testing::WithParamInterface<SurveyCase> {};

TEST_P(SurveyTest, FindsTheLargestOfEachKind) {
  for (const Entry& e : GetParam().entries) {
    switch (e.kind) {
      case Kind::File: dir_.WriteScenery(e.name, e.size); break;
      case Kind::Directory: dir_.MakeDir(e.name); break;
      // The target is relative, so it is resolved from the directory the link lies in. It need not
      // exist, which is how DEAD.DY1 comes to point at nothing.
      case Kind::Link: std::filesystem::create_symlink(e.target, dir_.path() / e.name); break;
    }
  }
  const SurveyResult survey = SurveySceneryFiles(platform_.dos);
  EXPECT_EQ(std::to_string(survey.largest_static), GetParam().static_text);
  EXPECT_EQ(std::to_string(survey.largest_dynamic), GetParam().dynamic_text);
}

// The labels become part of the test names, so they must be unique and hold no blanks or
// punctuation. For the held size, 5L << 30 is 5368709120 bytes, more than 2147483647, the largest
// signed 32-bit number, which is the figure expected.
INSTANTIATE_TEST_SUITE_P(
    Directories, SurveyTest,
    ::testing::Values(
        SurveyCase{"NoFiles", {}, "0", "0"},
        SurveyCase{"SmallerFirst", {{"A.SC1", 40000}, {"B.SC1", 52300}}, "52300", "0"},
        SurveyCase{"LargerFirst", {{"A.SC1", 52300}, {"B.SC1", 40000}}, "52300", "0"},
        SurveyCase{"KindsApart",
                   {{"A.SC1", 100}, {"A.DY1", 7000}, {"B.DY1", 6999}, {"C.SC1", 99}},
                   "100",
                   "7000"},
        SurveyCase{"EqualLargest", {{"A.DY1", 5000}, {"B.DY1", 5000}}, "0", "5000"},
        SurveyCase{"OnlyNormalFilesOfTheExtension",
                   {{"WORLD.SC1", 0, Kind::Directory},
                    {".SC1", 90000},
                    {"SCENE.SC2", 80000},
                    {"SCENE.SC1", 10}},
                   "10",
                   "0"},
        SurveyCase{"LowerCaseNameCounts", {{"europe.sc1", 321}}, "321", "0"},
        // Of names that differ only in case, only the one its DOS name reaches counts.
        SurveyCase{"UpperCaseTwinCountsAlone",
                   {{"ALPS.SC1", 1000}, {"alps.sc1", 50000}, {"alps.DY1", 70000}, {"ALPS.DY1", 9}},
                   "1000",
                   "9"},
        SurveyCase{
            "FirstTwinInByteOrderCounts",
            {{"paris.SC1", 50000}, {"Paris.sc1", 3000}, {"pARIS.dy1", 20}, {"paris.dy1", 70}},
            "3000",
            "20"},
        SurveyCase{"TwinOfADirectoryCountsNothing",
                   {{"ALPS.SC1", 0, Kind::Directory}, {"alps.sc1", 50000}, {"B.SC1", 7}},
                   "7",
                   "0"},
        SurveyCase{"AboveTheWordLimit", {{"BIG.SC1", 70000}}, "70000", "0"},
        SurveyCase{"AboveSingleExactness", {{"HUGE.DY1", 16777216}}, "0", "16777216"},
        SurveyCase{"EmptyFileAlone", {{"NULL.SC1", 0}}, "0", "0"},
        SurveyCase{"HugeIsHeldAtTheLargestSize", {{"HUGE.SC1", 5L << 30}}, "2147483647", "0"},
        SurveyCase{"LinkCountsAsWhatItPointsAt",
                   {{"BIG.BIN", 9000},
                    {"LINK.SC1", 0, Kind::Link, "BIG.BIN"},
                    {"DEAD.DY1", 0, Kind::Link, "GONE.BIN"},
                    {"A.SC1", 5}},
                   "9000",
                   "0"}),
    [](const auto& info) { return info.param.label; });

using SurveyPathTest = testing::SceneryTest;

// A directory that is gone, or cannot be read, has nothing to survey.
TEST_F(SurveyPathTest, ADirectoryGoneGivesZero) {
  dir_.MakeDir("gone");
  dir_.WriteScenery("gone/A.SC1", 500);
  dir_.WriteScenery("gone/A.DY1", 50);
  // The result must be checked before it is dereferenced below, hence the ASSERT.
  DosResult<DirectoryOpening> opening = DirectoryOpening::Named("gone");
  ASSERT_TRUE(opening);
  // A second platform that shares the fixture's screen and files but works on the subdirectory.
  // The opening is moved into it and not used afterwards.
  Platform platform(screen_, files_, std::move(*opening));
  // Shows that the survey does reach the two files; without this the zeros below would prove
  // nothing.
  EXPECT_EQ(SurveySceneryFiles(platform.dos), (SurveyResult{500, 50}));
  // The directory still holds both files, so a plain remove would fail.
  std::filesystem::remove_all(dir_.path() / "gone");
  // The same platform is asked again, so sizes remembered from the first survey would show here as
  // 500 and 50.
  EXPECT_EQ(SurveySceneryFiles(platform.dos), (SurveyResult{0, 0}));
}

}  // namespace
}  // namespace keldar
