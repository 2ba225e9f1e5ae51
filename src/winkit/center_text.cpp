#include "winkit/center_text.h"

#include <cmath>

#include "services/core/video.h"

namespace keldar {

void CenterText(const int& row, const std::string& text, const int& attribute) {
  const int column = static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) / 2));
  PrintAt(text, row, column, attribute, 0, 0);
}

}  // namespace keldar
