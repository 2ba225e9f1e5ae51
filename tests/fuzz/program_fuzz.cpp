// Fuzz target: the whole program, on the in-memory surface, over a fuzzed simulator
// directory and fed fuzzed terminal bytes through the real input decoder. Whatever it is
// given, the program ends (at the latest when the input does) with exit status 0 (1 after
// a failed start of the simulator), changes nothing of CONFIG.AD1 but bytes 1-12 and
// 23-30, writes, creates and removes nothing else in the directory, and starts nothing but
// the directory's FS4.EXE.
//
// The target works in a directory of its own from its first run on: give it the corpus
// and -artifact_prefix as absolute paths (make fuzz does).
//
// The input, byte by byte (bytes past the end read as 0):
//   setting     bits 0-2: the number of scenery entries (0-7); bits 3-4: the record is
//               CONFIG.AD1, config.ad1, missing, or a directory named CONFIG.AD1;
//               bit 5: FS4.EXE is there; bit 6: no mouse; bit 7: a screen of 50 rows
//   length      of the record, then its bytes
//   entries     each: a kind byte (bits 0-1: .SC1, .DY1, .sc1, .dy1; bit 2: the name of
//               the entry before; bit 3: a directory; bit 4: four size bytes, not two;
//               bit 5: a text at byte 43); then, without bit 2, a name length (0-12) and
//               the name; then, for a file, its size (little-endian) and, with bit 5, a
//               text length (0-30) and the text
//   reading     bits 0-3: bytes per read (1-16); bit 4: the escape wait runs out after
//               every read that leaves a sequence unfinished; bit 5: after every read the
//               user pauses until the program's wait ends
//   the rest    what the terminal sends
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "services/core/session_end.h"
#include "services/terminal/input_decoder.h"
#include "support/memory_surface.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using keldar::InputEvent;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(std::size_t n) {
    n = std::min(n, size_ - at_);
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }
  std::uint64_t Number(int bytes) {
    std::uint64_t n = 0;
    for (int i = 0; i < bytes; ++i) n |= std::uint64_t(Byte()) << (8 * i);
    return n;
  }
  std::size_t RestSize() const { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr const char* kExtensions[] = {".SC1", ".DY1", ".sc1", ".dy1"};
constexpr const char* kRecordNames[] = {"CONFIG.AD1", "config.ad1", nullptr, "CONFIG.AD1"};
// Entries are dated long ago, so that any write the program makes shows in their times.
constexpr timespec kOldTime = {946684800, 0};

bool WriteFile(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

void Age(const fs::path& path) {
  const timespec times[2] = {kOldTime, kOldTime};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A scenery entry as the input describes it; names that cannot be made are left out.
void MakeEntry(Reader& in, const fs::path& dir, std::string& stem) {
  const std::uint8_t kind = in.Byte();
  if ((kind & 0x04) == 0) {
    stem = in.Bytes(in.Byte() % 13);
    // The two bytes no Linux name holds.
    std::replace(stem.begin(), stem.end(), '/', '_');
    std::replace(stem.begin(), stem.end(), '\0', '_');
  }
  const fs::path path = dir / (stem + kExtensions[kind & 0x03]);
  if (kind & 0x08) {
    ::mkdir(path.c_str(), 0755);
    return;
  }
  const auto size = static_cast<off_t>(in.Number(kind & 0x10 ? 4 : 2));
  const std::string text = kind & 0x20 ? in.Bytes(in.Byte() % 31) : "";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (::pwrite(fd, text.data(), text.size(), 42) >= 0 && ::ftruncate(fd, size) == 0) {
    ::close(fd);
    return;
  }
  ::close(fd);
  ::unlink(path.c_str());
}

struct EntryState {
  mode_t mode;
  off_t size;
  ino_t inode;
  std::int64_t modified;
  bool operator==(const EntryState&) const = default;
};

std::map<std::string, EntryState> Snapshot(const fs::path& dir) {
  std::map<std::string, EntryState> entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0) std::abort();
    entries[entry.path().filename().string()] = {
        st.st_mode, st.st_size, st.st_ino,
        std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  }
  return entries;
}

std::string ReadFile(const fs::path& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

// The bytes the writes of EDIT and LOAD own: the name at 1-12 and the memory words at
// 23-30 (OBJECTS is written as four bytes).
bool WrittenField(std::size_t offset) { return offset < 12 || (offset >= 22 && offset < 30); }

// Every byte outside the fields is as it was; a record shorter than a write's end grows to
// that end, with the gap the writes skipped left empty.
bool OnlyFieldsChanged(const std::string& before, const std::string& after) {
  if (after.size() != before.size() &&
      (after.size() < before.size() || (after.size() != 12 && after.size() != 30))) {
    return false;
  }
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (WrittenField(i)) continue;
    if (after[i] != (i < before.size() ? before[i] : '\0')) return false;
  }
  return true;
}

// Decodes the terminal's bytes read by read, as the terminal surface does, into the
// script of the surface.
void ScriptInput(Reader& in, keldar::MemorySurface& surface) {
  const std::uint8_t reading = in.Byte();
  const std::size_t piece = 1 + (reading & 0x0F);
  keldar::InputDecoder decoder;
  for (std::size_t left = in.RestSize(); left > 0; left = in.RestSize()) {
    const std::string read = in.Bytes(std::min(piece, left));
    std::vector<InputEvent> events =
        decoder.Feed(reinterpret_cast<const unsigned char*>(read.data()), read.size());
    if ((reading & 0x10) && decoder.Pending()) {
      const std::vector<InputEvent> timed_out = decoder.Timeout();
      events.insert(events.end(), timed_out.begin(), timed_out.end());
    }
    if (!events.empty()) surface.Step(std::move(events));
    if (reading & 0x20) surface.Idle();
  }
  std::vector<InputEvent> events = decoder.Timeout();
  if (!events.empty()) surface.Step(std::move(events));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One directory for every run, so that every run shows the program the same path.
  static keldar::testing::TempDir dir;
  for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());

  Reader in(data, size);
  const std::uint8_t setting = in.Byte();
  const int entries = setting & 0x07;
  const int record_kind = (setting >> 3) & 0x03;
  const std::string record = in.Bytes(in.Byte());
  const char* record_name = kRecordNames[record_kind];
  if (record_kind == 3) {
    ::mkdir((dir.path() / record_name).c_str(), 0755);
  } else if (record_name != nullptr && !WriteFile(dir.path() / record_name, record)) {
    std::abort();
  }
  if (setting & 0x20) WriteFile(dir.path() / "FS4.EXE", "MZ");
  std::string stem;
  for (int i = 0; i < entries; ++i) MakeEntry(in, dir.path(), stem);
  for (const auto& entry : fs::directory_iterator(dir.path())) Age(entry.path());

  keldar::MemorySurface surface(setting & 0x80 ? 50 : 25, (setting & 0x40) == 0);
  ScriptInput(in, surface);

  const auto before = Snapshot(dir.path());
  try {
    // Only a failed start of the simulator ends with status 1.
    const int status = keldar::RunKeldar(surface);
    if (status != (surface.StartFailures().empty() ? 0 : 1)) std::abort();
  } catch (const keldar::SessionEnded& ended) {
    if (ended.Why() != keldar::SessionEnded::Reason::ScriptEnded) std::abort();
  }

  auto after = Snapshot(dir.path());
  if (record_kind < 2) {
    // Written in place: the same file, its size and time may change, its bytes as above.
    const auto was = before.find(record_name);
    const auto now = after.find(record_name);
    if (now == after.end()) std::abort();
    if (!OnlyFieldsChanged(record, ReadFile(dir.path() / record_name))) std::abort();
    now->second.size = was->second.size;
    now->second.modified = was->second.modified;
  }
  if (after != before) std::abort();
  const bool simulator = (setting & 0x20) != 0;
  for (const std::string& start : surface.Starts()) {
    if (!simulator || start != (dir.path() / "FS4.EXE").string()) std::abort();
  }
  if (simulator && !surface.StartFailures().empty()) std::abort();
  return 0;
}
