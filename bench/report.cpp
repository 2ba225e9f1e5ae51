/*
 * Prints each result line to stdout and flushes it at once, so that finished figures show even
 * through a pipe; one miss or failure clears the verdict for good.
 */
#include "report.h"

#include <cstdarg>
#include <cstdio>

namespace keldar::bench {

void Report::Info(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Report::Check(bool held, const std::string& line) {
  std::printf("%s  %s\n", line.c_str(), held ? "ok" : "MISSED");
  std::fflush(stdout);
  if (!held) all_held_ = false;
}

void Report::Fail(const std::string& line) {
  std::printf("%s  FAILED\n", line.c_str());
  std::fflush(stdout);
  all_held_ = false;
}

std::string Format(const char* format, ...) {
  // Longer text is cut to 1023 bytes.
  char buf[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

}  // namespace keldar::bench
