// DOS file and directory services over the Linux file system. Drive Z: is the root "/";
// a name beginning with the directory CurrentDir reported begins in that real directory,
// and the rest is resolved part by part, exactly first, else without regard to case.
// Results come back as values: error numbers as DOS numbers them (0 success, -1 a short or
// empty read or write; dos_errors.h). Nothing ever asks the user anything.
//
//   dos_files.cpp    the file handles
//   dos_locks.cpp    the locks of a file, for one update or one read at a time
//   dos_open.h       a host path opened as a handle, and why the last open failed
//   dos_search.h     the directory search in progress and the found entry, and the search
//                    over several patterns (dos_search.cpp)
//   dos_pass.h       one read of a directory for the entries matching a set of patterns,
//                    each DOS name once; its entries come in batches (dos_batches.h), read
//                    ahead on a second thread, and a filter of names (dos_name_filter.h)
//                    tells the names without a twin in another case
//   dos_reads.cpp    a file's size and the bytes at a position, and a readable file's size,
//                    by name in few calls
//   dos_dirs.cpp     the current drive and directory
//   dos_resolve.h    the way from a DOS name to a host path, and the start directory
//                    (dos_start_dir.h) that a name's leading directories may stand for
//   dos_listing.h    every directory read, and the held listing of one directory, for
//                    names that differ in case
//   dos_names.h      the 8.3 names and wildcards they share
//   dos_errors.h     the DOS error numbers, those of errno values, and their texts
//                    (dos_errors.cpp)
//   dos_transfer.h   the one rule of a read's or a write's count and error
//   dos_size.h       a host size as the 32-bit size DOS reports
//   dos_result.h     a value or the DOS error that kept it from being made
//   host_files.h     the host calls a test may substitute (host_files.cpp: the host's own)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_listing.h"
#include "services/dos/dos_open.h"
#include "services/dos/dos_resolve.h"
#include "services/dos/dos_result.h"
#include "services/dos/dos_search.h"
#include "services/dos/host_files.h"

namespace keldar {

// FileOpen's access and sharing modes, numbered as DOS numbers them. Sharing modes are
// accepted and not enforced: nothing on Linux holds other programs to them.
inline constexpr int kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2;
inline constexpr int kShareCompatibility = 0, kShareDenyAll = 1, kShareDenyWrite = 2,
                     kShareDenyRead = 3, kShareDenyNone = 4;

// A directory buffer as long as the longest host path: a cut path names another file.
inline constexpr int kDirBufferLength = 4096;

// A read: the caller's buffer with the bytes read in its first `count` characters (the
// others keep what they held), and the error (0, -1 for fewer bytes than the buffer, or
// the DOS number when nothing could be read).
struct FileReadResult {
  std::string buffer;
  int count = 0;
  int error = 0;
};

// A write: the bytes written and the error, as for a read.
struct FileWriteResult {
  int count = 0;
  int error = 0;
  bool operator==(const FileWriteResult&) const = default;
};

// Which file a handle or a name leads to: one file may have many names, and a name may
// come to lead to another file (renamed over it).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// FileLock's kinds: shared among readers, exclusive for one writer, or the lock given up.
enum class LockKind { Shared, Exclusive, Release };

struct SizeWords {
  int low = 0;
  int high = 0;
  bool operator==(const SizeWords&) const = default;
};
struct FoundClock {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  bool operator==(const FoundClock&) const = default;
};
struct FoundCalendar {
  int month = 0;
  int day = 0;
  int year = 0;
  bool operator==(const FoundCalendar&) const = default;
};

// An entry of a search over several patterns: the first pattern its name matches (from 0),
// its DOS name, its attribute byte (read-only only where its inode was asked for) and size.
struct FoundFile {
  int pattern = 0;
  std::string_view name;
  int attribute = 0;
  long size = 0;  // when the search was asked for sizes, else 0
};

// What a file's opening, size, seek, read and close give together: its size and the read
// (as FileRead gives it).
struct FileHead {
  long size = 0;
  FileReadResult read;
};

class DosFiles {
 public:
  // host: where writes and directory reads go (the host's own calls unless a test gives
  // its own); it must outlive the services.
  explicit DosFiles(HostFiles& host);

  // -1 when the file can be opened for reading, else 0.
  int FileExists(std::string_view name);
  // The handle of an existing file (never created or emptied), or the DOS error.
  DosResult<int> FileOpen(std::string_view name, int access, int sharing);
  // Creates or empties the file; attribute bit 1 makes it read-only.
  DosResult<int> FileCreate(std::string_view name, int attribute);
  void FileClose(int handle);
  // Reads as many bytes as the buffer holds into it, from the file's position.
  FileReadResult FileRead(int handle, std::string buffer);
  FileWriteResult FileWrite(int handle, std::string_view data);
  // Positions count from 1; a position before the start is not taken.
  void FileSeek(int handle, long position);
  void FileSeekEnd(int handle);
  void FileSeekRelative(int handle, long offset);
  void FileSeekRecord(int handle, int record_length, int record_number);
  long FilePos(int handle);
  // The size, at most 2,147,483,647; 0 on any failure. The position is kept.
  long FileSize(int handle);
  // 0, or the DOS error number.
  int FileTruncate(int handle, long length);

