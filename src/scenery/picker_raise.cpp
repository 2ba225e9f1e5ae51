// A scenery file size plus ten per cent.
#include "scenery/picker_raise.h"

#include "app/text_format.h"

namespace keldar {

long RaisedSize(const double& size) {
  constexpr double kTenth = static_cast<double>(0.1f);
  return RoundHalfEven(size * kTenth + size);
}

}  // namespace keldar
