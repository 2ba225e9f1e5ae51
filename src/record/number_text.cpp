#include "record/number_text.h"

#include <cstdio>

namespace keldar {

std::string NumberText(double value) {
  char buf[48];
  // Single precision shows 7 significant digits; %.7G drops trailing zeros and the point.
  std::snprintf(buf, sizeof buf, "%.7G", value);
  std::string digits = buf;
  if (digits == "-0") digits = "0";
  return digits[0] == '-' ? digits : " " + digits;
}

}  // namespace keldar
