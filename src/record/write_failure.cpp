#include "record/write_failure.h"

#include "record/number_text.h"
#include "services/core/input.h"
#include "services/core/video.h"
#include "winkit/center_text.h"

namespace keldar {

namespace {

// About one second: the wait ends at the 19th tick boundary, 18 to 19 ticks from now.
constexpr int kShownTicks = 19;

}  // namespace

void ShowWriteFailure(const int& error) {
  CenterText(22, NumberText(error), MakeAttrValue(15, 57));
  int ch = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrMouseFor(1, kShownTicks, ch, scan, left, right);
}

}  // namespace keldar
