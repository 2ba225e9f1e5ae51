#include "record/config_record.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "record/record_format.h"
#include "record/tones.h"
#include "record/update_reports.h"
#include "services/dos/dos_errors.h"
#include "services/platform.h"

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

std::string ShownRecordName(Platform& platform) {
  return platform.directory.UserPath(kConfigFileName);
}

DosResult<RecordFields> ReadConfigRecord(Platform& platform) {
  DosFiles& dos = platform.dos;
  const DosResult<int> opened = dos.FileOpen(kConfigFileName, kAccessRead, kShareCompatibility);
  if (!opened) {
    platform.speaker.SoundTone(kRecordUnreadableTone);
    return DosResult<RecordFields>::FailureOf(opened);
  }
  const int handle = *opened;
  // The lock ends with the close. A file system without locks is read without one.
  if (dos.FileLock(handle, LockKind::Shared, kRecordLockWaitMs) == dos::kLockViolation) {
    dos.FileClose(handle);
    platform.speaker.SoundTone(kRecordUnreadableTone);
    return DosResult<RecordFields>::Failure(dos::kLockViolation);
  }
  std::string bytes(static_cast<std::size_t>(kFieldsEnd - kNamePosition), ' ');
  if (DosResult<BytesRead> read = dos.FileReadAt(handle, kNamePosition, bytes)) {
    bytes = std::move(read->buffer);
  }
  dos.FileClose(handle);
  RecordFields fields;
  fields.name = Field(bytes, kNamePosition, kNameLength);
  fields.static_memory = ReadMemoryWord(Field(bytes, kStaticPosition, 2));
  fields.dynamic_memory = ReadMemoryWord(Field(bytes, kDynamicPosition, 2));
  fields.objects_active = ReadMemoryWord(Field(bytes, kObjectsPosition, 2));
  return fields;
}

std::optional<std::string> UnreadableRecordReport(Platform& platform) {
  // Where the record was merely looked for, an open finds out why it cannot be read.
  DosFiles& dos = platform.dos;
  const DosResult<int> opened = dos.FileOpen(kConfigFileName, kAccessRead, kShareCompatibility);
  if (opened) {
    dos.FileClose(*opened);
    return std::nullopt;
  }
  return UnreadableRecordReport(platform, opened.error(), opened.cause());
}

std::optional<std::string> UnreadableRecordReport(Platform& platform, int error, int cause) {
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) return std::nullopt;
  return OpenFailureReport(ShownRecordName(platform), error, cause);
}

std::string OpenFailureReport(std::string_view shown, int error, int cause) {
  if (error == dos::kLockViolation) return LockedOutReport(shown, false);
  const std::string reason = error == dos::kFileNotFound || error == dos::kPathNotFound
                                 ? DosErrorText(error)
                                 : std::strerror(cause != 0 ? cause : EIO);
  return std::string(shown) + ": " + reason;
}

}  // namespace keldar
