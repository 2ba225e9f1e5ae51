// Temporary simulator directories for the bench, removed with everything in them when the
// object goes.
#pragma once

#include <string>
#include <vector>

namespace keldar::bench {

// One of the .SC1 files MakeSceneries makes.
struct MadeScenery {
  std::string name;  // twelve characters, such as A0000000.SC1, as the picker lists it
  long size;
};

// How MakeSceneries names its files: A0000000.SC1 or a0000000.sc1.
enum class NameCase { Upper, Lower };

class Scratch {
 public:
  explicit Scratch(const std::string& label);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& Path() const { return path_; }
  // Copies every file of a directory in.
  void CopyFrom(const std::string& dir) const;
  // count sparse .SC1 files of varied sizes, without .DY1 files.
  void MakeSceneries(int count, NameCase name_case = NameCase::Upper) const;
  // The files MakeSceneries(count) makes, in the order the picker lists them.
  static std::vector<MadeScenery> SortedSceneries(int count);

 private:
  std::string path_;
};

}  // namespace keldar::bench
