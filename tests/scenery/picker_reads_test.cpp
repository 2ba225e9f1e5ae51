// What the picker costs in directory reads: the list and every highlighted scenery's
// details come from a bounded number of reads, however many keys move the highlight, also
// where no scenery has a dynamic file and where the names are not in upper case.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

#include "scenery/picker_test_support.h"

namespace keldar {
namespace {

using namespace testing;  // the picker fixture and the key constants

struct ReadsCase {
  std::string label;
  const char* name_format;  // of the i-th static scenery
};
void PrintTo(const ReadsCase& c, std::ostream* os) { *os << c.label; }

class PickerReadsTest : public PickerTest, public ::testing::WithParamInterface<ReadsCase> {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 300; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, GetParam().name_format, i);
      dir_.WriteScenery(name, 100 + i);
    }
    // A listing read in the same moment as the directory's last change is not kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }

  // The directory reads of one picker run over the keys, repeated `rounds` times, that ends
  // with Escape.
  long ReadsOfARun(int rounds) {
    for (int r = 0; r < rounds; ++r) {
      Keys({kPgDn, kPgDn, kDown, kEnd, kUp, kPgUp, kHome, kDown, kDown, kPgDn});
    }
    Keys({kEscape});
    const long before = files_.DirectoryReads();
    EXPECT_EQ(Pick().result, "");
    return files_.DirectoryReads() - before;
  }
};

TEST_P(PickerReadsTest, KeysCostNoDirectoryReads) {
  const long few = ReadsOfARun(1);
  const long many = ReadsOfARun(40);
  EXPECT_LE(few, 2);
  EXPECT_EQ(many, few);
  // The details followed the highlight all the same: the keys end on name 16.
  EXPECT_EQ(HighlightedListRow(), 3);
  EXPECT_EQ(Details(12), Padded("STATIC SIZE  = 116   128  "));
  EXPECT_EQ(Details(13), Padded("DYNAMIC SIZE = No File       "));
}

INSTANTIATE_TEST_SUITE_P(Names, PickerReadsTest,
                         ::testing::Values(ReadsCase{"UpperCase", "S%03d.SC1"},
                                           ReadsCase{"LowerCase", "s%03d.sc1"},
                                           ReadsCase{"MixedCase", "Sc%03d.Sc1"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace keldar
