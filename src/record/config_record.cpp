#include "record/config_record.h"

#include "record/record_format.h"
#include "record/tones.h"
#include "record/update_reports.h"
#include "services/platform.h"
#include "services/user_path.h"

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
  // The lock ends with the close. A file system without locks is read without one.
  if (dos.FileLock(handle, LockKind::Shared, kRecordLockWaitMs) == dos::kLockViolation) {
    dos.FileClose(handle);
    platform.speaker.SoundTone(kRecordUnreadableTone);
    return DosResult<RecordFields>::Failure(dos::kLockViolation);
  }
  RecordFields fields;
  fields.name = ReadField(dos, handle, kNamePosition, kNameLength);
  fields.static_memory = ReadMemoryWord(ReadField(dos, handle, kStaticPosition, 2));
  fields.dynamic_memory = ReadMemoryWord(ReadField(dos, handle, kDynamicPosition, 2));
  fields.objects_active = ReadMemoryWord(ReadField(dos, handle, kObjectsPosition, 2));
  dos.FileClose(handle);
  return fields;
}

std::optional<std::string> UnreadableRecordReport(Platform& platform, std::string_view dir_path,
                                                  int read_error) {
  DosFiles& dos = platform.dos;
  const std::string shown = UserPath(platform, ConfigFileName(dir_path));
  if (read_error == dos::kLockViolation) return LockedOutReport(shown, false);
  const DosResult<int> opened =
      dos.FileOpen(ConfigFileName(dir_path), kAccessRead, kShareCompatibility);
  if (opened) {
    dos.FileClose(*opened);
    return std::nullopt;
  }
  if (opened.error() == dos::kFileNotFound || opened.error() == dos::kPathNotFound) {
    return std::nullopt;
  }
  return shown + ": " + dos.LastOpenFailure();
}

}  // namespace keldar
