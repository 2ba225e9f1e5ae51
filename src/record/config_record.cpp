#include "record/config_record.h"

#include "record/record_format.h"
#include "record/tones.h"
#include "record/update_reports.h"
#include "services/dos/dos_errors.h"
#include "services/platform.h"
#include "services/user_path.h"

namespace keldar {

namespace {

// The record's fields lie in its first bytes: read in one go into a buffer of blanks, so
// that bytes the file does not have stay blanks, and each field taken from there.
constexpr long kFieldsEnd = kObjectsPosition + 2;
static_assert(kNamePosition < kStaticPosition && kStaticPosition < kDynamicPosition &&
              kDynamicPosition < kObjectsPosition);

std::string Field(const std::string& fields, long position, int length) {
  return fields.substr(static_cast<std::size_t>(position - kNamePosition),
                       static_cast<std::size_t>(length));
}

}  // namespace

std::string ConfigFileName(std::string_view dir_path) {
  return std::string(dir_path) + "CONFIG.AD1" + '\0';
}

std::string ShownRecordName(Platform& platform, std::string_view dir_path) {
  return UserPath(platform, ConfigFileName(dir_path));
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
  const std::string bytes =
      dos.FileReadAt(handle, kNamePosition,
                     std::string(static_cast<std::size_t>(kFieldsEnd - kNamePosition), ' '))
          .buffer;
  dos.FileClose(handle);
  RecordFields fields;
  fields.name = Field(bytes, kNamePosition, kNameLength);
  fields.static_memory = ReadMemoryWord(Field(bytes, kStaticPosition, 2));
  fields.dynamic_memory = ReadMemoryWord(Field(bytes, kDynamicPosition, 2));
  fields.objects_active = ReadMemoryWord(Field(bytes, kObjectsPosition, 2));
  return fields;
}

std::optional<std::string> UnreadableRecordReport(Platform& platform, std::string_view dir_path,
                                                  int read_error) {
  // A failed read tells why, and the host's words for it are still those of its failed
  // open; only where the record was merely looked for does an open find out.
  if (read_error == 0) {
    DosFiles& dos = platform.dos;
    const DosResult<int> opened =
        dos.FileOpen(ConfigFileName(dir_path), kAccessRead, kShareCompatibility);
    if (opened) {
      dos.FileClose(*opened);
      return std::nullopt;
    }
    read_error = opened.error();
  }
  if (read_error == dos::kFileNotFound || read_error == dos::kPathNotFound) return std::nullopt;
  return OpenFailureReport(platform, ShownRecordName(platform, dir_path), read_error);
}

std::string OpenFailureReport(Platform& platform, std::string_view shown, int error) {
  if (error == dos::kLockViolation) return LockedOutReport(shown, false);
  const std::string reason = error == dos::kFileNotFound || error == dos::kPathNotFound
                                 ? DosErrorText(error)
                                 : platform.dos.LastOpenFailure();
  return std::string(shown) + ": " + reason;
}

}  // namespace keldar
