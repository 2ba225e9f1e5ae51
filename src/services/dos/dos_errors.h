// The DOS error numbers that the file services report, and their names for the messages
// that tell the user why something failed.
#pragma once

#include <string>

namespace keldar {

namespace dos {

// A service the file (or its file system) does not offer: locks, where it keeps none.
inline constexpr int kInvalidFunction = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidAccess = 12;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kGeneralFailure = 31;
// A lock that another opening of the file holds.
inline constexpr int kLockViolation = 33;
// A read or write that moved fewer bytes than asked, or was asked to move none.
inline constexpr int kShortTransfer = -1;

}  // namespace dos

// "File not found" for 2, and so on; "DOS error N" for a number without a name here.
std::string DosErrorText(int error);

}  // namespace keldar
