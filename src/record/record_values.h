// The values that stand for the record in memory while the program runs, and what a
// dialogue that changes them hands back.
#pragma once

namespace keldar {

struct RecordValues {
  // The STATIC, DYNAMIC and OBJECTS values the next write of the record writes.
  float StaticMemory = 0;
  float DynamicMemory = 0;
  float ObjectsActive = 0;
  // DYNAMIC as the last read of the record found it.
  float CurrentDynamic = 0;
  bool operator==(const RecordValues&) const = default;
};

// A dialogue's end: the values as it left them, RecordUnchanged (1: cancelled or failed,
// ask again; 0, as it came in: read the record and draw the panel again), and the status
// the program is to end with for what the dialogue did: 1 when a failed write's old bytes
// could not be put back (the user was told what they were), else 0.
struct DialogueResult {
  RecordValues values;
  int RecordUnchanged = 0;
  int EndStatus = 0;
  bool operator==(const DialogueResult&) const = default;
};

}  // namespace keldar
