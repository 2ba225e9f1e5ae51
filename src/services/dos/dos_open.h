// An entry of the directory opened as a DOS handle: regular files and devices only, never a
// directory, a pipe or a socket; for an update, regular files alone. O_NONBLOCK keeps the
// open itself from waiting on a device. Files block again for their reads and writes, but
// for those read and closed at once and those opened for an update (regular files, where
// the flag changes nothing); a character device stays non-blocking, so that a name leading
// to a terminal or a similar device can never make the program wait for its input.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

#include "services/dos/dos_result.h"
#include "services/dos/held_directory.h"

namespace keldar::dos {

// The descriptor of the reached entry of the directory dir opened with the open(2) flags,
// or the DOS error with its errno (EISDIR for a directory, EINVAL for a pipe or a socket).
DosResult<int> OpenEntry(int dir, const ReachedEntry& entry, int flags);

// OpenEntry for a file that is read and closed at once: the descriptor stays non-blocking,
// which changes nothing for a regular file and keeps a device from waiting.
DosResult<int> OpenEntryNonBlocking(int dir, const ReachedEntry& entry, int flags);

// The reached entry opened with the open(2) flags for an update, only when it leads to a
// regular file of a file system that stores files: never a device, a pipe, a socket or a
// kernel's interface that looks like a file (/proc, /sys), where a write is a command.
// What the entry leads to, as reaching it found, is looked at first: anything else is never
// opened (the open of a device can act, a pipe's can wait). The opened descriptor, which
// may have taken the name's place meanwhile, is looked at again, its file system with it.
// EISDIR for a directory as OpenEntry gives it; kNotRegularFile for anything else that is
// no such file.
DosResult<int> OpenRegularEntry(int dir, const ReachedEntry& entry, int flags);

// A file opened only to be read and closed again, with its size as FileSize gives it.
struct OpenedToRead {
  int fd = -1;
  long size = 0;
  bool regular = false;  // a regular file, read at any position without moving to it
};
// The reached entry opened for reading as OpenEntry opens it, but without asking again
// what reaching it told of its inode, and non-blocking throughout (it is only read and
// closed). The caller closes the descriptor.
DosResult<OpenedToRead> OpenEntryToRead(int dir, const ReachedEntry& entry);

// The failure of a kind of entry that no handle is opened on; nothing for one that may be.
std::optional<DosResult<int>> RefusedKind(mode_t mode);

// 0 when this process (of effective user euid) may open the reached entry, which leads
// to an inode, for reading; else the errno of why not. The inode's mode tells it without
// a call where it can: its owner may read it when the owner's read bit is set. Anyone
// else, root among them, and an owner without that bit, is answered by the system.
int ReadAccess(int dir, const ReachedEntry& entry, uid_t euid);

}  // namespace keldar::dos
