// The read of a directory for the entries matching a set of patterns, each DOS name once.
#include "services/dos/dos_pass.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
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

// About as many entries as a directory of that size holds: a directory's entries take some
// 20 to 30 bytes each of its size on the common file systems.
std::size_t ExpectedEntries(off_t bytes) {
  return bytes > 0 ? static_cast<std::size_t>(bytes) / 32 : 0;
}

// The DOS name of a host name the read found (one that has a code page 437 form).
std::string DosNameOf(std::string_view host) {
  for (char c : host) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::optional<std::string> shown = ShownName(host);
      return AsciiUpper(shown ? *shown : std::string(host));
    }
  }
  return AsciiUpper(host);
}

}  // namespace

EntryPass::Fields::Fields(const FieldBytes& pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '?') continue;
    const int shift = static_cast<int>(i % 8) * 8;
    std::uint64_t& bits = i < 8 ? name_bits : ext_bits;
    std::uint64_t& mask = i < 8 ? name_mask : ext_mask;
    bits |= std::uint64_t{static_cast<unsigned char>(pattern[i])} << shift;
    mask |= std::uint64_t{0xFF} << shift;
  }
}

bool EntryPass::Fields::Match(const FieldBytes& name) const {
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

EntryPass::EntryPass(HeldListing& listing, std::string dir, std::vector<FieldBytes> patterns)
    : listing_(listing), dir_path_(std::move(dir)) {
  if (patterns.size() > kMostPatterns) patterns.resize(kMostPatterns);
  for (const FieldBytes& pattern : patterns) fields_.emplace_back(pattern);
  covered_ = CoveredNames(std::move(patterns));
  began_ = ReadBegins();
  dir_ = listing_.OpenDirectory(dir_path_);
  if (dir_ == nullptr) return;
  fd_ = dirfd(dir_);
  const std::optional<DirectoryStamp> stamp = StampOfDirectory(fd_);
  if (!stamp) {
    Close();
    return;
  }
  stamp_ = *stamp;
  upper_seen_ = NameFilter(ExpectedEntries(stamp_.bytes));
  batches_ = std::make_unique<DirectoryBatches>(fd_);
  opened_ = true;
}

EntryPass::~EntryPass() { Close(); }

void EntryPass::Close() {
  batches_.reset();  // no read goes on once the directory is closed
  if (dir_ != nullptr) closedir(dir_);
  dir_ = nullptr;
  fd_ = -1;
}

bool EntryPass::Fill() {
  const DirectoryBatches::Batch batch = batches_->Next();
  batch_ = batch.records;
  filled_ = batch.length;
  at_ = 0;
  if (filled_ == 0) read_failed_ = batches_->failed();
  return filled_ != 0;
}

std::optional<PassEntry> EntryPass::NextRead() {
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
    const char* name_bytes = record + kNameAt;
    const std::string_view host(name_bytes, strnlen(name_bytes, length - kNameAt));

    // An ASCII name is matched on what one look at its bytes makes; another by its code
    // page 437 form.
    HostNameScan scan = ScanHostName(host);
    std::optional<std::string> shown;
    if (scan.kind == HostNameScan::Kind::NotAscii) {
      names_.Offer(host);
      shown = ShownName(host);
      const std::optional<FieldBytes> fields = shown ? FieldBytesOf83(*shown) : std::nullopt;
      if (!fields) continue;
      scan.fields = *fields;
      scan.lower = HasLowerAscii(host);
    } else if (scan.kind == HostNameScan::Kind::Invalid) {
      names_.Offer(host);
      continue;
    } else if (scan.lower && scan.upper) {
      names_.Offer(host);
    }
    unsigned matched = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].Match(scan.fields)) matched |= 1u << i;
    }
    if (matched == 0) continue;

    const auto type = static_cast<unsigned char>(record[kTypeAt]);
    if (scan.lower) {
      if (waiting_seen_ == nullptr) {
        waiting_seen_ = std::make_unique<NameFilter>(ExpectedEntries(stamp_.bytes));
        waiting_seen_twice_ = std::make_unique<NameFilter>(ExpectedEntries(stamp_.bytes));
      }
      const std::uint64_t hash = NameFilter::Hash(host);
      if (waiting_seen_->MayHoldHash(hash)) waiting_seen_twice_->AddHash(hash);
      waiting_seen_->AddHash(hash);
      waiting_.Add(host, type, matched);
      continue;
    }
    if (shown) {
      name_ = AsciiUpper(*shown);
    } else {
      name_.assign(scan.Name());
    }
    upper_seen_.Add(host);
    covered_.Add(matched, name_, host, type);
    return PassEntry{host, name_, type, matched};
  }
}

