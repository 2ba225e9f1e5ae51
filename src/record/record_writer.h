// One update of the record, from its opening to its close. The record is opened first and
// locked only when the update begins; from then on the ending signals wait, and nothing is
// drawn or waited for without a deadline, so that a stopped terminal can hold neither the
// lock nor a signal. What the write will cover is kept first, so that a write that fails
// part way is undone: the record never holds one scenery's name with another's sizes, or
// half of a change, unless putting the old bytes back failed too, and then the update
// says what they were.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "record/kept_bytes.h"
#include "record/record_format.h"
#include "record/update_outcome.h"
#include "services/core/signal_hold.h"
#include "services/dos/dos_files.h"

namespace keldar {

class Platform;

class RecordWriter {
 public:
  // Opens the record for reading and writing, when it is a regular file of a file system
  // that stores files (DosFiles::FileOpenRegular). Nothing is locked yet.
  explicit RecordWriter(Platform& platform);
  // An update left without Finish (an exception after its write) is undone.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // True when the record is open.
  bool Opened() const { return handle_ >= 0; }
  // Begins the update: takes the record's exclusive lock, waiting kRecordLockWaitMs for
  // another program's (a file system without locks is written without one); then holds
  // the ending signals until Finish, and keeps what the record holds in the spans the
  // write will cover, and its length. True when the record is open and locked for the
  // write.
  bool Begin(std::initializer_list<RecordSpan> covered);
  // What the record held in a stretch from the first covered position to the last when the
  // update began, fewer bytes where the file ended; nothing before Begin.
  std::string_view Held(RecordSpan span) const;
  // Writes bytes at a position (from 1) in one write: true when they all went in. A failed
  // write puts back the kept bytes.
  bool Write(long position, std::string_view bytes);
  // Ends the update: checks that the record's name still leads to the file written,
  // closes it (which ends the lock) and lets the held signals go. Gives what the update
  // did.
  RecordUpdate Finish();

 private:
  // True when the record is open and locked for the write.
  bool Ready() const { return Opened() && update_.opened; }
  void Close();

  Platform& platform_;
  int handle_ = -1;
  RecordUpdate update_;
  std::optional<SignalHold> hold_;
  std::optional<KeptBytes> kept_;
  // The error of a failed look at the covered bytes: the write is then refused, as nothing
  // could be put back.
  int keep_error_ = 0;
  std::optional<FileIdentity> identity_;
  bool wrote_ = false;
};

}  // namespace keldar
