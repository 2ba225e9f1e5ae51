// The bytes an update of the record will write over, kept before its first write, and
// putting them back after a failed one.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/record_format.h"
#include "record/update_outcome.h"
#include "services/dos/dos_result.h"

namespace keldar {

class DosFiles;

class KeptBytes {
 public:
  // What the file of handle holds in the spans (fewer bytes where it ends) and its length
  // (as the caller's look at its status found it; nothing when none could be had), read in
  // one read from the first span's start to the last span's end (the spans come in the
  // order of their positions); the DOS error of a read that failed, when nothing could be
  // put back.
  static DosResult<KeptBytes> Keep(DosFiles& dos, int handle, std::optional<long long> length,
                                   std::initializer_list<RecordSpan> spans);

  // What the file held in a stretch within that read (fewer bytes where it ended), kept
  // span or not.
  std::string_view Held(RecordSpan span) const;

  // Notes bytes that the update writes at a position, or tries to. A byte of a span that is
  // neither its old one nor one of these was written by another program, and it stays.
  void NoteWrite(long position, std::string_view bytes);

  // Puts the old bytes back wherever the file holds keldar's instead, within the file's
  // length as it is then (a stretch another program cut off stays cut off, and a byte it
  // wrote stays written), each span tried up to kTries times; then gives the file back its
  // old length where keldar's writes lengthened it. Gives what the file still lacks of its
  // old state afterwards.
  NotPutBack PutBack(DosFiles& dos, int handle) const;
  static constexpr int kTries = 4;

 private:
  struct Kept {
    long position;
    std::string bytes;
  };

  void PutSpanBack(DosFiles& dos, int handle, const Kept& kept) const;
  void CutBack(DosFiles& dos, int handle) const;
  NotPutBack StillMissing(DosFiles& dos, int handle) const;
  // True when keldar wrote (or tried to write) this byte at this offset (from 0).
  bool IsOurs(long long offset, char byte) const;

  std::vector<Kept> kept_;
  // The one read's first position (from 1) and the bytes it found.
  long read_from_ = 0;
  std::string read_;
  long long length_ = 0;
  // False when the length cannot be told (a device, or a status that could not be read):
  // the file is then never cut, as that would lose data.
  bool length_known_ = true;
  std::vector<RecordBytes> written_;
  long long furthest_ = 0;  // the end (an offset) of the furthest write
};

}  // namespace keldar
