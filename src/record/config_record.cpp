#include "record/config_record.h"

#include "record/record_format.h"
#include "services/core/end_report.h"
#include "services/dos/dos_files.h"
#include "services/sound/speaker.h"

namespace keldar {

namespace {

void Sound(const Tone& tone) { SoundTone(tone.hertz, tone.ticks); }

// Reads bytes at a position into a buffer of blanks: bytes the file does not have stay
// blanks.
std::string ReadField(const int& handle, const long& position, const int& length) {
  std::string buffer(length, ' ');
  int count = 0, error = 0;
  FileSeek(handle, position);
  FileRead(handle, buffer, count, error);
  return buffer;
}

}  // namespace

std::string ConfigFileName(const std::string& dir_path) { return dir_path + "CONFIG.AD1" + '\0'; }

bool ReadConfigRecord(const std::string& dir_path, RecordFields& fields, int& error) {
  int handle = 0;
  FileOpen(ConfigFileName(dir_path), kAccessRead, kShareCompatibility, handle, error);
  if (error != 0) {
    Sound(kRecordUnreadableTone);
    return false;
  }
  fields.name = ReadField(handle, kNamePosition, kNameLength);
  fields.static_memory = ReadMemoryWord(ReadField(handle, kStaticPosition, 2));
  fields.dynamic_memory = ReadMemoryWord(ReadField(handle, kDynamicPosition, 2));
  fields.objects_active = ReadMemoryWord(ReadField(handle, kObjectsPosition, 2));
  FileClose(handle);
  return true;
}

void ExplainUnreadableRecord(const std::string& dir_path) {
  int handle = 0, error = 0;
  FileOpen(ConfigFileName(dir_path), kAccessRead, kShareCompatibility, handle, error);
  if (error == 0) {
    FileClose(handle);
    return;
  }
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) return;
  std::string reason;
  LastOpenFailure(reason);
  ReportAtEnd("CONFIG.AD1: " + reason);
}

RecordWriter::RecordWriter(const std::string& dir_path, const Tone& cannot_open_tone,
                           std::initializer_list<RecordSpan> covered) {
  int error = 0;
  FileOpen(ConfigFileName(dir_path), kAccessReadWrite, kShareCompatibility, handle_, error);
  open_ = error == 0;
  if (!open_) {
    Sound(cannot_open_tone);
    return;
  }
  KeepCovered(covered);
}

RecordWriter::~RecordWriter() { Close(); }

void RecordWriter::Close() {
  if (open_) FileClose(handle_);
  open_ = false;
}

void RecordWriter::KeepCovered(std::initializer_list<RecordSpan> covered) {
  FileSize(handle_, length_);
  for (const RecordSpan& span : covered) {
    Kept kept{span.position, std::string(static_cast<std::size_t>(span.length), '\0')};
    int count = 0, error = 0;
    FileSeek(handle_, span.position);
    FileRead(handle_, kept.bytes, count, error);
    if (error > 0) {
      keep_error_ = error;
      return;
    }
    kept.bytes.resize(static_cast<std::size_t>(count));
    // A byte read beyond the length found means the length is not known (a device, or a
    // size that could not be read): the record is then never cut back, as that would
    // lose data.
    if (count > 0 && span.position - 1 + count > length_) length_known_ = false;
    kept_.push_back(std::move(kept));
  }
}

void RecordWriter::PutBack() {
  for (const Kept& kept : kept_) {
    if (kept.bytes.empty()) continue;
    int count = 0, error = 0;
    FileSeek(handle_, kept.position);
    FileWrite(handle_, kept.bytes, count, error);
    if (error != 0) return;
  }
  long now = 0;
  FileSize(handle_, now);
  if (length_known_ && now > length_) {
    int error = 0;
    FileTruncate(handle_, length_, error);
  }
}

bool RecordWriter::Write(const long& position, const std::string& bytes, int& error) {
  if (!open_) {
    error = dos::kInvalidHandle;  // closed by an earlier failure
    return false;
  }
  if (keep_error_ != 0) {
    // Nothing could be kept, so nothing is written.
    error = keep_error_;
  } else {
    int count = 0;
    FileSeek(handle_, position);
    FileWrite(handle_, bytes, count, error);
    if (error == 0) return true;
  }
  Sound(kWriteFailedTone);
  if (keep_error_ == 0) PutBack();
  Close();
  return false;
}

}  // namespace keldar
