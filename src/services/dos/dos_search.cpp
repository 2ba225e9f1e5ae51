// DOS directory searches over Linux directories: FindFirst and FindNext see the entries
// with valid 8.3 names, in upper case; the Found services read the last entry found.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>

#include "services/core/cp437.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"

namespace keldar {
namespace {

constexpr int kReadOnly = 1;
constexpr int kHidden = 2;
constexpr int kSystem = 4;
constexpr int kDirectory = 16;
constexpr int kArchive = 32;

struct FoundEntry {
  std::string name;
  int attribute = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t size = 0;
};

// The one search in progress. The directory stays open between FindFirst and FindNext and
// is read lazily, so a large directory costs only what is read of it.
struct Search {
  DIR* dir = nullptr;
  std::string fields;
  int attributes = 0;

  void Close() {
    if (dir != nullptr) closedir(dir);
    dir = nullptr;
  }
};

Search& TheSearch() {
  static Search search;
  return search;
}

FoundEntry& TheFound() {
  static FoundEntry found;
  return found;
}

// DOS packs time and date into words; times outside 1980-2107 are held at those limits.
void PackTime(time_t when, std::uint16_t& time_word, std::uint16_t& date_word) {
  struct tm t {};
  if (localtime_r(&when, &t) == nullptr || t.tm_year < 80) {
    time_word = 0;
    date_word = (1 << 5) | 1;
    return;
  }
  if (t.tm_year > 207) {
    time_word = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    date_word = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    return;
  }
  time_word = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  date_word =
      static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

// The next entry of the open search that matches its pattern and attribute mask.
int NextMatch(Search& search, FoundEntry& found) {
  if (search.dir == nullptr) return dos::kNoMoreFiles;
  while (const dirent* d = readdir(search.dir)) {
    const std::string_view host(d->d_name);
    const bool dot_entry = host == "." || host == "..";
    const std::string shown = Utf8ToCp437(host);
    if (!dot_entry && !dos::IsValid83(shown)) continue;
    const std::string name = dos::AsciiUpper(shown);
    if (!dos::FieldsMatch(search.fields, dos::NameFields(name))) continue;
    struct stat st;
    if (fstatat(dirfd(search.dir), d->d_name, &st, 0) != 0 &&
        fstatat(dirfd(search.dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    int attribute = 0;
    if (S_ISDIR(st.st_mode)) attribute |= kDirectory;
    if (S_ISREG(st.st_mode)) attribute |= kArchive;
    if ((st.st_mode & S_IWUSR) == 0) attribute |= kReadOnly;
    if (!dot_entry && host.front() == '.') attribute |= kHidden;
    if ((attribute & (kHidden | kSystem | kDirectory) & ~search.attributes) != 0) continue;
    found.name = name;
    found.attribute = attribute;
    found.size = S_ISDIR(st.st_mode)      ? 0
                 : st.st_size > INT32_MAX ? static_cast<std::uint32_t>(INT32_MAX)
                                          : static_cast<std::uint32_t>(st.st_size);
    PackTime(st.st_mtime, found.time, found.date);
    return 0;
  }
  search.Close();
  return dos::kNoMoreFiles;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void FindFirst(const std::string& pattern, const int& attributes, int& error) {
  Search& search = TheSearch();
  search.Close();
  const std::string_view text = dos::NameBeforeZero(pattern);
  if (text.empty()) {
    error = dos::kPathNotFound;
    return;
  }
  // The directory is everything up to the last separator (or the drive); the rest is the
  // wildcard pattern.
  std::size_t split = text.size();
  while (split > 0 && !IsSeparator(text[split - 1])) --split;
  if (split == 0 && text.size() >= 2 && text[1] == ':') split = 2;
  const std::string_view last = text.substr(split);
  std::string host;
  const int resolved = dos::ResolvePath(text.substr(0, split), host);
  if (resolved != 0) {
    error = resolved == dos::kFileNotFound ? dos::kPathNotFound : resolved;
    return;
  }
  if (last.empty()) {
    error = dos::kPathNotFound;
    return;
  }
  search.dir = opendir(host.c_str());
  if (search.dir == nullptr) {
    error = dos::kPathNotFound;
    return;
  }
  search.fields = dos::PatternFields(last);
  search.attributes = attributes;
  FoundEntry found;
  error = NextMatch(search, found);
  if (error == 0) TheFound() = found;
}

void FindNext(int& error) {
  FoundEntry found;
  error = NextMatch(TheSearch(), found);
  if (error == 0) TheFound() = found;
}

void FoundName(std::string& buffer, int& length) {
  if (buffer.size() < 12) return;
  const std::string& name = TheFound().name;
  const std::size_t n = name.size() < 12 ? name.size() : 12;
  buffer.replace(0, n, name, 0, n);
  length = static_cast<int>(n);
}

void FoundAttr(int& attribute) {
  attribute = static_cast<signed char>(static_cast<unsigned char>(TheFound().attribute));
}

void FoundSize(long& size) { size = static_cast<long>(TheFound().size); }

void FoundSizeWords(int& low, int& high) {
  low = static_cast<int>(TheFound().size & 0xFFFF);
  high = static_cast<int>(TheFound().size >> 16);
}

void FoundTime(int& hours, int& minutes, int& seconds) {
  const int word = TheFound().time;
  hours = word >> 11;
  minutes = (word >> 5) & 63;
  seconds = (word & 31) * 2;
}

void FoundDate(int& month, int& day, int& year) {
  const int word = TheFound().date;
  month = (word >> 5) & 15;
  day = word & 31;
  year = (word >> 9) + 1980;
}

}  // namespace keldar
