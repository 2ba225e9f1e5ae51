// Finds the entries of a listed extension that the listing leaves out, and classifies them
// by the rules by which a read of the directory makes DOS names of host names.
#include "services/dos/dos_left_out.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "services/core/cp437.h"
#include "services/core/signal_hold.h"
#include "services/dos/dos_entries.h"
#include "services/dos/dos_names.h"

namespace keldar::dos {

namespace {

bool EndsInAnyCase(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  return std::equal(end.begin(), end.end(), extension.begin(),
                    [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

// The code page 437 form of a host name, where that form is a DOS 8.3 name that converts
// back to the same host name, as a read of the directory requires.
std::optional<std::string> DosFormOf(const std::string& host) {
  std::string shown = Utf8ToCp437(host);
  if (Cp437ToUtf8(shown) != host || !FieldBytesOf83(shown)) return std::nullopt;
  return shown;
}

// Why the listing left out an entry that its DOS name reaches. Nothing when nothing kept
// it out: a file made or removed since the listing was read.
std::optional<LeftOutEntry> WhyNotListed(int dir, const std::string& host, unsigned char type) {
  LeftOutEntry entry{host, LeftOutEntry::Why::Directory, "", 0};
  if (type == DT_DIR) return entry;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    struct stat st;
    if (fstatat(dir, host.c_str(), &st, 0) != 0) {
      const int err = errno;
      if (err == ENOENT && fstatat(dir, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        entry.why = LeftOutEntry::Why::DanglingLink;
        return entry;
      }
      if (err == ENOENT) return std::nullopt;
      entry.why = LeftOutEntry::Why::NotLookedAt;
      entry.cause = err;
      return entry;
    }
    type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
    if (type == DT_DIR) return entry;
  }
  if (type != DT_REG) {
    entry.why = LeftOutEntry::Why::NotAFile;
    return entry;
  }
  if (host.front() == '.') {
    entry.why = LeftOutEntry::Why::Hidden;
    return entry;
  }
  return std::nullopt;
}

}  // namespace

LeftOutScan::LeftOutScan(HostFiles& host, int dir, std::string extension, ListedNames listed)
    : dir_(dir), extension_(std::move(extension)), listed_(std::move(listed)) {
  fd_ = host.OpenDirectory(dir);
  if (fd_ < 0) {
    read_error_ = errno;
    return;
  }
  // The reader thread blocks the signals, so that the caller's thread takes them.
  const SignalHold hold;
  try {
    reader_ = std::thread([this] { Scan(); });
  } catch (const std::system_error&) {
    // Finish reads it on the caller's thread.
  }
}

LeftOutScan::~LeftOutScan() {
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) close(fd_);
}

std::vector<LeftOutEntry> LeftOutScan::Finish() {
  if (reader_.joinable()) {
    reader_.join();
  } else if (fd_ >= 0) {
    Scan();
  }
  return std::move(left_out_);
}

void LeftOutScan::Scan() {
  Read();
  Classify();
}

void LeftOutScan::Read() {
  read_error_ = EachEntry(std::exchange(fd_, -1), [&](std::string_view host, unsigned char type) {
    if (!EndsInAnyCase(host, extension_)) return;
    // An upper-case name that the listing lists is the entry its DOS name reaches, because
    // the upper-case twin wins. That settles most entries without making a string of them.
    const HostNameScan scan = ScanHostName(host);
    if (scan.kind == HostNameScan::Kind::Valid && !scan.lower && listed_.Find(scan.Name())) {
      return;
    }
    candidates_.push_back({std::string(host), type});
  });
}

void LeftOutScan::Classify() {
  // Sorts the entries that have DOS names by DOS name. Twins that differ only in case come
  // in the order a read of the directory gives them: by the mask of their lower-case
  // letters, smallest first (all upper case is 0).

  struct Named {
    std::string dos;
    std::uint16_t lower_case;
    const Candidate* candidate;
  };
  std::vector<Named> named;
  for (const Candidate& candidate : candidates_) {
    const std::optional<std::string> form = DosFormOf(candidate.host);
    if (!form) {
      left_out_.push_back({candidate.host, LeftOutEntry::Why::NotDosName, "", 0});
      continue;
    }
    named.push_back({AsciiUpper(*form), LowerCaseMask(*form), &candidate});
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return a.dos != b.dos ? a.dos < b.dos : a.lower_case < b.lower_case;
  });
  for (std::size_t first = 0; first < named.size();) {
    std::size_t end = first;
    while (end < named.size() && named[end].dos == named[first].dos) ++end;
    // The listing says which entry the name reached; where it lists none, the name reaches
    // the first twin.
    const std::optional<std::size_t> place = listed_.Find(named[first].dos);
    const std::string reached = place ? listed_.Host(*place) : named[first].candidate->host;
    for (std::size_t i = first; i < end; ++i) {
      const Candidate& candidate = *named[i].candidate;
      if (candidate.host != reached) {
        left_out_.push_back({candidate.host, LeftOutEntry::Why::CaseTwin, reached, 0});
      } else if (!place) {
        if (std::optional<LeftOutEntry> why = WhyNotListed(dir_, candidate.host, candidate.type)) {
          left_out_.push_back(std::move(*why));
        }
      }
    }
    first = end;
  }
  std::sort(left_out_.begin(), left_out_.end(),
            [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.host < b.host; });
}

}  // namespace keldar::dos
