// The bench's output: one line per figure, and whether every bound held.
#pragma once

#include <string>

namespace keldar::bench {

class Report {
 public:
  void Info(const std::string& line);
  // A figure with a bound: the line, then "ok" or "MISSED".
  void Check(bool held, const std::string& line);
  // A measurement that could not be made at all counts as a missed bound.
  void Fail(const std::string& line);
  bool AllHeld() const { return all_held_; }

 private:
  bool all_held_ = true;
};

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace keldar::bench
