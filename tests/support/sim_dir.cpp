/*
 * Builds the files and byte records that simulator tests work on, and reads back directory names
 * and little-endian words. Failures while making a file throw, so a test does not go on with a
 * half-made one.
 */
#include "support/sim_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace keldar::testing {

namespace fs = std::filesystem;

void SimDir::WriteScenery(const std::string& name, long size, const std::string& text) const {
  const int fd = ::open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + name);
  // Text is cut to fit the size: with size 50, at most 8 bytes are written from offset 42.
  if (!text.empty() && size > 42) {
    const std::string part = text.substr(0, static_cast<std::size_t>(size - 42));
    if (::pwrite(fd, part.data(), part.size(), 42) != static_cast<ssize_t>(part.size())) {
      ::close(fd);
      throw std::runtime_error("cannot write " + name);
    }
  }
  const int rc = ::ftruncate(fd, size);
  ::close(fd);
  if (rc != 0) throw std::runtime_error("cannot size " + name);
}

bool SimDir::Exists(const std::string& name) const {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(File(name), ec));
}

std::vector<std::string> SimDir::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A name over 12 bytes is cut. The words go low byte first, 0x1234 as 34 12, and start at
// positions 23, 25 and 27 as WordAt counts.
std::string MakeRecord(const std::string& name, int static_word, int dynamic_word, int objects_word,
                       const std::string& tail) {
  std::string record = name;
  record.resize(12, ' ');
  record += "0123456789";
  for (int word : {static_word, dynamic_word, objects_word}) {
    record += static_cast<char>(word & 0xFF);
    record += static_cast<char>((word >> 8) & 0xFF);
  }
  record += "\x7E\x7F";
  return record + tail;
}

// Bytes past the end read as 0; position must be at least 1.
int WordAt(const std::string& bytes, long position) {
  const auto byte = [&](long p) {
    return p <= static_cast<long>(bytes.size()) ? static_cast<unsigned char>(bytes[p - 1]) : 0;
  };
  return byte(position) | (byte(position + 1) << 8);
}

}  // namespace keldar::testing
