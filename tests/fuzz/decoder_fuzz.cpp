// Fuzz target: any bytes from the terminal, cut into any reads, decode into well-formed
// events only; and where no escape wait runs out between the reads, how the bytes were cut
// changes nothing: the events are those of one read of them all.
//
// The first byte is the reading: bits 0-3 give the bytes per read (1 to 16); with bit 4
// the escape wait runs out after every read that leaves a sequence unfinished, as on a
// slow line; bits 5-6 give the locale's character set of the typed text (UTF-8, Latin-1,
// KOI8-R, EUC-JP). The rest is what the terminal sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "services/terminal/input_decoder.h"

namespace {

using keldar::InputDecoder;
using keldar::InputEvent;
using keldar::TypedText;

// The character sets, made once for the whole run: each takes an iconv set-up.
const TypedText& CharacterSet(int which) {
  static const TypedText sets[] = {TypedText::For("UTF-8"), TypedText::For("ISO-8859-1"),
                                   TypedText::For("KOI8-R"), TypedText::For("EUC-JP")};
  return sets[which & 3];
}

bool WellFormed(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key: return e.ch >= 0 && e.ch <= 255 && e.scan >= 0 && e.scan <= 255;
    case InputEvent::Kind::MousePress:
    case InputEvent::Kind::MouseRelease:
      if (e.button < InputEvent::kLeft || e.button > InputEvent::kRight) return false;
      [[fallthrough]];
    case InputEvent::Kind::MouseMove: return e.row >= 1 && e.col >= 1;
    case InputEvent::Kind::MouseWheel:
      return (e.button == InputEvent::kWheelUp || e.button == InputEvent::kWheelDown) &&
             e.row >= 1 && e.col >= 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + (data[0] & 0x0F);
  const bool escape_waits_run_out = (data[0] & 0x10) != 0;
  const TypedText& typed = CharacterSet(data[0] >> 5);
  const std::uint8_t* bytes = data + 1;
  const std::size_t length = size - 1;

  InputDecoder decoder(typed);
  std::vector<InputEvent> events;
  const auto take = [&events](const std::vector<InputEvent>& more) {
    events.insert(events.end(), more.begin(), more.end());
  };
  for (std::size_t at = 0; at < length; at += piece) {
    take(decoder.Feed(bytes + at, at + piece <= length ? piece : length - at));
    if (escape_waits_run_out && decoder.Pending()) take(decoder.Timeout());
  }
  take(decoder.Timeout());
  if (decoder.Pending()) std::abort();
  for (const InputEvent& e : events) {
    if (!WellFormed(e)) std::abort();
  }

  if (!escape_waits_run_out) {
    InputDecoder whole(typed);
    std::vector<InputEvent> at_once = whole.Feed(bytes, length);
    const std::vector<InputEvent> held = whole.Timeout();
    at_once.insert(at_once.end(), held.begin(), held.end());
    if (at_once != events) std::abort();
  }
  return 0;
}
