// Where the DOS services reach the host's file system for what can fail on its own: the
// writes, and the reads of a directory's entries. The host's own calls by default; a test
// substitutes a file system that fails, waits or counts.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstddef>

namespace keldar {

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // As write(2).
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  // As opendir(3); an empty path is the working directory.
  virtual DIR* OpenDirectory(const char* path);
};

}  // namespace keldar
