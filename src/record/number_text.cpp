#include "record/number_text.h"

#include <cstdio>

namespace keldar {

std::string NumberText(long value) {
  char buf[48];
  // Single precision shows 7 significant digits; %.7G drops trailing zeros and the point.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  const std::string digits = buf;
  return digits[0] == '-' ? digits : " " + digits;
}

}  // namespace keldar
