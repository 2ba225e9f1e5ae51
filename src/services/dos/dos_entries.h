// One pass over the entries of a host directory, for the reads that look at every name.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace keldar::dos {

// Calls look(name, type) for each entry of the directory open on fd, "." and ".." left
// out; type is the entry's DT_* value. Takes fd and closes it. Returns the errno of a
// failed read, else 0.
template <typename Look>
int EachEntry(int fd, const Look& look) {
  DIR* const entries = fdopendir(fd);
  if (entries == nullptr) {
    const int error = errno;
    if (fd >= 0) close(fd);
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* const entry = readdir(entries);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") look(name, entry->d_type);
  }
  closedir(entries);
  return error;
}

}  // namespace keldar::dos
