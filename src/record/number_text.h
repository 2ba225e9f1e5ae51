// Numbers as the program shows them: the general decimal format.
#pragma once

#include <string>

namespace keldar {

// A leading blank for zero and positive numbers, "-" for negative ones, then the digits;
// a number of more than 7 digits is rounded to 7 significant ones and shown with an
// exponent, as single precision shows it.
std::string NumberText(long value);

}  // namespace keldar
