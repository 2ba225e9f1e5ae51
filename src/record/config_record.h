// Configuration record: CONFIG.AD1, its layout and the two ways of changing it. This is
// the only code that opens the record.
//
//   config_record.h   the record file: its name, reading its settings under a shared lock,
//                     and why it (or another file of its directory) cannot be read
//   record_writer.h   one update of the record: opened, then locked with the signals held,
//                     its old bytes kept, written in one write, undone where the write
//                     failed, checked, closed
//   kept_bytes.h      the old bytes of an update, and putting them back
//   update_outcome.h  what one update did
//   record_updates.h  the two updates, EDIT's values and LOAD's scenery, each with its tone
//   update_reports.h  the words for an update that did not end as asked
//   write_failure.h   an update that did not end as asked, shown on the screen, and the
//                     dialogue's end after it
//   tones.h           every warning tone of the program, and where it sounds
//   record_format.h   field positions and the number rules: the read and write rules,
//                     typed digits, the raise rule of a scenery's size; the name field
//   record_values.h   the values that stand for the record in memory, and what a dialogue
//                     that changes them did
//   number_text.h     numbers as the program shows them
//   edit_memory.h     EditMemorySettings and WriteMemorySettings, the EDIT dialogue
//   load_scenery.h    LoadScenery, the LOAD dialogue
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/dos/dos_result.h"

namespace keldar {

class Platform;

// How long a read or an update of the record waits for another program's lock on it
// before it gives up.
inline constexpr long kRecordLockWaitMs = 3000;

// The record's DOS name in the directory worked on.
inline constexpr std::string_view kConfigFileName = "CONFIG.AD1";

// The record as every message names it: by the path the user gave its directory
// ("fs4/CONFIG.AD1"), not by DOS's.
std::string ShownRecordName(Platform& platform);

// The scenery name and the three memory values that the record holds, as the read rule
// gives them.
struct RecordSettings {
  std::string name;  // the 12 name bytes as they are, blanks where the file ends
  long static_memory = 0;
  long dynamic_memory = 0;
  long objects_active = 0;
  bool operator==(const RecordSettings&) const = default;
};

// Reads the record under a shared lock, so that it never sees an update half made. When it
// cannot be opened, or another program holds the record's lock for the whole wait (error
// 33): the tone of an unreadable record, and the failure. Read errors are not examined.
DosResult<RecordSettings> ReadConfigRecord(Platform& platform);

// When the record is there but could not be read (error and cause: the failure of the
// read, when it was made; without them an open of the record finds why), the line that
// tells the user why once the screen is given back ("fs4/CONFIG.AD1: Permission denied",
// the record named as the user named its directory). A record that is not there needs no
// words: the screen says so.
std::optional<std::string> UnreadableRecordReport(Platform& platform);
std::optional<std::string> UnreadableRecordReport(Platform& platform, int error, int cause);

// Why a file could not be opened, in words (error and cause: the DOS error of the open and
// the errno behind it): DOS's words for a file or path that is not there ("File not
// found"), "not a regular file" for one that an update may not write, else the host's
// ("Permission denied").
std::string OpenFailureReason(int error, int cause);

// Why a file of the directory, named as shown, could not be opened: another program held
// its lock (LockedOutReport), else "SHOWN: " and the reason ("SHOWN: Permission denied").
std::string OpenFailureReport(std::string_view shown, int error, int cause);

}  // namespace keldar
