/*
 * Joins paths as plain text, without asking the file system whether the directory or the file
 * exists.
 */
#include "services/core/given_directory.h"

namespace keldar {

std::string GivenDirectory::File(std::string_view name) const {
  if (path_.empty()) return std::string(name);
  std::string path = path_;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

std::string GivenDirectory::Itself() const { return path_.empty() ? std::string(".") : path_; }

}  // namespace keldar