void EntryPass::Waiting::Add(std::string_view host, unsigned char type, unsigned patterns) {
  places_.push_back(bytes_.size());
  bytes_ += static_cast<char>(type);
  char bits[sizeof patterns];
  std::memcpy(bits, &patterns, sizeof patterns);
  bytes_.append(bits, sizeof bits);
  bytes_.append(host);
  bytes_ += '\0';
}

std::string_view EntryPass::Waiting::Host(std::size_t place) const {
  return std::string_view(bytes_.data() + place + 1 + sizeof(unsigned));
}

unsigned char EntryPass::Waiting::Type(std::size_t place) const {
  return static_cast<unsigned char>(bytes_[place]);
}

unsigned EntryPass::Waiting::Patterns(std::size_t place) const {
  unsigned patterns = 0;
  std::memcpy(&patterns, bytes_.data() + place + 1, sizeof patterns);
  return patterns;
}

void EntryPass::Waiting::SortByName(std::vector<std::size_t>& places) const {
  std::sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
    const std::string_view x = Host(a);
    const std::string_view y = Host(b);
    const int folded = CompareFolded(x, y);
    return folded != 0 ? folded < 0 : x < y;
  });
}

void EntryPass::SettleWaiting() {
  std::vector<std::size_t>& places = waiting_.Places();
  if (places.empty()) return;
  // A name that waited alone and whose upper-case form was not read has no twin: it is
  // what its DOS name reaches. The others are told apart below.
  std::vector<std::size_t> doubtful;
  std::size_t alone = 0;
  for (const std::size_t place : places) {
    const std::string_view host = waiting_.Host(place);
    if (waiting_seen_twice_->MayHold(host) || upper_seen_.MayHold(host)) {
      doubtful.push_back(place);
    } else {
      places[alone++] = place;
    }
  }
  places.resize(alone);
  // Twins, whose host names differ only in case, then lie together, the first in byte order
  // first.
  waiting_.SortByName(doubtful);
  for (std::size_t i = 0; i < doubtful.size(); ++i) {
    const std::string_view host = waiting_.Host(doubtful[i]);
    if (i > 0 && CompareFolded(waiting_.Host(doubtful[i - 1]), host) == 0) continue;
    // The upper-case form, when it is there, is what the DOS name reaches; it came with the
    // read, or came too late to be seen.
    const std::string upper = AsciiUpper(host);
    struct stat st;
    if (upper_seen_.MayHold(upper) &&
        (fstatat(fd_, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)) {
      continue;
    }
    places.push_back(doubtful[i]);
  }
  for (const std::size_t place : places) {
    if (!covered_.Wants(waiting_.Patterns(place))) continue;
    covered_.Add(waiting_.Patterns(place), DosNameOf(waiting_.Host(place)), waiting_.Host(place),
                 waiting_.Type(place));
  }
}

std::optional<PassEntry> EntryPass::Next() {
  if (reading_) {
    if (fd_ >= 0) {
      if (std::optional<PassEntry> entry = NextRead()) return entry;
    }
    reading_ = false;
    if (fd_ >= 0) {
      SettleWaiting();
      // Read to its end, the directory is listed whole.
      if (!read_failed_) {
        listing_.Hold(stamp_, began_, std::move(names_), dir_path_, std::move(covered_));
      }
    }
  }
  if (next_waiting_ < waiting_.Places().size()) {
    const std::size_t place = waiting_.Places()[next_waiting_++];
    name_ = DosNameOf(waiting_.Host(place));
    return PassEntry{waiting_.Host(place), name_, waiting_.Type(place), waiting_.Patterns(place)};
  }
  Close();
  return std::nullopt;
}

}  // namespace keldar::dos
