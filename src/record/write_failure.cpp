#include "record/write_failure.h"

#include <cerrno>
#include <string>

#include "record/config_record.h"
#include "record/number_text.h"
#include "record/update_reports.h"
#include "services/dos/dos_errors.h"
#include "services/platform.h"
#include "winkit/center_text.h"

namespace keldar {

namespace {

// About one second: the wait ends at the 19th tick boundary, 18 to 19 ticks from now.
constexpr int kShownTicks = 19;

constexpr int kNumberRow = 22;
constexpr int kLineRow = 23;

// Row 23's line for a record that could not be opened for writing, in the words of the
// lock's line.
std::string CannotOpenLine(const RecordUpdate& update) {
  if (update.locked_out) return " CONFIG.AD1 locked by another program ";
  if (update.open_error == dos::kNotRegularFile) return " CONFIG.AD1 is not a regular file ";
  const int cause = update.open_cause;
  if (cause == EACCES || cause == EPERM || cause == EROFS) return " CONFIG.AD1 is read-only ";
  return " CONFIG.AD1: " + OpenFailureReason(update.open_error, cause) + " ";
}

}  // namespace

void ShowUpdateTrouble(Platform& platform, const RecordUpdate& update) {
  const int attr = MakeAttr(15, 57);
  if (!update.opened) {
    CenterText(platform.video, kLineRow, CannotOpenLine(update), attr);
    platform.surface.ReportAtEnd(CannotWriteReport(ShownRecordName(platform), update));
  } else if (update.Done()) {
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

DialogueOutcome OutcomeOf(const RecordUpdate& update) {
  if (!update.opened) return DialogueOutcome::NotOpened;
  return update.written ? DialogueOutcome::Written : DialogueOutcome::Failed;
}

DialogueResult FinishDialogue(Platform& platform, const RecordUpdate& update,
                              const RecordValues& values) {
  ShowUpdateTrouble(platform, update);
  return {values, OutcomeOf(update), update.not_put_back.Any() ? 1 : 0};
}

}  // namespace keldar
