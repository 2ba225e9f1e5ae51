// The values that stand for the record in memory while the program runs, and what a
// dialogue that changes them hands back.
#pragma once

namespace keldar {

// The STATIC, DYNAMIC and OBJECTS values the next write of the record writes, as whole
// numbers; the write rule pulls each into 1..65,536.
struct RecordValues {
  long StaticMemory = 0;
  long DynamicMemory = 0;
  long ObjectsActive = 0;
  bool operator==(const RecordValues&) const = default;
};

// What a dialogue did.
enum class DialogueOutcome {
  Cancelled,  // the user gave up, or there was nothing to choose: nothing was written
  NotOpened,  // the record could not be opened for writing, or another program held its
              // lock: nothing was written
  Written,    // the record was written
  Failed,     // a write failed; the record holds its old bytes again, or what putting them
              // back left
};

// A dialogue's end: the values as it left them, what it did, and the status the program is
// to end with for it: 1 when a failed write's old bytes could not be put back (the user
// was told what they were), else 0.
struct DialogueResult {
  RecordValues values;
  DialogueOutcome outcome = DialogueOutcome::Cancelled;
  int end_status = 0;
  bool operator==(const DialogueResult&) const = default;
};

}  // namespace keldar
