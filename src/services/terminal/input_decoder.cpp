// Splits terminal input into its parts (plain bytes, typed characters, escape sequences,
// mouse reports, terminal strings) and turns each into PC input events; the terminal's
// answers to the device attributes requests are noted apart.
//
// Choices where terminals leave room:
// - ESC followed by a printable character that starts no sequence is that key with Alt
//   (a terminal's meta key sends it so): character 0 and the key's scan code, as the PC
//   reports Alt keys. ESC followed by a control character is the Escape key and then that
//   character; ESC before a character of 128 or more is dropped.
// - ESC before a CSI or SS3 sequence (rxvt's Alt with a cursor or function key) adds Alt.
// - A held ESC ESC becomes two Escape keys when no more bytes come.
// - OSC, DCS and APC strings are swallowed up to BEL or ST; an ESC that is no ST ends them
//   and starts a new sequence.
// - A control character (C0 or DEL) inside a CSI or SS3 sequence or a terminal string is
//   its own key at once, and the sequence then goes on to its end and is dropped whole,
//   whatever it would have been. No terminal sends a control inside a sequence, so one
//   that holds a control has been broken (cut, or mixed with other input): taking its
//   completed form for a key would give a key nobody pressed (ESC [ 1, CR, 2 ~ would be
//   Enter and then F2), and taking its tail for typing would give characters nobody
//   typed. The control itself cannot belong to any sequence, so it is what the user sent.
//   A byte of 128 or more breaks a CSI or SS3 sequence the same way, without acting.
//   ESC is the one control that does not act there: it cuts the sequence off and starts
//   the next one, as a terminal sends a new key after a cut-off one.
//
// Only held_ keeps state between calls, besides the answers kept for TakeAnswers: the held
// bytes are re-read together with the next input, with the controls that acted already
// marked so that they neither act twice nor let the sequence pass for whole. A CSI sequence that
// reaches kMaxSequence bytes is kept as what decides its end and dropped when it ends; another
// sequence is kept cut at that length; a terminal string is kept as its introducer only.
#include "services/terminal/input_decoder.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "services/core/pc_keys.h"
#include "services/terminal/mouse_reports.h"
#include "services/terminal/terminal_keys.h"

