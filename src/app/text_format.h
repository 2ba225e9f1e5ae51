// Text helpers shared by every screen: centring on the 80-column row, and numbers in the
// general decimal format.
#pragma once

#include <string>

namespace keldar {

// Writes the text from column (80 - length) / 2, rounded down, on page 0.
void CenterText(const int& row, const std::string& text, const int& attribute);

// A leading blank for zero and positive numbers, "-" for negative ones, then the digits;
// the value is rounded to 7 significant digits and whole values show no decimal point.
std::string NumberText(double value);
// The same without the leading blank of a non-negative number.
std::string NumberDigits(double value);

// The nearest integer, an exact half going to the even neighbour.
long RoundHalfEven(double value);

}  // namespace keldar
