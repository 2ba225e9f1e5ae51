// The index of the directory worked on, as one read of it found it: every DOS name there
// (each once, however many host names differ from it only in case), the host name each one
// reaches, and the state of the directory the read saw. A read may list some of the names
// apart for its caller (the sceneries of the picker's list), in the order the picker shows
// them; the index keeps them there, so that no name is held twice. Each name is held as
// the host name it reaches, whose letters give it its DOS name and their case the host
// name: a name in lower case takes no more room than one in upper case.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/dos_names.h"

namespace keldar::dos {

// Host names in 12-character rows (code page 437, blank-padded), each the one a DOS name
// reaches, sorted by their DOS names (the ASCII letters upper-cased) as SortFarRecords sorts
// 12-byte slots: each byte a signed number, the first byte first.
class DosNameTable {
 public:
  std::size_t Count() const { return count_; }
  // The DOS name at a place (from 0) as a row of the list shows it: the name and the
  // blanks after it.
  PaddedName Row(std::size_t place) const;
  // The DOS name at a place, without its blanks.
  std::string Name(std::size_t place) const;
  // The host name at a place in code page 437, without its blanks.
  std::string_view HostName(std::size_t place) const;
  // The place of a DOS name (at most 12 characters), once the table is sorted.
  std::optional<std::size_t> Find(std::string_view name) const;

  // host_name: blank-padded, in code page 437.
  void Add(const PaddedName& host_name);
  void Sort();

 private:
  struct Free {
    void operator()(char* rows) const { std::free(rows); }
  };
  const char* Start(std::size_t place) const { return rows_.get() + place * kPaddedNameLength; }

  // The table grows by realloc, which moves the pages of a large block rather than copy
  // them, and only the rows written are ever touched: it never needs room for itself twice.
  std::unique_ptr<char[], Free> rows_;
  std::size_t count_ = 0;
  std::size_t room_ = 0;  // rows
};

// What tells one state of a directory from another: its identity and its change times.
struct DirectoryStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const DirectoryStamp& other) const;
};
// The stamp of a directory's descriptor; nothing when it cannot be asked for. And the
// stamp of a directory's status already asked for.
std::optional<DirectoryStamp> StampOf(int fd);
DirectoryStamp StampOf(const struct stat& st);

class DirectoryIndex {
 public:
  // listed and others: sorted, no DOS name in both. began: when the read began, on the
  // real-time clock.
  DirectoryIndex(DosNameTable listed, DosNameTable others, const DirectoryStamp& stamp,
                 const timespec& began);

  // The names the read listed for its caller.
  const DosNameTable& Listed() const { return listed_; }
  // The host name that a DOS name (upper case, code page 437) reaches, by the case of its
  // letters (LowerCaseMask): 0 when the name is the host name itself (the upper-case twin
  // wins over the others); nothing when the directory held no such name.
  std::optional<std::uint16_t> Find(std::string_view name) const;

  const DirectoryStamp& Stamp() const { return stamp_; }
  // False when the read began so soon after the directory's last change that a change
  // made just after it could carry the same time stamp: then the stamp cannot tell
  // whether the index still stands, and only a new read can.
  bool Settled() const { return settled_; }

 private:
  DosNameTable listed_;
  DosNameTable others_;
  DirectoryStamp stamp_;
  bool settled_ = false;
};

// The names a read listed, kept with the index they belong to: they stay as they were read
// while the directory is read again.
class ListedNames {
 public:
  ListedNames() = default;  // none
  explicit ListedNames(std::shared_ptr<const DirectoryIndex> index) : index_(std::move(index)) {}

  std::size_t Count() const { return index_ ? index_->Listed().Count() : 0; }
  PaddedName Row(std::size_t place) const { return index_->Listed().Row(place); }
  std::string Name(std::size_t place) const { return index_->Listed().Name(place); }
  std::optional<std::size_t> Find(std::string_view name) const;
  // The host name of the entry at a place, as the read found it, in UTF-8 as the file
  // system holds it.
  std::string Host(std::size_t place) const;

 private:
  std::shared_ptr<const DirectoryIndex> index_;
};

}  // namespace keldar::dos
