// An update of the record that did not end as asked, shown to the user, and the end it
// gives the dialogue that made it.
#pragma once

#include "record/record_values.h"
#include "record/update_outcome.h"

namespace keldar {

class Platform;

// Shows what went wrong with an update of the record, and nothing when all went well: a
// line centred on row 23 for a record that could not be opened for writing (another
// program's lock, a read-only record, one that is not a regular file, or the system's
// reason), which the end of the run also reports; a failed write's DOS error number
// centred on row 22 (a blank or a minus sign before the digits); a line on row 23 for a
// record replaced while it was written, or for old bytes that could not be put back,
// which the end of the run also reports with the bytes to put back. All in white on light
// blue, left for a second or until a key or a mouse button, which is taken.
void ShowUpdateTrouble(Platform& platform, const RecordUpdate& update);

// What a dialogue did that made this update.
DialogueOutcome OutcomeOf(const RecordUpdate& update);

// Shows the update's trouble as ShowUpdateTrouble does, then gives the end of the dialogue
// that made it: the values, what it did, and the end status 1 when old bytes could not be
// put back.
DialogueResult FinishDialogue(Platform& platform, const RecordUpdate& update,
                              const RecordValues& values);

}  // namespace keldar
