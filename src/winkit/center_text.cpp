/*
 * Computes a start column from the text's length, then prints there in a single call.
 */
#include "winkit/center_text.h"

#include <cmath>

#include "services/core/video.h"

namespace keldar {

void CenterText(Video& video, int row, std::string_view text, int attribute) {
  // Floating point keeps the subtraction signed: 10 characters start at column 35, while 83 give
  // -1.5, floored to -2.
  const int column = static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) / 2));
  video.PrintAt(text, row, column, attribute, 0, 0);
}

}  // namespace keldar
