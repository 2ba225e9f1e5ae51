// The filter of names: a name added is always a "maybe", in any case of its letters; of
// names never added few are, up to the number it was made for.
#include "services/dos/dos_name_filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace keldar::dos {
namespace {

std::string Name(const char* format, int i) {
  char name[32];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

TEST(NameFilter, NeverSaysNoOfANameAddedAndRarelyMaybeOfOthers) {
  for (const int names : {0, 10, 1000, 100000}) {
    SCOPED_TRACE(names);
    NameFilter filter(static_cast<std::size_t>(names));
    for (int i = 0; i < names; ++i) filter.Add(Name("n%07d.sc1", i));
    for (int i = 0; i < names; ++i) {
      ASSERT_TRUE(filter.MayHold(Name("n%07d.sc1", i)));
      ASSERT_TRUE(filter.MayHold(Name("N%07d.SC1", i)));
      ASSERT_TRUE(filter.MayHold(Name("N%07d.Sc1", i)));
    }
    int maybes = 0;
    const int others = 20000;
    for (int i = 0; i < others; ++i) maybes += filter.MayHold(Name("x%07d.sc1", i)) ? 1 : 0;
    EXPECT_LT(maybes, others / 10);
  }
}

TEST(NameFilter, BytesOutsideAsciiAreTakenAsTheyAre) {
  NameFilter filter(10);
  filter.Add("caf\xc3\xa9.sc1");
  EXPECT_TRUE(filter.MayHold("CAF\xc3\xa9.SC1"));
  EXPECT_FALSE(filter.MayHold("CAF\xc3\x89.SC1"));  // É is another letter, not another case
}

}  // namespace
}  // namespace keldar::dos
