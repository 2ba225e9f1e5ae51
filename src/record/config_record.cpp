#include "record/config_record.h"

#include "record/record_format.h"
#include "record/tones.h"
#include "services/platform.h"

namespace keldar {

namespace {

// Reads bytes at a position into a buffer of blanks: bytes the file does not have stay
// blanks.
std::string ReadField(DosFiles& dos, int handle, long position, int length) {
  dos.FileSeek(handle, position);
  return dos.FileRead(handle, std::string(static_cast<std::size_t>(length), ' ')).buffer;
}

}  // namespace

std::string ConfigFileName(std::string_view dir_path) {
  return std::string(dir_path) + "CONFIG.AD1" + '\0';
}

DosResult<RecordFields> ReadConfigRecord(Platform& platform, std::string_view dir_path) {
  DosFiles& dos = platform.dos;
  const DosResult<int> opened =
      dos.FileOpen(ConfigFileName(dir_path), kAccessRead, kShareCompatibility);
  if (!opened) {
    platform.speaker.SoundTone(kRecordUnreadableTone);
    return DosResult<RecordFields>::Failure(opened.error());
  }
  const int handle = *opened;
  RecordFields fields;
  fields.name = ReadField(dos, handle, kNamePosition, kNameLength);
  fields.static_memory = ReadMemoryWord(ReadField(dos, handle, kStaticPosition, 2));
  fields.dynamic_memory = ReadMemoryWord(ReadField(dos, handle, kDynamicPosition, 2));
  fields.objects_active = ReadMemoryWord(ReadField(dos, handle, kObjectsPosition, 2));
  dos.FileClose(handle);
  return fields;
}

std::optional<std::string> UnreadableRecordReport(DosFiles& dos, std::string_view dir_path) {
  const DosResult<int> opened =
      dos.FileOpen(ConfigFileName(dir_path), kAccessRead, kShareCompatibility);
  if (opened) {
    dos.FileClose(*opened);
    return std::nullopt;
  }
  if (opened.error() == dos::kFileNotFound || opened.error() == dos::kPathNotFound) {
    return std::nullopt;
  }
  return "CONFIG.AD1: " + dos.LastOpenFailure();
}

RecordWriter::RecordWriter(Platform& platform, std::string_view dir_path, Tone cannot_open_tone,
                           std::initializer_list<RecordSpan> covered)
    : platform_(platform) {
  const DosResult<int> opened =
      platform_.dos.FileOpen(ConfigFileName(dir_path), kAccessReadWrite, kShareCompatibility);
  open_ = opened.ok();
  if (!open_) {
    platform_.speaker.SoundTone(cannot_open_tone);
    return;
  }
  handle_ = *opened;
  KeepCovered(covered);
}

RecordWriter::~RecordWriter() { Close(); }

void RecordWriter::Close() {
  if (open_) platform_.dos.FileClose(handle_);
  open_ = false;
}

void RecordWriter::KeepCovered(std::initializer_list<RecordSpan> covered) {
  DosFiles& dos = platform_.dos;
  length_ = dos.FileSize(handle_);
  for (const RecordSpan& span : covered) {
    dos.FileSeek(handle_, span.position);
    const FileReadResult read =
        dos.FileRead(handle_, std::string(static_cast<std::size_t>(span.length), '\0'));
    if (read.error > 0) {
      keep_error_ = read.error;
      return;
    }
    Kept kept{span.position, read.buffer.substr(0, static_cast<std::size_t>(read.count))};
    // A byte read beyond the length found means the length is not known (a device, or a
    // size that could not be read): the record is then never cut back, as that would
    // lose data.
    if (read.count > 0 && span.position - 1 + read.count > length_) length_known_ = false;
    kept_.push_back(std::move(kept));
  }
}

void RecordWriter::PutBack() {
  DosFiles& dos = platform_.dos;
  for (const Kept& kept : kept_) {
    if (kept.bytes.empty()) continue;
    dos.FileSeek(handle_, kept.position);
    if (dos.FileWrite(handle_, kept.bytes).error != 0) return;
  }
  if (length_known_ && dos.FileSize(handle_) > length_) dos.FileTruncate(handle_, length_);
}

int RecordWriter::Write(long position, std::string_view bytes) {
  // A record closed by an earlier failure takes no more writes.
  if (!open_) return dos::kInvalidHandle;
  // Nothing could be kept, so nothing is written.
  int error = keep_error_;
  if (error == 0) {
    platform_.dos.FileSeek(handle_, position);
    error = platform_.dos.FileWrite(handle_, bytes).error;
    if (error == 0) return 0;
  }
  platform_.speaker.SoundTone(kWriteFailedTone);
  if (keep_error_ == 0) PutBack();
  Close();
  return error;
}

}  // namespace keldar
