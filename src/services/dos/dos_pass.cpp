// The read of a directory for the entries matching a set of patterns, each DOS name once,
// and the index it makes of the directory.
#include "services/dos/dos_pass.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "services/core/cp437.h"

namespace keldar::dos {
namespace {

// Where the parts of a record of getdents64 lie: struct linux_dirent64.
constexpr std::size_t kRecordLengthAt = 16;
constexpr std::size_t kTypeAt = 18;
constexpr std::size_t kNameAt = 19;

// The code page 437 form of a host name; nothing when it has none that names it again: a
// name with characters outside code page 437, or one of two host names that look alike in
// it, would name nothing or the other entry.
std::optional<std::string> ShownName(std::string_view host) {
  std::string shown = Utf8ToCp437(host);
  if (Cp437ToUtf8(shown) != host) return std::nullopt;
  return shown;
}

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

}  // namespace

DirectoryPass::Fields::Fields(const FieldBytes& pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '?') continue;
    const int shift = static_cast<int>(i % 8) * 8;
    std::uint64_t& bits = i < 8 ? name_bits : ext_bits;
    std::uint64_t& mask = i < 8 ? name_mask : ext_mask;
    bits |= std::uint64_t{static_cast<unsigned char>(pattern[i])} << shift;
    mask |= std::uint64_t{0xFF} << shift;
  }
}

bool DirectoryPass::Fields::Match(const FieldBytes& name) const {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::memcpy(&head, name.data(), 8);
  std::memcpy(&tail, name.data() + 8, 3);
  if constexpr (std::endian::native == std::endian::big) {
    head = __builtin_bswap64(head);
    tail = __builtin_bswap64(tail);
  }
  return (head & name_mask) == name_bits && (tail & ext_mask) == ext_bits;
}

DirectoryPass::DirectoryPass(HostFiles& host, int dir, std::vector<FieldBytes> patterns) {
  if (patterns.size() > kMostPatterns) patterns.resize(kMostPatterns);
  for (const FieldBytes& pattern : patterns) fields_.emplace_back(pattern);
  began_ = Now();
  fd_ = host.OpenDirectory(dir);
  if (fd_ < 0) return;
  struct stat st;
  if (fstat(fd_, &st) != 0) return;
  stamp_ = StampOf(st);
  directory_bytes_ = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
  batches_ = std::make_unique<DirectoryBatches>(fd_);
}

DirectoryPass::~DirectoryPass() {
  batches_.reset();  // no read goes on once the directory is closed
  if (fd_ >= 0) close(fd_);
}

unsigned DirectoryPass::Matches(const FieldBytes& fields) const {
  unsigned matched = 0;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].Match(fields)) matched |= 1u << i;
  }
  return matched;
}

bool DirectoryPass::Fill() {
  if (watcher_) watcher_({names_read_, directory_bytes_});
  const DirectoryBatches::Batch batch = batches_->Next();
  batch_ = batch.records;
  filled_ = batch.length;
  at_ = 0;
  if (filled_ == 0) read_failed_ = batches_->failed();
  return filled_ != 0;
}

void DirectoryPass::Hold(const PaddedName& host_name) {
  held_ = true;
  held_name_ = host_name;
  list_last_ = false;
}

std::optional<PassEntry> DirectoryPass::NextRead() {
  for (;;) {
    if (at_ >= filled_ && !Fill()) return std::nullopt;
    const char* record = batch_ + at_;
    unsigned short length = 0;
    std::memcpy(&length, record + kRecordLengthAt, sizeof length);
    if (length <= kNameAt || at_ + length > filled_) {
      // A record the kernel would never give: the rest of the batch is not read.
      at_ = filled_;
      continue;
    }
    at_ += length;
    ++names_read_;
    const char* name_bytes = record + kNameAt;
    const std::string_view host(name_bytes, strnlen(name_bytes, length - kNameAt));

    // An ASCII name is matched on what one look at its bytes makes; another by its code
    // page 437 form.
    HostNameScan scan = ScanHostName(host);
    std::uint16_t lower_case = 0;
    if (scan.kind == HostNameScan::Kind::NotAscii) {
      const std::optional<std::string> shown = ShownName(host);
      const std::optional<FieldBytes> fields = shown ? FieldBytesOf83(*shown) : std::nullopt;
      if (!fields) continue;
      scan.fields = *fields;
      name_ = AsciiUpper(*shown);
      lower_case = LowerCaseMask(*shown);
    } else if (scan.kind == HostNameScan::Kind::Invalid) {
      continue;
    } else {
      name_.assign(scan.Name());
      if (scan.lower) lower_case = LowerCaseMask(host);
    }
    const auto type = static_cast<unsigned char>(record[kTypeAt]);
    const PaddedName name = PadName(name_);
    if (lower_case != 0) {
      lower_case_entries_.Add({name, lower_case, type});
      continue;
    }
    const unsigned matched = Matches(scan.fields);
    if (matched == 0) {
      others_.Add(name);
      continue;
    }
    Hold(name);
    return PassEntry{host, name_, type, matched};
  }
}

void DirectoryPass::EndRead() {
  reading_ = false;
  batches_.reset();
  close(fd_);
  fd_ = -1;
  listed_.Sort();
  others_.Sort();
  // The upper-case twin wins wherever there is one.
  lower_case_entries_.KeepFirstOfEach([&](const PaddedName& name) {
    const std::string_view dos_name = UnpaddedName(name);
    return !listed_.Find(dos_name) && !others_.Find(dos_name);
  });
}

// The entries held back come last first: each one taken gives its room back before the
// tables take it.
std::optional<PassEntry> DirectoryPass::NextLowerCase() {
  while (lower_case_entries_.Count() > 0) {
    const HeldBackEntries::Entry entry = lower_case_entries_.TakeLast();
    lower_case_indexed_ = true;
    name_ = UnpaddedName(entry.dos_name);
    PaddedName host_name = entry.dos_name;
    for (std::size_t i = 0; i < kPaddedNameLength; ++i) {
      if (((entry.lower_case >> (kPaddedNameLength - 1 - i)) & 1u) != 0) {
        host_name[i] = static_cast<char>(host_name[i] + ('a' - 'A'));
      }
    }
    const std::optional<FieldBytes> fields = FieldBytesOf83(name_);
    const unsigned matched = fields ? Matches(*fields) : 0;
    if (matched == 0) {
      others_.Add(host_name);
      continue;
    }
    host_ = Cp437ToUtf8(UnpaddedName(host_name));
    Hold(host_name);
    return PassEntry{host_, name_, entry.type, matched};
  }
  return std::nullopt;
}

std::optional<PassEntry> DirectoryPass::Next() {
  if (held_) {
    (list_last_ ? listed_ : others_).Add(held_name_);
    held_ = false;
  }
  if (!Opened()) return std::nullopt;
  if (reading_) {
    if (std::optional<PassEntry> entry = NextRead()) return entry;
    EndRead();
  }
  std::optional<PassEntry> entry = NextLowerCase();
  ended_ = !entry;
  return entry;
}

std::shared_ptr<const DirectoryIndex> DirectoryPass::TakeIndex() {
  if (!ended_) return nullptr;
  if (lower_case_indexed_) {
    listed_.Sort();
    others_.Sort();
  }
  return std::make_shared<const DirectoryIndex>(std::move(listed_), std::move(others_), *stamp_,
                                                began_);
}

}  // namespace keldar::dos
