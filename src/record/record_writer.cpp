#include "record/record_writer.h"

#include <utility>

#include "record/config_record.h"
#include "record/update_reports.h"
#include "services/platform.h"

namespace keldar {

RecordWriter::RecordWriter(Platform& platform) : platform_(platform) {
  const DosResult<int> opened = platform_.dos.FileOpenRegular(kConfigFileName, kAccessReadWrite);
  if (!opened) {
    update_.open_error = opened.error();
    update_.open_cause = opened.cause();
    return;
  }
  handle_ = *opened;
}

RecordWriter::~RecordWriter() {
  // Finish closes the record: one still open here is an update left part way.
  if (wrote_ && update_.error == 0 && Ready()) {
    const NotPutBack missing = kept_->PutBack(platform_.dos, handle_);
    if (missing.Any()) {
      platform_.surface.ReportAtEnd(NotPutBackReport(ShownRecordName(platform_), missing));
    }
  }
  Close();
}

void RecordWriter::Close() {
  if (handle_ >= 0) platform_.dos.FileClose(handle_);
  handle_ = -1;
}

bool RecordWriter::Begin(std::initializer_list<RecordSpan> covered) {
  if (!Opened()) return false;
  DosFiles& dos = platform_.dos;
  // The lock keeps out other keldars' updates and reads. Only a lock that another program
  // holds stops the update: where the file system keeps none (or cannot take one), the
  // update goes on without, as every update did before there were locks.
  if (dos.FileLock(handle_, LockKind::Exclusive, kRecordLockWaitMs) == dos::kLockViolation) {
    update_.locked_out = true;
    Close();
    return false;
  }
  update_.opened = true;
  // From here to the close a signal that would end the program waits: the update ends
  // whole, or undone.
  hold_.emplace();
  const DosResult<FileStatus> status = dos.HandleStatus(handle_);
  std::optional<long long> length;
  if (status) {
    identity_ = status->identity;
    length = status->length;
  }
  DosResult<KeptBytes> kept = KeptBytes::Keep(dos, handle_, length, covered);
  if (kept) {
    kept_ = std::move(*kept);
  } else {
    keep_error_ = kept.error();
  }
  return true;
}

std::string_view RecordWriter::Held(RecordSpan span) const {
  return kept_ ? kept_->Held(span) : std::string_view();
}

bool RecordWriter::Write(long position, std::string_view bytes) {
  if (!Ready() || update_.error != 0) return false;
  if (keep_error_ != 0) {
    update_.error = keep_error_;
    return false;
  }
  kept_->NoteWrite(position, bytes);
  const DosResult<int> written = platform_.dos.FileWriteAt(handle_, position, bytes);
  if (written && *written == static_cast<int>(bytes.size())) {
    wrote_ = true;
    return true;
  }
  // A write that came up short is DOS's error -1.
  update_.error = written ? dos::kShortTransfer : written.error();
  update_.not_put_back = kept_->PutBack(platform_.dos, handle_);
  return false;
}

RecordUpdate RecordWriter::Finish() {
  if (Ready()) {
    if (identity_) {
      const DosResult<FileIdentity> now = platform_.dos.NameIdentity(kConfigFileName);
      update_.replaced = !now || *now != *identity_;
    }
    update_.written = update_.error == 0;
  }
  Close();
  hold_.reset();
  return update_;
}

}  // namespace keldar
