// The words for a read or an update of the record that did not end as asked, for the end
// of a run on the screen and for the modes without it. Each names the record as the caller
// shows it (shown) and is one line, without "keldar: " and the line's end.
#pragma once

#include <string>
#include <string_view>

#include "record/update_outcome.h"

namespace keldar {

// Another program held the record's lock for the whole wait: "SHOWN: another program held
// its lock for 3 seconds", and for an update "; nothing was written".
std::string LockedOutReport(std::string_view shown, bool writing);

// An update that could not open the record, or have its lock: "cannot write SHOWN: " and
// why ("cannot write fs4/CONFIG.AD1: Permission denied"), or LockedOutReport's words.
std::string CannotWriteReport(std::string_view shown, const RecordUpdate& update);

// A failed write whose old bytes could not all be put back, with what they were: "SHOWN:
// a write failed and the old bytes could not be put back; bytes 23-30 were 57 04 00 00 14
// 00 00 00", each span that differs in hex, and the old length where the file's differs.
std::string NotPutBackReport(std::string_view shown, const NotPutBack& missing);

// The record's name led to another file after the writes: "SHOWN: the record was replaced
// while keldar wrote it; the file there now was not written".
std::string ReplacedReport(std::string_view shown);

// A value LOAD wrote as the largest a memory word holds, though the scenery needs more:
// "STATIC is saturated at 65536: ALPS.SC1 needs 66000". label is the field, shown the
// scenery as the caller shows it.
std::string SaturatedReport(std::string_view label, std::string_view shown, long needed);

}  // namespace keldar
