// One read of a directory for the entries whose DOS names match any of a set of wildcard
// patterns, each DOS name once: the entry that name reaches. Entries are matched on their
// bytes as the directory read gives them, batch by batch; a string is made only of a match.
// An entry without a lower-case letter is the upper-case form of its DOS name, which that
// name reaches before any other, and comes as it is read. One with a lower-case letter may
// have twins that differ from it only in case, so those wait for the end of the read; then,
// of each DOS name whose upper-case form is not there, the first in byte order comes. A read
// to the end hands the directory's listing on to the held one, with the names it covers.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/dos_batches.h"
#include "services/dos/dos_listing.h"
#include "services/dos/dos_name_filter.h"
#include "services/dos/dos_names.h"

namespace keldar::dos {

// An entry found: valid until the next call of Next.
struct PassEntry {
  std::string_view host;   // its name in the directory, followed by a zero byte
  std::string_view name;   // its DOS name
  unsigned char type = 0;  // DT_* as the directory read gives it
  unsigned patterns = 0;   // bit i: its DOS name matches pattern i
};

class EntryPass {
 public:
  // At most this many patterns.
  static constexpr std::size_t kMostPatterns = 32;

  // Opens the host directory dir (through listing, which must outlive the pass) for the
  // patterns' fields.
  EntryPass(HeldListing& listing, std::string dir, std::vector<FieldBytes> patterns);
  ~EntryPass();
  EntryPass(const EntryPass&) = delete;
  EntryPass& operator=(const EntryPass&) = delete;

  // False when the directory could not be opened or its stamp asked for.
  bool Opened() const { return opened_; }
  // The open directory, to ask its entries' inodes by name; -1 once the pass has ended.
  int Fd() const { return fd_; }

  // The next entry found, nothing at the end (the directory is closed then). A failed read
  // ends the pass as its end would, but hands no listing on.
  std::optional<PassEntry> Next();

 private:
  // A pattern's fields as words to hold a name's fields against.
  struct Fields {
    explicit Fields(const FieldBytes& pattern);
    bool Match(const FieldBytes& name) const;
    std::uint64_t name_bits = 0, name_mask = 0, ext_bits = 0, ext_mask = 0;
  };
  // The entries held back to the end of the read, packed one after another: each its type,
  // its pattern bits and its host name with a zero byte after it. An entry is named by its
  // place in the store.
  class Waiting {
   public:
    void Add(std::string_view host, unsigned char type, unsigned patterns);
    // The places of the entries, in the order they came; the caller may reorder or thin
    // them out.
    std::vector<std::size_t>& Places() { return places_; }
    std::string_view Host(std::size_t place) const;
    unsigned char Type(std::size_t place) const;
    unsigned Patterns(std::size_t place) const;
    // Orders places so that names that differ only in ASCII case lie together, each group
    // in byte order.
    void SortByName(std::vector<std::size_t>& places) const;

   private:
    std::string bytes_;
    std::vector<std::size_t> places_;
  };

  std::optional<PassEntry> NextRead();
  // The entries that waited, one for each DOS name that none of upper case reaches.
  void SettleWaiting();
  // False at the end of the directory or on a failed read (read_failed_).
  bool Fill();
  void Close();

  HeldListing& listing_;
  std::string dir_path_;
  std::vector<Fields> fields_;
  bool opened_ = false;
  DIR* dir_ = nullptr;
  int fd_ = -1;
  DirectoryStamp stamp_;
  timespec began_{};
  MixedCaseNames names_;
  CoveredNames covered_;

  std::unique_ptr<DirectoryBatches> batches_;
  const char* batch_ = nullptr;
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
  bool read_failed_ = false;
  std::string name_;  // the DOS name of the entry handed out last

  bool reading_ = true;
  Waiting waiting_;
  std::size_t next_waiting_ = 0;
  // The upper-case names matched, and the names that waited (those seen twice apart), to
  // tell the waiting names without a twin from the others without sorting them all.
  NameFilter upper_seen_{0};
  std::unique_ptr<NameFilter> waiting_seen_;
  std::unique_ptr<NameFilter> waiting_seen_twice_;
};

}  // namespace keldar::dos
