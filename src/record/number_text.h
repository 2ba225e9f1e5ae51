// Numbers as the program shows them: the general decimal format.
#pragma once

#include <string>

namespace keldar {

// A leading blank for zero and positive numbers, "-" for negative ones, then the digits;
// the value is rounded to 7 significant digits and whole values show no decimal point.
std::string NumberText(double value);

}  // namespace keldar