  // A write or a read at a position (from 1), leaving the file's position where it was:
  // as FileWrite and FileRead otherwise. The write is one call of the host's for all of
  // the data unless the host moves fewer bytes.
  FileWriteResult FileWriteAt(int handle, long position, std::string_view data);
  FileReadResult FileReadAt(int handle, long position, std::string buffer);
  // The length the file has now, as its status tells it (not held to 32 bits: a length
  // to compare, not a DOS size), or the DOS error.
  DosResult<long long> FileLength(int handle);
  // The file a handle leads to, and the one a name leads to now; or the DOS error.
  DosResult<FileIdentity> HandleIdentity(int handle);
  DosResult<FileIdentity> NameIdentity(std::string_view name);

  // Locks the whole file for this handle's opening of it, or releases that lock. The lock
  // keeps out the other openings of the file, in this process or another, that ask for a
  // conflicting one; it ends with the handle's close. A conflicting lock is asked for
  // again every kLockRetryMs until wait_ms have passed, as DOS retries a sharing conflict.
  // 0 once the lock is had; 33 when another opening still holds one; 1 when the file
  // system keeps no locks; else the DOS error.
  int FileLock(int handle, LockKind kind, long wait_ms);
  static constexpr long kLockRetryMs = 20;

  // What FileOpen for reading, FileSize, FileSeek(position), FileRead(buffer) and
  // FileClose give together, in the fewest calls: the size and the read, or FileOpen's
  // error. Nothing is left open.
  DosResult<FileHead> ReadFileHead(std::string_view name, long position, std::string buffer);
  // What FileOpen for reading, FileSize and FileClose give together: the size, or the error.
  DosResult<long> ReadableFileSize(std::string_view name);

  // A search of the entries matching the pattern's last part in its directory; 0 and the
  // first entry found, or the error (18 when none matches). One search at a time: a new
  // FindFirst ends the one before.
  int FindFirst(std::string_view pattern, int attributes);
  // 0 and the next entry of the search, or the error (18 when no more).
  int FindNext();
  // The last entry found: its DOS name (at most 12 characters), attribute byte (widened
  // with its sign), directory bit (16) alone, size, time and date.
  std::string FoundName() const;
  int FoundAttr();
  int FoundDirectoryBit() const;
  long FoundSize();
  SizeWords FoundSizeWords();
  FoundClock FoundTime();
  FoundCalendar FoundDate();

  // One read of the directory of the first pattern (its text before the last separator or
  // the drive) for the entries matching any of the patterns, each DOS name once, the
  // attribute mask deciding as for FindFirst; a pattern that names its directory in other
  // words finds nothing. Each entry goes to `found` as it is read, with its size (from its
  // inode, one look each) when `sizes` asks for it. 0 when something was found, 18 when
  // nothing, 3 when the directory cannot be read, or the error of its name. The search of
  // FindFirst goes on undisturbed.
  int SearchPatterns(const std::vector<std::string>& patterns, int attributes, bool sizes,
                     const std::function<void(const FoundFile&)>& found);

  // The drive string with its first character made the current drive's letter ("Z").
  std::string CurrentDrive(std::string drive) const;
  // The working directory as DOS shows it: without the drive and the leading "\", with
  // "\" between its parts, as long as it fits a buffer of buffer_length characters; ""
  // for the root, a failure, a buffer shorter than 64 or a directory that does not fit.
  // The directory reported becomes the start directory its rendering stands for.
  std::string CurrentDir(int buffer_length);

  // The host path of a DOS name, resolved as every service resolves names.
  DosResult<std::string> ResolveDosName(std::string_view name);
  // The host path a DOS name stands for, for a message to the user, also where it leads
  // nowhere: as far as its parts resolve, the rest as the name gives them (dos_resolve.h).
  std::string HostPathOf(std::string_view name);
  // Why the last open of a file failed, in the host's words ("Permission denied", "Is a
  // directory"): more than the DOS error number tells, for a message to the user.
  std::string LastOpenFailure() const;

 private:
  // Where a caller's name leads; the name ends at its first zero byte, and an empty one
  // names no file.
  dos::ResolvedPath ResolveName(std::string_view name);
  // An existing file opened by its DOS name; never created or emptied.
  DosResult<int> OpenDosName(std::string_view name, int access);
  // The host path of a search's directory, or the error a search reports for it.
  DosResult<std::string> SearchedDirectory(std::string_view directory);

  HostFiles& host_;
  dos::HeldListing listing_{host_};
  dos::NameResolver resolver_{listing_};
  dos::DirectorySearch search_{listing_};
  dos::HostOpener opener_;
};

}  // namespace keldar
