// The DOS error numbers that the file services report, the number of a Linux errno value,
// and their names for the messages that tell the user why something failed.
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
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kInvalidAccess = 12;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kSeekError = 25;
inline constexpr int kGeneralFailure = 31;
// What an update of a file must not write: no regular file of a file system that stores
// files (a device, a pipe, a kernel's interface such as /proc/sys). DOS has no such error;
// this is its nearest, "unknown media type".
inline constexpr int kNotRegularFile = 26;
// A file in use where it cannot be shared: busy, or not to be had without waiting.
inline constexpr int kSharingViolation = 32;
// A lock that another opening of the file holds.
inline constexpr int kLockViolation = 33;
// No room left for what a write or a file's growth needs.
inline constexpr int kDiskFull = 39;
inline constexpr int kFileExists = 80;
// A read or write that moved fewer bytes than asked, or was asked to move none.
inline constexpr int kShortTransfer = -1;

// The DOS error number for a Linux errno value.
int ErrorFromErrno(int err);
// True for an errno value that says the disk (or the file's room on it) is full: a write
// that moved some bytes before it ends short rather than failed.
bool IsDiskFull(int err);

}  // namespace dos

// "File not found" for 2, and so on; "DOS error N" for a number without a name here.
std::string DosErrorText(int error);

}  // namespace keldar
