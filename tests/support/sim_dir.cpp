#include "support/sim_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace keldar::testing {

namespace fs = std::filesystem;

SimDir::SimDir() {
  std::string pattern = (fs::temp_directory_path() / "keldar-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = fs::canonical(pattern).string();
  old_cwd_ = fs::current_path().string();
  fs::current_path(path_);
}

SimDir::~SimDir() {
  std::error_code ec;
  fs::current_path(old_cwd_, ec);
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string SimDir::DosPath() const {
  std::string dos = "Z:";
  for (char c : path_) dos += c == '/' ? '\\' : c;
  return dos + "\\";
}

void SimDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + name);
}

void SimDir::WriteScenery(const std::string& name, long size, const std::string& text) const {
  const int fd = ::open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + name);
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

std::string SimDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool SimDir::Exists(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(File(name), ec));
}

std::vector<std::string> SimDir::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string MakeRecord(const std::string& name, int static_word, int dynamic_word,
                       int objects_word, const std::string& tail) {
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

int WordAt(const std::string& bytes, long position) {
  const auto byte = [&](long p) {
    return p <= static_cast<long>(bytes.size()) ? static_cast<unsigned char>(bytes[p - 1]) : 0;
  };
  return byte(position) | (byte(position + 1) << 8);
}

}  // namespace keldar::testing
