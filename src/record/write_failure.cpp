#include "record/write_failure.h"

#include "record/config_record.h"
#include "record/number_text.h"
#include "record/update_reports.h"
#include "services/platform.h"
#include "winkit/center_text.h"

namespace keldar {

namespace {

// About one second: the wait ends at the 19th tick boundary, 18 to 19 ticks from now.
constexpr int kShownTicks = 19;

constexpr int kNumberRow = 22;
constexpr int kLineRow = 23;

}  // namespace

void ShowUpdateTrouble(Platform& platform, const RecordUpdate& update) {
  const int attr = MakeAttr(15, 57);
  if (update.locked_out) {
    CenterText(platform.video, kLineRow, " CONFIG.AD1 locked by another program ", attr);
  } else if (!update.opened || update.Done()) {
    return;
  }
  if (update.opened && !update.written) {
    CenterText(platform.video, kNumberRow, NumberText(update.error), attr);
  }
  if (update.replaced) {
    CenterText(platform.video, kLineRow, " CONFIG.AD1 replaced during the write ", attr);
  } else if (update.not_put_back.Any()) {
    CenterText(platform.video, kLineRow, " The old record could not be put back ", attr);
    platform.surface.ReportAtEnd(NotPutBackReport(ShownRecordName(platform), update.not_put_back));
  }
  // Whatever ends the wait is taken and means nothing more.
  (void)platform.input.WaitKeyOrMouseFor(1, kShownTicks);
}

DialogueResult ShownUpdateEnd(Platform& platform, const RecordUpdate& update,
                              const RecordValues& values, int record_unchanged) {
  ShowUpdateTrouble(platform, update);
  // After a failed write the record holds its old bytes again, or whatever putting them
  // back left: the menu reads it again, so the panel shows what the file holds.
  return {values, update.opened ? record_unchanged : 1, update.not_put_back.Any() ? 1 : 0};
}

}  // namespace keldar
