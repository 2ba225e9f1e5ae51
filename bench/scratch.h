// Temporary simulator directories for the bench, removed with everything in them when the
// object goes.
#pragma once

#include <string>

namespace keldar::bench {

class Scratch {
 public:
  explicit Scratch(const std::string& label);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& Path() const { return path_; }
  // Copies every file of a directory in.
  void CopyFrom(const std::string& dir) const;
  // count sparse .SC1 files of varied sizes, named so that first_name sorts first.
  void MakeSceneries(int count) const;
  static std::string FirstSceneryName();

 private:
  std::string path_;
};

}  // namespace keldar::bench
