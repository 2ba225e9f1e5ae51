// The DOS error numbers of Linux errno values, and the names of the DOS error numbers for
// the messages that tell the user why something failed.
#include "services/dos/dos_errors.h"

#include <cerrno>

namespace keldar {
namespace dos {

// Many errno values fold into one DOS number, so the result cannot be turned back; HostFailure
// therefore keeps the errno beside it. An errno of 0 or one not listed gives kGeneralFailure, so
// no branch returns 0, the value FileExists and FileTruncate use for success.
int ErrorFromErrno(int err) {
  switch (err) {
    case 0: return kGeneralFailure;
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kInsufficientMemory;
    case EINVAL: return kInvalidAccess;
    case EXDEV: return kNotSameDevice;
    case ESPIPE: return kSeekError;
    case EBUSY:
    case EAGAIN: return kSharingViolation;
    case EEXIST: return kFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kDriveNotReady;
    default: return kGeneralFailure;
  }
}

// The same three values that ErrorFromErrno turns into kDiskFull; a value added to one belongs in
// the other too.
bool IsDiskFull(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

}  // namespace dos

// A number without a case still gives a usable text: kSharingViolation reads "DOS error 32" and
// kShortTransfer "DOS error -1".
std::string DosErrorText(int error) {
  switch (error) {
    case dos::kInvalidFunction: return "Invalid function";
    case dos::kFileNotFound: return "File not found";
    case dos::kPathNotFound: return "Path not found";
    case dos::kAccessDenied: return "Access denied";
    case dos::kInvalidDrive: return "Invalid drive";
    case dos::kNotRegularFile: return "Not a regular file";
    case dos::kLockViolation: return "Lock violation";
    default: return "DOS error " + std::to_string(error);
  }
}

}  // namespace keldar
