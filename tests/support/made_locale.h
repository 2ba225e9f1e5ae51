// A locale that a test makes for itself with localedef (from the sources and character
// maps of Debian's "locales" package), in a temporary directory that LOCPATH names, so
// that no locale needs to be installed on the machine.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace keldar::testing {

class MadeLocale {
 public:
  // For example ("en_US", "ISO-8859-1"): the locale en_US.ISO-8859-1.
  MadeLocale(const std::string& source, const std::string& charmap)
      : name_(source + "." + charmap) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "keldar-locale-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    dir_ = tmpl;
    const std::string command = "localedef -i " + source + " -f " + charmap + " '" + dir_ + "/" +
                                name_ + "' >/dev/null 2>&1";
    // localedef ends with 1 after mere warnings; the locale's files tell whether it is made.
    const int status = std::system(command.c_str());
    made_ = std::filesystem::exists(std::filesystem::path(dir_) / name_ / "LC_CTYPE");
    if (!made_) ADD_FAILURE() << command << " made no locale (status " << status << ")";
  }
  ~MadeLocale() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  MadeLocale(const MadeLocale&) = delete;
  MadeLocale& operator=(const MadeLocale&) = delete;

  bool Made() const { return made_; }
  // The value for LOCPATH, and the locale's name for LC_ALL or LANG.
  const std::string& Dir() const { return dir_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string dir_;
  bool made_ = false;
};

}  // namespace keldar::testing
