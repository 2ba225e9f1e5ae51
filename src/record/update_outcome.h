// What one update of the record did, for the dialogues and the modes without the screen to
// tell the user.
#pragma once

#include <string>
#include <vector>

namespace keldar {

// Bytes of the record at a position (from 1).
struct RecordBytes {
  long position = 0;
  std::string bytes;
  bool operator==(const RecordBytes&) const = default;
};

// What a failed update could not put back: the record then holds neither its old bytes
// nor the new ones, and the user is told what to put back.
struct NotPutBack {
  // The stretches written over that do not hold their old bytes, with those bytes.
  std::vector<RecordBytes> spans;
  // The file's old length, when it now has another one; -1 when it has its own.
  long long length = -1;
  bool Any() const { return !spans.empty() || length >= 0; }
  bool operator==(const NotPutBack&) const = default;
};

struct RecordUpdate {
  bool opened = false;      // false: the record could not be opened or locked, nothing written
  bool locked_out = false;  // another program held the record's lock for the whole wait
  // Why the record could not be opened: the DOS error of the open and the errno behind it.
  int open_error = 0;
  int open_cause = 0;
  bool written = false;  // every write of the sequence succeeded
  // The DOS error of the write that failed, 0 when none did.
  int error = 0;
  // After a failed write: what putting the old bytes back could not restore.
  NotPutBack not_put_back;
  // The record's name led to another file (or to none) once the writes were made: what was
  // written went into a file that is no longer the record.
  bool replaced = false;
  // The update ended as asked: every write made, into the record itself.
  bool Done() const { return written && !replaced; }
  bool operator==(const RecordUpdate&) const = default;
};

}  // namespace keldar
