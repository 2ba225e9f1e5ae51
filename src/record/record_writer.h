// One update of the record, from its opening to its close. What the writes will cover is
// kept first, so that a sequence that fails part way is undone: the record never holds one
// scenery's name with another's sizes, or half of a change, unless putting the old bytes
// back failed too, and then the update says what they were.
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
  // Opens the record for reading and writing and takes its exclusive lock,
  // waiting kRecordLockWaitMs for another program's (a file system without locks is
  // written without one); then holds the ending signals until Finish, and keeps what the
  // record holds in the spans the writes will cover, and its length.
  RecordWriter(Platform& platform, std::initializer_list<RecordSpan> covered);
  // An update left part way, as when the session ends between two writes, is undone.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // True when the record is open and locked for the writes.
  bool Ready() const { return handle_ >= 0; }
  // Writes bytes at a position (from 1) within the covered spans, in one write: true when
  // they all went in. A failed write puts back the kept bytes, and no write after it is
  // made.
  bool Write(long position, std::string_view bytes);
  // Ends the update: checks that the record's name still leads to the file written,
  // closes it (which ends the lock) and lets the held signals go. Gives what the update
  // did.
  RecordUpdate Finish();

 private:
  void Close();

  Platform& platform_;
  int handle_ = -1;
  RecordUpdate update_;
  std::optional<SignalHold> hold_;
  std::optional<KeptBytes> kept_;
  // The error of a failed look at the covered bytes: the writes are then refused, as
  // nothing could be put back.
  int keep_error_ = 0;
  std::optional<FileIdentity> identity_;
  bool wrote_ = false;
};

}  // namespace keldar
