// The process's character set set to a named locale's while the object lives (a test runs
// in one thread). setlocale(), unlike newlocale(), keeps nothing of LOCPATH after it
// returns, so a locale made by MadeLocale is named with LOCPATH set around it.
#pragma once

#include <locale.h>
#include <stdlib.h>

#include <string>

namespace keldar::testing {

class ScopedCtype {
 public:
  // locpath: where the locale lies, "" for the system's locales.
  explicit ScopedCtype(const std::string& name, const std::string& locpath = "")
      : previous_(setlocale(LC_CTYPE, nullptr)) {
    if (!locpath.empty()) setenv("LOCPATH", locpath.c_str(), 1);
    active_ = setlocale(LC_CTYPE, name.c_str()) != nullptr;
    if (!locpath.empty()) unsetenv("LOCPATH");
  }
  ~ScopedCtype() { setlocale(LC_CTYPE, previous_.c_str()); }
  ScopedCtype(const ScopedCtype&) = delete;
  ScopedCtype& operator=(const ScopedCtype&) = delete;
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace keldar::testing
