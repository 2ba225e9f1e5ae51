#include "record/write_failure.h"

#include "record/number_text.h"
#include "services/platform.h"
#include "winkit/center_text.h"

namespace keldar {

namespace {

// About one second: the wait ends at the 19th tick boundary, 18 to 19 ticks from now.
constexpr int kShownTicks = 19;

}  // namespace

void ShowWriteFailure(Platform& platform, int error) {
  CenterText(platform.video, 22, NumberText(error), MakeAttr(15, 57));
  // Whatever ends the wait is taken and means nothing more.
  (void)platform.input.WaitKeyOrMouseFor(1, kShownTicks);
}

}  // namespace keldar
