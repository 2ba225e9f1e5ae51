// The index of a directory: its sorted tables of DOS names and the host names they reach.
#include "services/dos/dos_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "services/core/cp437.h"
#include "services/core/far_sort_radix.h"

namespace keldar::dos {
namespace {

// A change made within this long before a read began may carry the same time stamp as a
// change made just after it: file systems stamp with a clock that moves in ticks.
constexpr long long kStampSettlesNs = 100'000'000;
// Room for this many rows at first; the table doubles whenever the next would not fit.
constexpr std::size_t kFirstRoom = 512;

// The order of a row's DOS name (its ASCII letters upper-cased) and a DOS name: negative,
// zero or positive, each byte a signed number.
int CompareDosNames(const char* row, const char* name) {
  for (std::size_t i = 0; i < kPaddedNameLength; ++i) {
    const int x = static_cast<signed char>(UpperAscii(row[i]));
    const int y = static_cast<signed char>(name[i]);
    if (x != y) return x - y;
  }
  return 0;
}

std::string_view WithoutBlanks(std::string_view row) {
  while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
  return row;
}

long long Nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

PaddedName DosNameTable::Row(std::size_t place) const {
  PaddedName row;
  const char* host = Start(place);
  for (std::size_t i = 0; i < kPaddedNameLength; ++i) row[i] = UpperAscii(host[i]);
  return row;
}

std::string DosNameTable::Name(std::size_t place) const { return AsciiUpper(HostName(place)); }

std::string_view DosNameTable::HostName(std::size_t place) const {
  return WithoutBlanks({Start(place), kPaddedNameLength});
}

std::optional<std::size_t> DosNameTable::Find(std::string_view name) const {
  if (name.size() > kPaddedNameLength) return std::nullopt;
  const PaddedName key = PadName(name);
  std::size_t low = 0;
  std::size_t high = count_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = CompareDosNames(Start(middle), key.data());
    if (order == 0) return middle;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

void DosNameTable::Add(const PaddedName& host_name) {
  if (count_ == room_) {
    const std::size_t room = room_ == 0 ? kFirstRoom : room_ * 2;
    void* grown = std::realloc(rows_.get(), room * kPaddedNameLength);
    if (grown == nullptr) throw std::bad_alloc();
    static_cast<void>(rows_.release());
    rows_.reset(static_cast<char*>(grown));
    room_ = room;
  }
  std::memcpy(rows_.get() + count_ * kPaddedNameLength, host_name.data(), kPaddedNameLength);
  ++count_;
}

void DosNameTable::Sort() {
  if (count_ > 1) SortDosNameRows(reinterpret_cast<unsigned char*>(rows_.get()), count_);
}

bool DirectoryStamp::operator==(const DirectoryStamp& other) const {
  return device == other.device && inode == other.inode && SameTime(modified, other.modified) &&
         SameTime(changed, other.changed);
}

std::optional<DirectoryStamp> StampOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return StampOf(st);
}

DirectoryStamp StampOf(const struct stat& st) {
  return DirectoryStamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

DirectoryIndex::DirectoryIndex(DosNameTable listed, DosNameTable others,
                               const DirectoryStamp& stamp, const timespec& began)
    : listed_(std::move(listed)), others_(std::move(others)), stamp_(stamp) {
  const long long settles = Nanoseconds(began) - kStampSettlesNs;
  settled_ = Nanoseconds(stamp.modified) < settles && Nanoseconds(stamp.changed) < settles;
}

std::optional<std::uint16_t> DirectoryIndex::Find(std::string_view name) const {
  if (const std::optional<std::size_t> place = listed_.Find(name)) {
    return LowerCaseMask(listed_.HostName(*place));
  }
  if (const std::optional<std::size_t> place = others_.Find(name)) {
    return LowerCaseMask(others_.HostName(*place));
  }
  return std::nullopt;
}

std::optional<std::size_t> ListedNames::Find(std::string_view name) const {
  if (!index_) return std::nullopt;
  return index_->Listed().Find(name);
}

std::string ListedNames::Host(std::size_t place) const {
  return Cp437ToUtf8(index_->Listed().HostName(place));
}

}  // namespace keldar::dos
