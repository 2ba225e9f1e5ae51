// DOS file and directory services over the Linux file system, for the files of the one
// directory keldar works on (held_directory.h): a name is a DOS name in that directory,
// reached through the directory's descriptor and its index, never through a path. Every
// service gives a DosResult (the value, or the DOS error number with the errno behind it)
// or, where it makes nothing, the DOS error number itself (0 success; dos_errors.h).
// Nothing ever asks the user anything.
//
//   dos_files.cpp       the file handles, and the files of the directory opened by name
//   dos_locks.cpp       the locks of a file, fcntl and flock, for one update or one read
//                       at a time
//   dos_open.h          an entry of the directory opened as a handle: files and devices only
//   dos_reads.cpp       a file's size and the bytes at a position by name, in few calls
//   dos_heads.cpp       the sizes and first bytes of many listed files, read on a few threads
//   dos_left_out.h      the entries of an extension that a listing leaves out, and why
//   dos_nearby.cpp      the directories below the one worked on that hold a file
//   dos_entries.h       one pass over the entries of a host directory

//   dos_search.h        the directory search in progress and the found entry, and the
//                       search over several patterns (dos_search.cpp)
//   held_directory.h    the directory worked on: its descriptor, its DOS path, its name as
//                       the user gave it, and the entries its names reach
//   dos_index.h         the index of the directory that each read of it makes: the DOS
//                       names, those listed for the reader, and the host names they reach
//   dos_pass.h          one read of the directory for the entries matching a set of
//                       patterns, each DOS name once; its entries come in batches
//                       (dos_batches.h), read ahead on a second thread
//   dos_dirs.h          the current drive and directory, and the DOS path made of them
//   dos_names.h         the 8.3 names and wildcards they share, and the host names of DOS
//                       names
//   dos_errors.h        the DOS error numbers, those of errno values, and their texts
//                       (dos_errors.cpp)
//   dos_transfer.h      the one rule of a read's or a write's count and error
//   dos_size.h          a host size as the 32-bit size DOS reports
//   dos_result.h        a value, or the DOS error that kept it from being made
//   host_files.h        the host calls a test may substitute (host_files.cpp: the host's own)
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_index.h"
#include "services/dos/dos_left_out.h"
#include "services/dos/dos_result.h"
#include "services/dos/dos_search.h"
#include "services/dos/held_directory.h"
#include "services/dos/host_files.h"

namespace keldar {

namespace dos {
struct OpenedToRead;
}  // namespace dos

// FileOpen's access and sharing modes.
inline constexpr int kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2;
inline constexpr int kShareCompatibility = 0, kShareDenyAll = 1, kShareDenyWrite = 2,
                     kShareDenyRead = 3, kShareDenyNone = 4;

// What a read moved: the caller's buffer with the bytes read in its first `count`
// characters (the others keep what they held). A count below the buffer's length is what
// DOS calls error -1: the file ended first.
struct BytesRead {
  std::string buffer;
  int count = 0;
};

// Which file a handle or a name leads to: one file may have many names, and a name may
// come to lead to another file (renamed over it).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What one look at an open file's status tells: which file it is and its length then.
struct FileStatus {
  FileIdentity identity;
  long long length = 0;
};

// FileLock's kinds: shared among readers, exclusive for one writer, or the lock given up.
enum class LockKind { Shared, Exclusive, Release };

// An entry of a search over several patterns: the first pattern its name matches (from 0),
// its DOS name, its attribute byte (read-only only where its inode was asked for) and size.
struct FoundFile {
  int pattern = 0;
  std::string_view name;
  int attribute = 0;
  long size = 0;  // when the search was asked for sizes, else 0
};

// The results of opening, sizing, seeking to a position, reading and closing one file.
struct FileHead {
  long size = 0;
  BytesRead read;
};

class DosFiles {
 public:
  // host: where writes and locks go (the host's own calls unless a test gives its own);
  // directory: the directory whose files the names are. Both must outlive the services.
  DosFiles(HostFiles& host, HeldDirectory& directory);

  // 0 when the file can be opened for reading, else the error of that open. A regular file
  // is not opened for it: its entry tells (ReadAccess, dos_open.h).
  int FileExists(std::string_view name);
  // The handle of an existing file (never created or emptied), or the DOS error.
  DosResult<int> FileOpen(std::string_view name, int access, int sharing);
  // FileOpen for reading, for a file that is read and closed at once (its locks taken as
  // for any handle): the handle stays non-blocking (OpenEntryNonBlocking, dos_open.h).
  DosResult<int> FileOpenToRead(std::string_view name);
  // FileOpen for an update in place: only a regular file of a file system that stores files
  // is opened; anything else fails with kNotRegularFile (a directory with kAccessDenied and
  // EISDIR), and it is not opened for writing at all.
  DosResult<int> FileOpenRegular(std::string_view name, int access);
  // Creates or empties the file; attribute bit 1 makes it read-only.
  DosResult<int> FileCreate(std::string_view name, int attribute);
  void FileClose(int handle);
  // Reads as many bytes as the buffer holds into it, from the file's position.
  DosResult<BytesRead> FileRead(int handle, std::string buffer);
  // The bytes written: fewer than the data's on a full disk (DOS's error -1).
  DosResult<int> FileWrite(int handle, std::string_view data);
  // Positions count from 1; a position before the start is not taken.
  void FileSeek(int handle, long position);
  void FileSeekEnd(int handle);
  void FileSeekRelative(int handle, long offset);
  void FileSeekRecord(int handle, int record_length, int record_number);
  DosResult<long> FilePos(int handle);
  // The size, at most 2,147,483,647. The position is kept.
  DosResult<long> FileSize(int handle);
  int FileTruncate(int handle, long length);

