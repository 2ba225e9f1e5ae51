// The directory at a glance: every scenery the picker lists, each with the details the
// picker shows for it when it is highlighted, however its files are named, linked or
// twinned; and each file of the static extension that the picker leaves out, with why.
#include "scenery/scenery_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "scenery/scenery_catalogue.h"
#include "scenery/scenery_test_dir.h"

namespace keldar {

namespace dos {
// Shown where a comparison fails; gtest finds it beside the type.
void PrintTo(const LeftOutEntry& e, std::ostream* os) {
  *os << "{" << ::testing::PrintToString(e.host) << ", why " << static_cast<int>(e.why) << ", twin "
      << ::testing::PrintToString(e.twin) << "}";
}
}  // namespace dos

namespace {

using ListingTest = testing::SceneryTest;
using Why = dos::LeftOutEntry::Why;

TEST_F(ListingTest, EachSceneryIsWhatThePickerShowsOfIt) {
  // Enough sceneries to be read on several threads, and every kind of pair of files:
  // twins of either file, links, a dynamic file that is no file, short and sparse files,
  // text with control bytes.
  for (int i = 0; i < 700; ++i) {
    const std::string stem = "S" + std::to_string(i);
    dir_.WriteScenery(stem + ".SC1", 43 + i * 37, "Scenery number " + std::to_string(i));
    if (i % 3 == 0) dir_.WriteScenery(stem + (i % 2 == 0 ? ".DY1" : ".dy1"), 100 + i);
  }
  dir_.WriteScenery("ALPS.SC1", 59990, "The Alps\x1b\x07\n");
  dir_.WriteScenery("alps.sc1", 5);
  dir_.WriteScenery("alps.dy1", 20455);
  dir_.WriteScenery("Paris.sc1", 3000, "Paris, the first in byte order");
  dir_.WriteScenery("paris.SC1", 7000, "Paris, the second");
  dir_.WriteScenery("paris.DY1", 400);
  dir_.WriteScenery("SHORT.SC1", 10, "cut");
  dir_.WriteScenery("HUGE.SC1", 3'000'000'000L, "larger than DOS can tell");
  std::filesystem::create_symlink("ALPS.SC1", dir_.File("LINKED.SC1"));
  dir_.WriteScenery("ROME.SC1", 200);
  dir_.MakeDir("ROME.DY1");
  dir_.WriteScenery("OSLO.SC1", 300);
  std::filesystem::create_symlink("nowhere", dir_.File("OSLO.DY1"));

  const SceneryListing listing = ListSceneries(platform_.dos);
  const SceneryCatalogue catalogue = SceneryCatalogue::Read(platform_.dos, "*.SC1", 0);
  ASSERT_EQ(static_cast<long>(listing.sceneries.size()), catalogue.Count());
  for (long i = 0; i < catalogue.Count(); ++i) {
    const ListedScenery& listed = listing.sceneries[static_cast<std::size_t>(i)];
    SCOPED_TRACE(listed.name);
    EXPECT_EQ(listed.name, catalogue.Name(i));
    const DosResult<SceneryDetails> shown = ReadSceneryFiles(platform_.dos, listed.name);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(listed.details);
    EXPECT_EQ(*listed.details, *shown);
  }
  EXPECT_EQ(listing.read_error, 0);
  // The picker's own sizes, to be sure the comparison was with something.
  const auto alps = std::find_if(listing.sceneries.begin(), listing.sceneries.end(),
                                 [](const ListedScenery& s) { return s.name == "ALPS.SC1"; });
  ASSERT_NE(alps, listing.sceneries.end());
  EXPECT_EQ(alps->details->sizes, (SceneryFileSizes{59990, 20455, true}));
  EXPECT_EQ(alps->details->text.substr(0, 11), "The Alps\x1b\x07\n");
}

TEST_F(ListingTest, LeftOutFilesAreToldWithWhy) {
  dir_.WriteScenery("ALPS.SC1", 100);
  dir_.WriteScenery("alps.sc1", 100);
  dir_.WriteScenery("Paris.sc1", 100);
  dir_.WriteScenery("paris.SC1", 100);
  dir_.WriteScenery("Grand Canyon.SC1", 100);
  dir_.WriteScenery("A\x1b]0;X\x07.SC1", 100);
  dir_.WriteScenery("TOOLONGNM.SC1", 100);
  dir_.WriteScenery("\xe6\x97\xa5.SC1", 100);  // a character code page 437 lacks
  dir_.WriteScenery(".SC1", 100);
  dir_.MakeDir("DIR.SC1");
  std::filesystem::create_symlink("DIR.SC1", dir_.File("TODIR.SC1"));
  std::filesystem::create_symlink("nowhere", dir_.File("LOST.SC1"));
  ASSERT_EQ(mkfifo(dir_.File("PIPE.SC1").c_str(), 0644), 0);
  // The upper-case twin is what the name reaches, even where it cannot be listed.
  dir_.MakeDir("ROME.SC1");
  dir_.WriteScenery("rome.sc1", 100);
  // Not of the extension: never told.
  dir_.WriteScenery("X.SC1.BAK", 100);
  dir_.WriteScenery("ALPS.DY1", 100);
  dir_.MakeDir("FOLDER.DY1");

  const SceneryListing listing = ListSceneries(platform_.dos);
  const std::vector<dos::LeftOutEntry> expected = {
      {".SC1", Why::Hidden, "", 0},
      {"A\x1b]0;X\x07.SC1", Why::NotDosName, "", 0},
      {"DIR.SC1", Why::Directory, "", 0},
      {"Grand Canyon.SC1", Why::NotDosName, "", 0},
      {"LOST.SC1", Why::DanglingLink, "", 0},
      {"PIPE.SC1", Why::NotAFile, "", 0},
      {"ROME.SC1", Why::Directory, "", 0},
      {"TODIR.SC1", Why::Directory, "", 0},
      {"TOOLONGNM.SC1", Why::NotDosName, "", 0},
      {"alps.sc1", Why::CaseTwin, "ALPS.SC1", 0},
      {"paris.SC1", Why::CaseTwin, "Paris.sc1", 0},
      {"rome.sc1", Why::CaseTwin, "ROME.SC1", 0},
      {"\xe6\x97\xa5.SC1", Why::NotDosName, "", 0},
  };
  EXPECT_EQ(listing.left_out, expected);
  std::vector<std::string> names;
  for (const ListedScenery& scenery : listing.sceneries) names.push_back(scenery.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ALPS.SC1", "PARIS.SC1"}));
}

TEST_F(ListingTest, ADirectoryThatCannotBeReadListsNothingAndSaysWhy) {
  dir_.WriteScenery("ALPS.SC1", 100);
  files_.FailDirectoryOpens(EACCES);
  const SceneryListing listing = ListSceneries(platform_.dos);
  EXPECT_TRUE(listing.sceneries.empty());
  EXPECT_TRUE(listing.left_out.empty());
  EXPECT_EQ(listing.read_error, EACCES);
}

}  // namespace
}  // namespace keldar
