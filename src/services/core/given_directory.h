// The directory keldar works on as the user named it on the command line, for messages:
// they name its files by the Linux path the user typed, where the screen shows DOS names.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace keldar {

class GivenDirectory {
 public:
  // None named: keldar works in the directory it was started in.
  GivenDirectory() = default;
  // The directory as the command line gave it, unchanged.
  explicit GivenDirectory(std::string path) : path_(std::move(path)) {}

  // A file of the directory: the directory as given, a "/" unless it ends with one, and
  // the name ("fs4/CONFIG.AD1", "/CONFIG.AD1"); the name alone when none (or an empty
  // one) was named.
  std::string File(std::string_view name) const;
  // The directory itself: as given, or "." when none was named.
  std::string Itself() const;

 private:
  std::string path_;  // "" when none was named
};

}  // namespace keldar
