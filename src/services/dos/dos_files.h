// DOS file and directory services over the Linux file system. Drive Z: is the root "/";
// names are resolved part by part, exactly first, else without regard to case. Results
// come back through the arguments: error numbers as DOS numbers them (0 success, -1 a
// short or empty read or write). Nothing ever asks the user anything.
//
// dos_files.cpp holds the file handles, dos_search.cpp the directory searches,
// dos_dirs.cpp the current drive and directory, dos_resolve.cpp the way from a DOS name
// to a host path, and dos_names.h the 8.3 names, wildcards and error numbers they share.
#pragma once

#include <string>

namespace keldar {

// FileOpen's access and sharing modes, numbered as DOS numbers them. Sharing modes are
// accepted and not enforced: nothing on Linux holds other programs to them.
inline constexpr int kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2;
inline constexpr int kShareCompatibility = 0, kShareDenyAll = 1, kShareDenyWrite = 2,
                     kShareDenyRead = 3, kShareDenyNone = 4;

void FileExists(const std::string& name, int& result);
int FileExists(const std::string& name);
void FileOpen(const std::string& name, const int& access, const int& sharing, int& handle,
              int& error);
void FileCreate(const std::string& name, const int& attribute, int& handle, int& error);
void FileClose(const int& handle);
void FileRead(const int& handle, std::string& buffer, int& count, int& error);
void FileWrite(const int& handle, const std::string& data, int& count, int& error);
void FileSeek(const int& handle, const long& position);
void FileSeekEnd(const int& handle);
void FileSeekRelative(const int& handle, const long& offset);
void FileSeekRecord(const int& handle, const int& record_length, const int& record_number);
void FilePos(const int& handle, long& position);
long FilePos(const int& handle);
void FileSize(const int& handle, long& size);
long FileSize(const int& handle);
void FileTruncate(const int& handle, const long& length, int& error);

void FindFirst(const std::string& pattern, const int& attributes, int& error);
void FindNext(int& error);
void FoundName(std::string& buffer, int& length);
void FoundAttr(int& attribute);
void FoundSize(long& size);
void FoundSizeWords(int& low, int& high);
void FoundTime(int& hours, int& minutes, int& seconds);
void FoundDate(int& month, int& day, int& year);

void CurrentDrive(std::string& drive);
void CurrentDir(std::string& buffer, int& length);

// A directory buffer as long as the longest host path: a cut path names another file.
inline constexpr int kDirBufferLength = 4096;

// The host path of a DOS name, resolved as every service resolves names; error 0 or the
// DOS error number.
void ResolveDosName(const std::string& name, std::string& host_path, int& error);

// Why the last open of a file failed, in the host's words ("Permission denied", "Is a
// directory"): more than the DOS error number tells, for a message to the user.
void LastOpenFailure(std::string& reason);

// For tests: the nth FileWrite from now on (1 for the next one), and the count - 1 writes
// after it, move only their first `moved` bytes and then fail with the host error err, as
// a failing disk would; nth 0 clears it. Every other write goes through unchanged.
void FailNthWrite(const int& nth, const int& err, const int& moved, const int& count = 1);

namespace dos {

// DOS error numbers the services report.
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

}  // namespace dos

}  // namespace keldar