namespace keldar {

namespace {

constexpr unsigned char kEsc = 27;
constexpr std::size_t kMaxSequence = 64;

using Bytes = std::span<const unsigned char>;

std::string_view Text(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A control that acts as its own key where it stands inside a sequence.
bool ActsInSequence(unsigned char c) { return (c < 0x20 && c != kEsc) || c == kCharDelete; }

// Held in place of a control that acted already: it breaks the sequence, acting no more.
constexpr unsigned char kActed = 0x80;

// The key of a single byte below 128 other than ESC. Only 13 is Enter: 10 is Ctrl-J, a
// control character like the others, with the J key's scan code.
InputEvent ByteKey(unsigned char c) {
  switch (c) {
    case 0: return InputEvent::Key(0, 3);  // Ctrl-Space, Ctrl-@
    case kCharBackspace:
    case kCharDelete: return InputEvent::Key(kCharBackspace, kScanBackspace);
    case 28: return InputEvent::Key(28, 43);  // Ctrl-Backslash
    case 29: return InputEvent::Key(29, 27);  // Ctrl-]
    case 30: return InputEvent::Key(30, 7);   // Ctrl-^
    case 31: return InputEvent::Key(31, 12);  // Ctrl-_
    default: return InputEvent::Key(c, ScanCodeForChar(c));
  }
}

// One pass over input: the events it completes, and what to read again with later input
// when it ends inside an event. Each step returns the bytes it took, 0 when the input ends
// inside the event.
class Decoding {
 public:
  explicit Decoding(const TypedText& typed) : typed_(typed) {}
  std::size_t At(Bytes in);

  std::vector<InputEvent> events;
  std::vector<unsigned char> keep;
  DeviceAnswers answers;

 private:
  // Holds all of an incomplete sequence (cut at kMaxSequence) and reports it incomplete.
  std::size_t KeepAll(Bytes in) {
    keep.assign(in.begin(), in.begin() + long(std::min(in.size(), kMaxSequence)));
    return 0;
  }
  // KeepAll for a CSI or SS3 sequence, whose controls have acted as they were read.
  std::size_t KeepSequence(Bytes in) {
    KeepAll(in);
    for (std::size_t i = 2; i < keep.size(); ++i) {
      if (ActsInSequence(keep[i])) keep[i] = kActed;
    }
    return 0;
  }
  void Add(std::optional<InputEvent> event) {
    if (event) events.push_back(*event);
  }
  bool BreaksSequence(unsigned char c);
  void CompleteCsi(std::string_view params, unsigned char final, bool alt);
  std::size_t Csi(Bytes in, bool alt);
  std::size_t Ss3(Bytes in, bool alt);
  std::size_t SkipString(Bytes in);
  std::size_t Escape(Bytes in);
  std::size_t Typed(Bytes in);

  const TypedText& typed_;
};

// Reads a byte inside a CSI or SS3 sequence that no such sequence holds: a control acts
// as its key, and either kind breaks the sequence. False for a byte of the sequence.
bool Decoding::BreaksSequence(unsigned char c) {
  if (c < 0x80 && !ActsInSequence(c)) return false;
  if (c < 0x80) events.push_back(ByteKey(c));
  return true;
}

// A complete CSI sequence: its parameter and intermediate bytes and its final byte.
// alt is set when an ESC came before it.
void Decoding::CompleteCsi(std::string_view params, unsigned char final, bool alt) {
  // The answers to the device attributes requests: ESC [ > ... c and ESC [ ? ... c.
  if (final == 'c' && !params.empty() && (params[0] == '>' || params[0] == '?')) {
    (params[0] == '>' ? answers.secondary : answers.primary) = true;
    return;
  }
  if (!params.empty() && params[0] == '<') {
    if (final == 'M' || final == 'm') Add(SgrMouseReport(params.substr(1), final));
    return;
  }
  if (final == 'M') {  // rxvt's decimal mouse report: ESC [ code ; col ; row M
    const std::optional<SequenceNumbers> n = ParseNumbers(params, 3);
    if (n && n->count == 3) Add(LegacyMouseReport(n->values[0] - 32, n->values[1], n->values[2]));
    return;
  }
  Add(CsiKey(params, final, alt ? kModAlt : 0));
}

// in starts with ESC [. Returns the bytes taken, 0 when incomplete.
std::size_t Decoding::Csi(Bytes in, bool alt) {
  if (in.size() < 3) return KeepSequence(in);
  bool broken = false;
  if (in[2] == '[') {  // Linux console: ESC [ [ letter
    for (std::size_t i = 3; i < in.size(); ++i) {
      const unsigned char c = in[i];
      if (c == kEsc) return i;  // a new sequence cuts this one off
      if (BreaksSequence(c)) {
        broken = true;
        continue;
      }
      if (!broken && c >= 0x40) Add(CsiKey("[", c, alt ? kModAlt : 0));
      return i + 1;
    }
    return KeepSequence(in);
  }
  if (in[2] == 'M') {  // X10 mouse report: three raw bytes follow
    if (in.size() < 6) return KeepAll(in);
    Add(LegacyMouseReport(in[3] - 32, in[4] - 32, in[5] - 32));
    return 6;
  }
  bool only_digits = true;
  for (std::size_t i = 2; i < in.size(); ++i) {
    const unsigned char c = in[i];
    if (c == kEsc) return i;  // a new sequence cuts this one off
    if (BreaksSequence(c)) {
      broken = true;
      continue;
    }
    // rxvt ends Shift keys with "$" right after the key number (ESC [ 5 $); elsewhere
    // "$" is an intermediate byte.
    const bool rxvt_shift = c == '$' && only_digits && i > 2;
    if ((c >= 0x40 && c <= 0x7E) || rxvt_shift) {
      if (!broken && i + 1 <= kMaxSequence) CompleteCsi(Text(in.subspan(2, i - 2)), c, alt);
      return i + 1;
    }
    if (c < '0' || c > '9') only_digits = false;
  }
  // Too long to be any key, the sequence is only waited out. What is held for that is what
  // decides where it ends, not its first bytes: it is broken, and whether it has held
  // digits only (which makes a "$" its end). Cut bytes would end it at another place.
  if (in.size() >= kMaxSequence) {
    keep = {kEsc, '[', kActed, static_cast<unsigned char>(only_digits ? '0' : ' ')};
    return 0;
  }
  return KeepSequence(in);
}

// in starts with ESC O.
std::size_t Decoding::Ss3(Bytes in, bool alt) {
  bool broken = false;
  for (std::size_t i = 2; i < in.size(); ++i) {
    const unsigned char c = in[i];
    if (c == kEsc) return i;  // a new sequence cuts this one off
    if (BreaksSequence(c)) {
      broken = true;
      continue;
    }
    if (c >= 0x30 && c <= 0x3F) continue;  // modifier parameters
    if (!broken && i + 1 <= kMaxSequence)
      Add(Ss3Key(Text(in.subspan(2, i - 2)), c, alt ? kModAlt : 0));
    return i + 1;
  }
  return KeepSequence(in);
}

// in starts with ESC and the introducer of a terminal string (OSC, DCS, APC).
std::size_t Decoding::SkipString(Bytes in) {
  for (std::size_t i = 2; i < in.size(); ++i) {
    const unsigned char c = in[i];
    if (c == kCharCtrlG) return i + 1;  // BEL ends it
    if (c == kEsc) {
      if (i + 1 == in.size()) {
        keep = {kEsc, in[1], kEsc};
        return 0;
      }
      return in[i + 1] == '\\' ? i + 2 : i;  // ST, or a new sequence cuts the string
    }
    if (ActsInSequence(c)) events.push_back(ByteKey(c));
  }
  keep = {kEsc, in[1]};
  return 0;
}

// in starts with ESC.
std::size_t Decoding::Escape(Bytes in) {
  if (in.size() < 2) return KeepAll(in);
  const unsigned char next = in[1];
  switch (next) {
    case '[': return Csi(in, false);
    case 'O': return Ss3(in, false);
    case ']':
    case 'P':
    case '_': return SkipString(in);
    case kEsc: {
      if (in.size() < 3) return KeepAll(in);
      if (in[2] != '[' && in[2] != 'O') break;
      const Bytes inner = in.subspan(1);
      const std::size_t used = in[2] == '[' ? Csi(inner, true) : Ss3(inner, true);
      if (used == 0) {
        keep.insert(keep.begin(), kEsc);
        return 0;
      }
      return used + 1;
    }
    default:
      if (next >= 0x20 && next <= 0x7E) {
        events.push_back(AltKey(next));
        return 2;
      }
      if (next >= 0x80) return 1;
      break;
  }
  events.push_back(InputEvent::Key(kCharEscape, kScanEscape));
  return 1;
}

// in starts with a byte of 128 or more: a character of the locale's set, or the start of
// one.
std::size_t Decoding::Typed(Bytes in) {
  const TypedText::Character c = typed_.Decode(in);
  if (c.length == 0) return KeepAll(in);
  // Characters whose code page 437 form is a control code would act as commands.
  if (c.cp437 >= 32 && c.cp437 != 127) events.push_back(InputEvent::Key(c.cp437, 0));
  return c.length;
}

// Decodes the event at the start of in. Returns the bytes taken (at least 1), or 0 when
// the input ends inside the event; keep then holds what to read again with later input.
std::size_t Decoding::At(Bytes in) {
  const unsigned char c = in[0];
  if (c == kEsc) return Escape(in);
  if (c >= 0x80) return Typed(in);
  events.push_back(ByteKey(c));
  return 1;
}

}  // namespace

std::vector<InputEvent> InputDecoder::Feed(const unsigned char* data, std::size_t size) {
  if (size == 0) return {};
  std::vector<unsigned char> joined;
  Bytes in(data, size);
  if (!held_.empty()) {
    joined.swap(held_);
    joined.insert(joined.end(), data, data + size);
    in = Bytes(joined);
  }
  Decoding decoding(typed_);
  while (!in.empty()) {
    const std::size_t used = decoding.At(in);
    if (used == 0) {
      held_.swap(decoding.keep);
      break;
    }
    in = in.subspan(used);
  }
  answers_.secondary |= decoding.answers.secondary;
  answers_.primary |= decoding.answers.primary;
  return std::move(decoding.events);
}

bool InputDecoder::Pending() const { return !held_.empty(); }

std::vector<InputEvent> InputDecoder::Timeout() {
  std::vector<InputEvent> events;
  if (!held_.empty() &&
      std::all_of(held_.begin(), held_.end(), [](unsigned char c) { return c == kEsc; })) {
    events.assign(held_.size(), InputEvent::Key(kCharEscape, kScanEscape));
  }
  held_.clear();
  return events;
}

}  // namespace keldar
