/*
 * Sizes are rounded by lrint, which follows the current floating-point mode, to-nearest-even by
 * default.
 */
#include "scenery/size_rules.h"

#include <cmath>

namespace keldar {

long RoundHalfEven(double value) { return std::lrint(value); }

long RaisedSize(double size) {
  constexpr double kTenth = static_cast<double>(0.1f);
  return RoundHalfEven(size * kTenth + size);
}

}  // namespace keldar
