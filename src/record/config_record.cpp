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

// The settings lie in the record's first bytes: read in one go into a buffer of blanks, so
// that bytes the file does not have stay blanks, and each taken from there.
constexpr long kSettingsEnd = kObjectsPosition + 2;
static_assert(kNamePosition < kStaticPosition && kStaticPosition < kDynamicPosition &&
              kDynamicPosition < kObjectsPosition);

// The bytes at a position (from 1) of the record's first bytes.
std::string BytesAt(const std::string& head, long position, int length) {
  return head.substr(static_cast<std::size_t>(position - kNamePosition),
                     static_cast<std::size_t>(length));
}

}  // namespace

std::string ShownRecordName(Platform& platform) {
  return platform.directory.UserPath(kConfigFileName);
}

DosResult<RecordSettings> ReadConfigRecord(Platform& platform) {
  DosFiles& dos = platform.dos;
  const DosResult<int> opened = dos.FileOpenToRead(kConfigFileName);
  if (!opened) {
    platform.speaker.SoundTone(kRecordUnreadableTone);
    return DosResult<RecordSettings>::FailureOf(opened);
  }
  const int handle = *opened;
  // The lock ends with the close. A file system without locks is read without one.
  if (dos.FileLock(handle, LockKind::Shared, kRecordLockWaitMs) == dos::kLockViolation) {
    dos.FileClose(handle);
    platform.speaker.SoundTone(kRecordUnreadableTone);
    return DosResult<RecordSettings>::Failure(dos::kLockViolation);
  }
  std::string head(static_cast<std::size_t>(kSettingsEnd - kNamePosition), ' ');
  if (DosResult<BytesRead> read = dos.FileReadAt(handle, kNamePosition, head)) {
    head = std::move(read->buffer);
  }
  dos.FileClose(handle);
  RecordSettings settings;
  settings.name = BytesAt(head, kNamePosition, kNameLength);
  settings.static_memory = ReadMemoryWord(BytesAt(head, kStaticPosition, 2));
  settings.dynamic_memory = ReadMemoryWord(BytesAt(head, kDynamicPosition, 2));
  settings.objects_active = ReadMemoryWord(BytesAt(head, kObjectsPosition, 2));
  return settings;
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

std::string OpenFailureReason(int error, int cause) {
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) return DosErrorText(error);
  if (error == dos::kNotRegularFile) return "not a regular file";
  return std::strerror(cause != 0 ? cause : EIO);
}

std::string OpenFailureReport(std::string_view shown, int error, int cause) {
  if (error == dos::kLockViolation) return LockedOutReport(shown, false);
  return std::string(shown) + ": " + OpenFailureReason(error, cause);
}

}  // namespace keldar
