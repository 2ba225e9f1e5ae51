// The names of the DOS error numbers, for the messages that tell the user why something
// failed.
#include "services/dos/dos_errors.h"

namespace keldar {

std::string DosErrorText(int error) {
  switch (error) {
    case dos::kInvalidFunction: return "Invalid function";
    case dos::kFileNotFound: return "File not found";
    case dos::kPathNotFound: return "Path not found";
    case dos::kAccessDenied: return "Access denied";
    case dos::kInvalidDrive: return "Invalid drive";
    case dos::kLockViolation: return "Lock violation";
    default: return "DOS error " + std::to_string(error);
  }
}

}  // namespace keldar
