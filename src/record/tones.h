// Every warning tone keldar sounds, with where it sounds. The failures of the record and
// of the start-up reach the user as one of these, and where the screen says more, as a
// DOS error number or a message.
#pragma once

#include "services/sound/speaker.h"

namespace keldar {

// Start-up: CONFIG.AD1 is not in the directory, or cannot be read (the error panel).
inline constexpr Tone kNoRecordTone{1600, 1};
// The panel, at start-up or after a dialogue, cannot open the record.
inline constexpr Tone kRecordUnreadableTone{1600, 2};
// EDIT cannot open the record to write it.
inline constexpr Tone kEditCannotOpenTone{60, 2};
// LOAD cannot open the record to write it.
inline constexpr Tone kLoadCannotOpenTone{600, 1};
// A write of the record failed (EDIT or LOAD), before its error number is shown.
inline constexpr Tone kWriteFailedTone{1600, 1};
// LOAD of a scenery without a dynamic file, before "Dynamics left unchanged".
inline constexpr Tone kDynamicsKeptTone{1600, 0.6};

}  // namespace keldar