  // A write or a read at a position (from 1), leaving the file's position where it was:
  // as FileWrite and FileRead otherwise. The write is one call of the host's for all of
  // the data unless the host moves fewer bytes.
  DosResult<int> FileWriteAt(int handle, long position, std::string_view data);
  DosResult<BytesRead> FileReadAt(int handle, long position, std::string buffer);
  // The length the file has now, as its status tells it (not held to 32 bits: a length
  // to compare, not a DOS size).
  DosResult<long long> FileLength(int handle);
  // The file a handle leads to with its length, as FileLength tells it, from one look; and
  // the file a name leads to now.
  DosResult<FileStatus> HandleStatus(int handle);
  DosResult<FileIdentity> NameIdentity(std::string_view name);

  // Locks the whole file for this handle's opening of it, or releases that lock. The lock
  // is of both kinds that Linux programs take, an open-file-description lock (fcntl) and a
  // flock, so that it keeps out the other openings of the file, in this process or
  // another, that ask for a conflicting one of either kind; it ends with the handle's
  // close. While either kind is another's, neither is held, and both are asked for again
  // every kLockRetryMs until wait_ms have passed, as DOS retries a sharing conflict. A kind
  // that the file system does not keep is done without. 0 once the lock is had; 33 when
  // another opening still holds one; 1 when the file system keeps neither kind; else the
  // DOS error.
  int FileLock(int handle, LockKind kind, long wait_ms);
  static constexpr long kLockRetryMs = 20;

  // What FileOpen for reading, FileSize, FileSeek(position), FileRead(buffer) and
  // FileClose give together, in the fewest calls: the size and the read, or FileOpen's
  // error. Nothing is left open.
  DosResult<FileHead> ReadFileHead(std::string_view name, long position, std::string buffer);
  // The size FileOpen for reading, FileSize and FileClose would give, told by the
  // directory's entry without opening the file (a device alone is opened, as its size is
  // its end); FileOpen's errors for what it would refuse, a file that this process may not
  // read among them.
  DosResult<long> FileSizeOf(std::string_view name);

  // A search of the directory for the entries matching the pattern (a DOS name with
  // wildcards); 0 and the first entry found, or the error (18 when none matches, 3 for a
  // pattern of another directory). One search at a time: a new FindFirst ends the one
  // before.
  int FindFirst(std::string_view pattern, int attributes);
  // 0 and the next entry of the search, or the error (18 when no more).
  int FindNext();
  // The last entry found: its DOS name (at most 12 characters), attribute byte (widened
  // with its sign), directory bit (16) alone, size, time and date.
  std::string FoundName() const;
  int FoundAttr() const;
  int FoundDirectoryBit() const;
  long FoundSize() const;
  SizeWords FoundSizeWords() const;
  FoundClock FoundTime() const;
  FoundCalendar FoundDate() const;

  // One read of the directory for the entries matching any of the patterns, each DOS name
  // once, the attribute mask deciding as for FindFirst; a pattern of another directory
  // keeps its place and matches nothing. Each entry goes to `found` as it is read, with its
  // size (from its inode, one look each) when `sizes` asks for it; `found` tells whether to
  // list it. The names listed, sorted as the picker lists them; 18 when nothing was found,
  // 3 when the directory cannot be read or the first pattern is of another directory. The
  // search of FindFirst goes on undisturbed.
  DosResult<dos::ListedNames> SearchPatterns(const std::vector<std::string>& patterns,
                                             int attributes, bool sizes,
                                             const std::function<bool(const FoundFile&)>& found);

  // For each place of the names a search listed (from 0), what ReadFileHead(name, position,
  // a buffer of `length` blanks) gives for the entry the name reached when it was listed;
  // with a length of 0, its size as FileSizeOf gives it. The files are read on a few
  // threads at once, which hold the ending signals for their whole life.
  std::vector<DosResult<FileHead>> ReadListedFiles(const dos::ListedNames& names,
                                                   const std::vector<std::size_t>& places,
                                                   long position, std::size_t length);
  // Starts reading the directory for the entries whose names end in the extension, in any
  // case, that the names listed leave out (dos_left_out.h).
  dos::LeftOutScan ScanLeftOut(std::string extension, dos::ListedNames listed) {
    return dos::LeftOutScan(host_, directory_.Fd(), std::move(extension), std::move(listed));
  }
  // The host names of the directories directly below the directory worked on (or links to
  // them) that hold a regular file of the DOS name (an upper-case 8.3 name), in byte
  // order; none when the directory cannot be read.
  std::vector<std::string> DirectoriesBelowHolding(std::string_view dos_name);

 private:
  // An existing file of the directory opened by name; never created or emptied.
  DosResult<int> OpenName(std::string_view name, int flags);
  // The size FileSizeOf gives for the entry a name reached.
  DosResult<long> SizeOfEntry(const ReachedEntry& entry) const;
  // What ReadFileHead gives once the file is open: its size and the bytes at the position.
  // The file is closed.
  static FileHead ReadOpenedFile(const dos::OpenedToRead& file, long position, std::string buffer);

  HostFiles& host_;
  HeldDirectory& directory_;
  dos::DirectorySearch search_;
  // Whose access the mode bits of a file are read for.
  const uid_t euid_;
};

}  // namespace keldar
