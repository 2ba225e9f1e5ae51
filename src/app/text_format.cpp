/*
 * Centres text on an 80-column row and rounds numbers or turns them into text.
 */
#include "app/text_format.h"

#include <cmath>
#include <cstdio>

#include "services/video.h"

namespace keldar {

void CenterText(const int& row, const std::string& text, const int& attribute) {
  // 13 characters give 33.5, so column 33; more than 80 give a negative column.
  const int column = static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) / 2));
  PrintAt(text, row, column, attribute, 0, 0);
}

std::string NumberText(double value) {
  char buf[48];
  // Single precision shows 7 significant digits; %.7G drops trailing zeros and the point.
  std::snprintf(buf, sizeof buf, "%.7G", value);
  std::string digits = buf;
  // Negative zero would otherwise keep its sign and miss the leading blank.
  if (digits == "-0") digits = "0";
  return digits[0] == '-' ? digits : " " + digits;
}

std::string NumberDigits(double value) {
  std::string text = NumberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

// Relies on the default rounding mode: 2.5 gives 2, 3.5 gives 4.
long RoundHalfEven(double value) { return std::lrint(value); }

}  // namespace keldar
