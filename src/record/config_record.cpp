#include "record/config_record.h"

#include "record/record_format.h"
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

RecordWriter::RecordWriter(const std::string& dir_path, const Tone& cannot_open_tone) {
  int error = 0;
  FileOpen(ConfigFileName(dir_path), kAccessReadWrite, kShareCompatibility, handle_, error);
  open_ = error == 0;
  if (!open_) Sound(cannot_open_tone);
}

RecordWriter::~RecordWriter() { Close(); }

void RecordWriter::Close() {
  if (open_) FileClose(handle_);
  open_ = false;
}

bool RecordWriter::Write(const long& position, const std::string& bytes, int& error) {
  if (!open_) {
    error = dos::kInvalidHandle;  // closed by an earlier failure
    return false;
  }
  int count = 0;
  FileSeek(handle_, position);
  FileWrite(handle_, bytes, count, error);
  if (error == 0) return true;
  Sound(kWriteFailedTone);
  Close();
  return false;
}

}  // namespace keldar
