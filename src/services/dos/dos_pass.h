// One read of the directory worked on, for the entries whose DOS names match any of a set
// of wildcard patterns, each DOS name once: the entry that name reaches. Entries are
// matched on their bytes as the directory read gives them, batch by batch; a string is
// made only of a match. An entry without a lower-case letter is the upper-case form of its
// DOS name, which that name reaches before any other, and comes as it is read. One with a
// lower-case letter may have twins that differ from it only in case, so those wait for the
// end of the read; then, of each DOS name whose upper-case form is not there, the first in
// byte order comes. Every DOS name read goes into the index that the read makes of the
// directory, among the names its caller lists or among the others.
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/dos/dos_batches.h"
#include "services/dos/dos_held_back.h"
#include "services/dos/dos_index.h"
#include "services/dos/dos_names.h"
#include "services/dos/host_files.h"

namespace keldar::dos {

// An entry found: valid until the next call of Next.
struct PassEntry {
  std::string_view host;   // its name in the directory, followed by a zero byte
  std::string_view name;   // its DOS name
  unsigned char type = 0;  // DT_* as the directory read gives it
  unsigned patterns = 0;   // bit i: its DOS name matches pattern i
};

// How far a read of the directory has come: the names it has read so far, and the
// directory's size in bytes, which tells roughly how many there are to read.
struct ReadProgress {
  std::size_t names = 0;
  std::uint64_t directory_bytes = 0;
};
// Told of a read's progress: once before the first entry is read, then after each batch.
using ReadWatcher = std::function<void(const ReadProgress&)>;

class DirectoryPass {
 public:
  // At most this many patterns.
  static constexpr std::size_t kMostPatterns = 32;

  // Opens the directory of the descriptor dir afresh through host, to be read for the
  // patterns' fields.
  DirectoryPass(HostFiles& host, int dir, std::vector<FieldBytes> patterns);
  ~DirectoryPass();
  DirectoryPass(const DirectoryPass&) = delete;
  DirectoryPass& operator=(const DirectoryPass&) = delete;

  // False when the directory could not be opened or its stamp asked for.
  bool Opened() const { return stamp_.has_value(); }

  // The next entry found, nothing at the end. A failed read ends the pass as its end would.
  std::optional<PassEntry> Next();
  // Lists the entry that Next gave last among the names the caller keeps.
  void ListLast() { list_last_ = true; }
  // Tells watcher how the read goes on, from the next batch on.
  void Watch(ReadWatcher watcher) { watcher_ = std::move(watcher); }
  // Once Next has given nothing: the index of the directory as the pass read it.
  std::shared_ptr<const DirectoryIndex> TakeIndex();
  // False when a read failed before the directory's end: the index then lacks names.
  bool ReadWhole() const { return !read_failed_; }

 private:
  // A pattern's fields as words to hold a name's fields against.
  struct Fields {
    explicit Fields(const FieldBytes& pattern);
    bool Match(const FieldBytes& name) const;
    std::uint64_t name_bits = 0, name_mask = 0, ext_bits = 0, ext_mask = 0;
  };
  unsigned Matches(const FieldBytes& fields) const;
  std::optional<PassEntry> NextRead();
  std::optional<PassEntry> NextLowerCase();
  // Ends the read: sorts what was read and keeps, of the entries with lower-case letters,
  // the first of each DOS name that no upper-case entry has.
  void EndRead();
  // False at the end of the directory or on a failed read (read_failed_).
  bool Fill();
  // The entry about to be given, by its host name (blank-padded, code page 437): it goes
  // into the index on the next call.
  void Hold(const PaddedName& host_name);

  std::vector<Fields> fields_;
  int fd_ = -1;  // the descriptor being read
  std::optional<DirectoryStamp> stamp_;
  std::uint64_t directory_bytes_ = 0;
  ReadWatcher watcher_;
  std::size_t names_read_ = 0;
  timespec began_{};
  std::unique_ptr<DirectoryBatches> batches_;
  const char* batch_ = nullptr;
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
  bool reading_ = true;
  bool read_failed_ = false;
  bool ended_ = false;  // Next has given its last entry

  DosNameTable listed_;
  DosNameTable others_;
  HeldBackEntries lower_case_entries_;
  bool lower_case_indexed_ = false;  // a name with lower-case letters went into the tables

  bool held_ = false;  // an entry was given and is not in the index yet
  PaddedName held_name_{};
  bool list_last_ = false;
  std::string name_;  // the DOS name of the entry given last
  std::string host_;  // the host name of a lower-case entry given last
};

}  // namespace keldar::dos
