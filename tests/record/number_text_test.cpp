// Numbers as the program shows them: a blank or a minus sign, then at most 7 significant
// digits, with an exponent beyond them.
#include "record/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace keldar {
namespace {

TEST(NumberText, ShowsSevenSignificantDigitsAfterTheSign) {
  const struct {
    long value;
    std::string text;
  } cases[] = {
      {0, " 0"},
      {65536, " 65536"},
      {-1, "-1"},
      {9999999, " 9999999"},
      {12345678, " 1.234568E+07"},
      {-99999995, "-1E+08"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace keldar
