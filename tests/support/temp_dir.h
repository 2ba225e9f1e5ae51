// A real temporary directory for tests: made fresh, entered as the working
// directory, and removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace keldar::testing {

class TempDir {
 public:
  TempDir() {
    old_cwd_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "keldar-test-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = std::filesystem::canonical(tmpl);
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_cwd_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file (relative to the directory) with the given bytes.
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(path_ / relative, std::ios::binary);
    out << bytes;
  }
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(path_ / relative);
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The DOS name of a path below the directory: "Z:\tmp\keldar-dos-x\" + relative.
  std::string Dos(const std::string& relative = "") const {
    std::string out = "Z:" + path_.string() + "/" + relative;
    for (char& c : out) {
      if (c == '/') c = '\\';
    }
    return out;
  }

 private:
  std::filesystem::path old_cwd_;
  std::filesystem::path path_;
};

}  // namespace keldar::testing
