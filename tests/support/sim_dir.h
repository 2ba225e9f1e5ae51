// A simulator directory for tests: a fresh temporary directory that the test process
// works in while the object lives, with helpers to make and read scenery and record files.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace keldar::testing {

class SimDir : public TempDir {
 public:
  // The directory as keldar names it: "Z:\tmp\...\".
  std::string DosPath() const { return Dos(); }
  std::string File(const std::string& name) const { return (path() / name).string(); }

  // A file of the given size (sparse beyond what is written) with text at byte offset 42.
  void WriteScenery(const std::string& name, long size, const std::string& text = "") const;
  bool Exists(const std::string& name) const;
  // Names in the directory, sorted.
  std::vector<std::string> Listing() const;
};

// A record of CONFIG.AD1: the 12 name bytes, 10 other bytes, three memory words, two
// more bytes and a tail, so that tests can see which bytes a write leaves alone.
std::string MakeRecord(const std::string& name, int static_word, int dynamic_word, int objects_word,
                       const std::string& tail = "TAIL-BYTES");

// The little-endian word at a file position (from 1) of a byte string.
int WordAt(const std::string& bytes, long position);

}  // namespace keldar::testing
