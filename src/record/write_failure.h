// An update of the record that did not end as asked, shown to the user, and the end it
// gives the dialogue that made it.
#pragma once

#include "record/record_values.h"
#include "record/update_outcome.h"

namespace keldar {

class Platform;

// Shows what went wrong with an update of the record, and nothing when all went
// well or the record could not be opened: a failed write's DOS error number centred on
// row 22 (a blank or a minus sign before the digits); a line centred on row 23 for
// another program's lock, a record replaced while it was written, or old bytes that could
// not be put back, which the end of the run also reports with the bytes to put back. All
// in white on light blue, left for a second or until a key or a mouse button, which is
// taken.
void ShowUpdateTrouble(Platform& platform, const RecordUpdate& update);

// Shows the update's trouble as ShowUpdateTrouble does, then gives the end of the dialogue
// that made it: the values, RecordUnchanged 1 when the record could not be opened (or
// another program held its lock), else record_unchanged as it came in, and the end status
// 1 when old bytes could not be put back.
DialogueResult ShownUpdateEnd(Platform& platform, const RecordUpdate& update,
                              const RecordValues& values, int record_unchanged);

}  // namespace keldar
