/*
 * Keeps the old bytes of chosen stretches of an open file, so that a failed update can be undone
 * without overwriting what other programs wrote. Keep reads them before the first write, and
 * NoteWrite must then be told of each write, since a byte not noted is left as it stands. PutBack
 * restores the spans, cuts off added length, then reads the file again to find what still differs.
 */
#include "record/kept_bytes.h"

#include <algorithm>
#include <utility>

#include "services/dos/dos_files.h"

namespace keldar {

DosResult<KeptBytes> KeptBytes::Keep(DosFiles& dos, int handle, std::optional<long long> length,
                                     std::initializer_list<RecordSpan> spans) {
  KeptBytes kept;
  kept.length_known_ = length.has_value();
  kept.length_ = length.value_or(0);
  if (spans.size() == 0) return kept;
  const RecordSpan& last = *(spans.end() - 1);
  kept.read_from_ = spans.begin()->position;
  // Spans {1, 12} and {23, 8} give a read_end of 31, so 30 bytes are read from position 1, the gap
  // between the spans included.
  const long read_end = last.position + last.length;
  const DosResult<BytesRead> read =
      dos.FileReadAt(handle, kept.read_from_,
                     std::string(static_cast<std::size_t>(read_end - kept.read_from_), '\0'));
  if (!read) return DosResult<KeptBytes>::FailureOf(read);
  kept.read_ = read->buffer.substr(0, static_cast<std::size_t>(read->count));
  // A byte read beyond the length found means the length is not known.
  if (read->count > 0 && kept.read_from_ - 1 + read->count > kept.length_) {
    kept.length_known_ = false;
  }
  for (const RecordSpan& span : spans) {
    kept.kept_.push_back({span.position, std::string(kept.Held(span))});
  }
  return kept;
}

// The view points into read_, so it must not outlive this object.
std::string_view KeptBytes::Held(RecordSpan span) const {
  if (span.position < read_from_) return {};
  const auto from = static_cast<std::size_t>(span.position - read_from_);
  // substr throws when its start lies past the end but shortens a length that runs over it, so
  // only the start is checked.
  if (from >= read_.size()) return {};
  return std::string_view(read_).substr(from, static_cast<std::size_t>(span.length));
}

// Eight bytes noted at position 23 end at offset 30, the file length such a write reaches.
void KeptBytes::NoteWrite(long position, std::string_view bytes) {
  written_.push_back({position, std::string(bytes)});
  furthest_ =
      std::max(furthest_, static_cast<long long>(position - 1 + static_cast<long>(bytes.size())));
}

bool KeptBytes::IsOurs(long long offset, char byte) const {
  // The newest write covering the offset decides alone, as it replaced whatever an older one put
  // there.
  for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
    const long long begin = it->position - 1;
    if (offset >= begin && offset < begin + static_cast<long long>(it->bytes.size())) {
      return it->bytes[static_cast<std::size_t>(offset - begin)] == byte;
    }
  }
  return false;
}

NotPutBack KeptBytes::PutBack(DosFiles& dos, int handle) const {
  for (const Kept& kept : kept_) PutSpanBack(dos, handle, kept);
  CutBack(dos, handle);
  return StillMissing(dos, handle);
}

void KeptBytes::PutSpanBack(DosFiles& dos, int handle, const Kept& kept) const {
  const long long begin = kept.position - 1;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // The file's length now: nothing is written past it, so that a record another program
    // emptied or shortened meanwhile does not grow old bytes after a hole.
    const DosResult<long long> length = dos.FileLength(handle);
    if (!length) continue;
    const long long end = std::min(begin + static_cast<long long>(kept.bytes.size()), *length);
    // The span kept no bytes, or the file now ends at or before its start.
    if (end <= begin) return;
    const DosResult<BytesRead> now = dos.FileReadAt(
        handle, kept.position, std::string(static_cast<std::size_t>(end - begin), '\0'));
    if (!now) continue;
    // Each run of keldar's bytes where the old ones were goes back in one write; a byte
    // another program wrote meanwhile stays, and so does the rest of the span.
    bool all_back = true;
    const auto ours = [&](std::size_t i) {
      return now->buffer[i] != kept.bytes[i] &&
             IsOurs(begin + static_cast<long long>(i), now->buffer[i]);
    };
    const std::size_t count = static_cast<std::size_t>(now->count);
    for (std::size_t i = 0; i < count;) {
      if (!ours(i)) {
        ++i;
        continue;
      }
      // With ABCD kept and AXYD found, X and Y both noted, i is 1 and run stops at 3, so BC goes
      // back at position + 1.
      std::size_t run = i;
      while (run < count && ours(run)) ++run;
      const std::string_view old = std::string_view(kept.bytes).substr(i, run - i);
      const DosResult<int> written =
          dos.FileWriteAt(handle, kept.position + static_cast<long>(i), old);
      // A short write also leads to another attempt, which reads the span afresh.
      if (!written || *written != static_cast<int>(old.size())) all_back = false;
      i = run;
    }
    if (all_back) return;
  }
}

void KeptBytes::CutBack(DosFiles& dos, int handle) const {
  if (!length_known_ || furthest_ <= length_) return;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const DosResult<long long> length = dos.FileLength(handle);
    if (!length) continue;
    // Not longer than before, or longer than keldar's writes made it: nothing of keldar's
    // to cut.
    if (*length <= length_ || *length > furthest_) return;
    // With an old length of 26 and writes up to 30, a file of 28 bytes is cut to 26.
    if (dos.FileTruncate(handle, static_cast<long>(length_)) == 0) return;
  }
}

NotPutBack KeptBytes::StillMissing(DosFiles& dos, int handle) const {
  NotPutBack missing;
  for (const Kept& kept : kept_) {
    if (kept.bytes.empty()) continue;
    const DosResult<BytesRead> now =
        dos.FileReadAt(handle, kept.position, std::string(kept.bytes.size(), '\0'));
    // The comparison is with the old bytes alone, so a span holding another program's byte is
    // reported as well.
    if (!now || now->count != static_cast<int>(kept.bytes.size()) || now->buffer != kept.bytes) {
      missing.spans.push_back({kept.position, kept.bytes});
    }
  }
  if (length_known_) {
    const DosResult<long long> length = dos.FileLength(handle);
    // A length that cannot be read counts as not restored.
    if (!length || *length != length_) missing.length = length_;
  }
  return missing;
}

}  // namespace keldar
