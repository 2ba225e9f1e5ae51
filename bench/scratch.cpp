/*
 * Makes a uniquely named temporary directory, fills it with files and removes it on destruction.
 * Names and sizes are computed from the index alone, so the sorted list can be had without reading
 * the disk, and it matches the files as long as both are given the same count.
 */
#include "scratch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "probe.h"

namespace keldar::bench {

namespace fs = std::filesystem;

Scratch::Scratch(const std::string& label) {
  std::string pattern = fs::temp_directory_path().string() + "/keldar-bench-" + label + ".XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = buf.data();
}

Scratch::~Scratch() {
  // With an error code remove_all reports a failure instead of throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void Scratch::CopyFrom(const std::string& dir) const {
  fs::copy(dir, path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

namespace {

// The i-th file made: names that sort in another order than they are made, and sizes
// spread over 1 .. 60,000 bytes by a multiplicative step, so that they vary without a
// pattern keldar could profit from.
MadeScenery Made(int i) {
  char name[32];
  // File 1 is B0000000.SC1 and file 26 is A0000001.SC1, which sorts before it.
  std::snprintf(name, sizeof name, "%c%07d.SC1", 'A' + i % 26, i / 26);
  // File 0 gets 1 byte, file 1 gets 1 + 35761 = 35762.
  return {name, 1 + static_cast<long>((static_cast<unsigned long>(i) * 2654435761UL) % 60000UL)};
}

}  // namespace

void Scratch::MakeSceneries(int count, NameCase name_case) const {
  for (int i = 0; i < count; ++i) {
    if (i % 1000 == 0) ThrowIfInterrupted();
    const MadeScenery made = Made(i);
    std::string name = made.name;
    if (name_case == NameCase::Lower) {
      // Only the name on disk is lowered; SortedSceneries keeps capitals.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string file = path_ + "/" + name;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + file);
    // ftruncate sets the length without writing data, and the descriptor is closed before a
    // failure is thrown.
    const bool sized = ftruncate(fd, static_cast<off_t>(made.size)) == 0;
    close(fd);
    if (!sized) throw std::runtime_error("cannot size " + file);
  }
}

std::vector<MadeScenery> Scratch::SortedSceneries(int count) {
  std::vector<MadeScenery> made;
  made.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) made.push_back(Made(i));
  std::sort(made.begin(), made.end(),
            [](const MadeScenery& a, const MadeScenery& b) { return a.name < b.name; });
  return made;
}

}  // namespace keldar::bench
