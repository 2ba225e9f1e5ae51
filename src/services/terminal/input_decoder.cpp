// Splits terminal input into its parts (plain bytes, UTF-8 characters, escape sequences,
// mouse reports, terminal strings) and turns each into PC input events.
//
// Choices where terminals leave room:
// - ESC followed by a printable character that starts no sequence is that key with Alt
//   (a terminal's meta key sends it so): character 0 and the key's scan code, as the PC
//   reports Alt keys. ESC followed by a control character is the Escape key and then that
//   character; ESC before a UTF-8 character is dropped.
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
// Only held_ keeps state between calls: the held bytes are re-read together with the
// next input, with the controls that acted already marked so that they neither act twice
// nor let the sequence pass for whole. A CSI sequence that reaches kMaxSequence bytes is
// kept as what decides its end and dropped when it ends; another sequence is kept cut at
// that length; a terminal string is kept as its introducer only.
#include "services/terminal/input_decoder.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "services/core/cp437.h"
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

// Holds all of an incomplete sequence (cut at kMaxSequence) and reports it incomplete.
std::size_t KeepAll(Bytes in, std::vector<unsigned char>& keep) {
  keep.assign(in.begin(), in.begin() + long(std::min(in.size(), kMaxSequence)));
  return 0;
}

// A control that acts as its own key where it stands inside a sequence.
bool ActsInSequence(unsigned char c) { return (c < 0x20 && c != kEsc) || c == kCharDelete; }

// Held in place of a control that acted already: it breaks the sequence, acting no more.
constexpr unsigned char kActed = 0x80;

// KeepAll for a CSI or SS3 sequence, whose controls have acted as they were read.
std::size_t KeepSequence(Bytes in, std::vector<unsigned char>& keep) {
  KeepAll(in, keep);
  for (std::size_t i = 2; i < keep.size(); ++i) {
    if (ActsInSequence(keep[i])) keep[i] = kActed;
  }
  return 0;
}

void DecodeByte(unsigned char c, std::vector<InputEvent>& out);

// Reads a byte inside a CSI or SS3 sequence that no such sequence holds: a control acts
// as its key, and either kind breaks the sequence. False for a byte of the sequence.
bool BreaksSequence(unsigned char c, bool& broken, std::vector<InputEvent>& out) {
  if (c < 0x80 && !ActsInSequence(c)) return false;
  if (c < 0x80) DecodeByte(c, out);
  broken = true;
  return true;
}

// A complete CSI sequence: its parameter and intermediate bytes and its final byte.
// alt is set when an ESC came before it.
void CompleteCsi(std::string_view params, unsigned char final, bool alt,
                 std::vector<InputEvent>& out) {
  if (!params.empty() && params[0] == '<') {
    if (final == 'M' || final == 'm') SgrMouseReport(params.substr(1), final, out);
    return;
  }
  if (final == 'M') {  // rxvt's decimal mouse report: ESC [ code ; col ; row M
    int n[3];
    int count = 0;
    if (ParseNumbers(params, n, 3, count) && count == 3) {
      LegacyMouseReport(n[0] - 32, n[1], n[2], out);
    }
    return;
  }
  InputEvent key;
  if (CsiKey(params, final, alt ? kModAlt : 0, key)) out.push_back(key);
}

// in starts with ESC [. Returns the bytes taken, 0 when incomplete.
std::size_t DecodeCsi(Bytes in, bool alt, std::vector<InputEvent>& out,
                      std::vector<unsigned char>& keep) {
  if (in.size() < 3) return KeepSequence(in, keep);
  bool broken = false;
  if (in[2] == '[') {  // Linux console: ESC [ [ letter
    for (std::size_t i = 3; i < in.size(); ++i) {
      const unsigned char c = in[i];
      if (c == kEsc) return i;  // a new sequence cuts this one off
      if (BreaksSequence(c, broken, out)) continue;
      InputEvent key;
      if (!broken && c >= 0x40 && CsiKey("[", c, alt ? kModAlt : 0, key)) out.push_back(key);
      return i + 1;
    }
    return KeepSequence(in, keep);
  }
  if (in[2] == 'M') {  // X10 mouse report: three raw bytes follow
    if (in.size() < 6) return KeepAll(in, keep);
    LegacyMouseReport(in[3] - 32, in[4] - 32, in[5] - 32, out);
    return 6;
  }
  bool only_digits = true;
  for (std::size_t i = 2; i < in.size(); ++i) {
    const unsigned char c = in[i];
    if (c == kEsc) return i;  // a new sequence cuts this one off
    if (BreaksSequence(c, broken, out)) continue;
    // rxvt ends Shift keys with "$" right after the key number (ESC [ 5 $); elsewhere
    // "$" is an intermediate byte.
    const bool rxvt_shift = c == '$' && only_digits && i > 2;
    if ((c >= 0x40 && c <= 0x7E) || rxvt_shift) {
      if (!broken && i + 1 <= kMaxSequence) CompleteCsi(Text(in.subspan(2, i - 2)), c, alt, out);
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
  return KeepSequence(in, keep);
}

// in starts with ESC O.
std::size_t DecodeSs3(Bytes in, bool alt, std::vector<InputEvent>& out,
                      std::vector<unsigned char>& keep) {
  bool broken = false;
  for (std::size_t i = 2; i < in.size(); ++i) {
    const unsigned char c = in[i];
    if (c == kEsc) return i;  // a new sequence cuts this one off
    if (BreaksSequence(c, broken, out)) continue;
    if (c >= 0x30 && c <= 0x3F) continue;  // modifier parameters
    InputEvent key;
    if (!broken && i + 1 <= kMaxSequence &&
        Ss3Key(Text(in.subspan(2, i - 2)), c, alt ? kModAlt : 0, key)) {
      out.push_back(key);
    }
    return i + 1;
  }
  return KeepSequence(in, keep);
}

// in starts with ESC and the introducer of a terminal string (OSC, DCS, APC).
std::size_t SkipString(Bytes in, std::vector<InputEvent>& out, std::vector<unsigned char>& keep) {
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
    if (ActsInSequence(c)) DecodeByte(c, out);
  }
  keep = {kEsc, in[1]};
  return 0;
}

// in starts with ESC.
std::size_t DecodeEscape(Bytes in, std::vector<InputEvent>& out, std::vector<unsigned char>& keep) {
  if (in.size() < 2) return KeepAll(in, keep);
  const unsigned char next = in[1];
  switch (next) {
    case '[': return DecodeCsi(in, false, out, keep);
    case 'O': return DecodeSs3(in, false, out, keep);
    case ']':
    case 'P':
    case '_': return SkipString(in, out, keep);
    case kEsc: {
      if (in.size() < 3) return KeepAll(in, keep);
      if (in[2] != '[' && in[2] != 'O') break;
      const Bytes inner = in.subspan(1);
      const std::size_t used =
          in[2] == '[' ? DecodeCsi(inner, true, out, keep) : DecodeSs3(inner, true, out, keep);
      if (used == 0) {
        keep.insert(keep.begin(), kEsc);
        return 0;
      }
      return used + 1;
    }
    default:
      if (next >= 0x20 && next <= 0x7E) {
        out.push_back(AltKey(next));
        return 2;
      }
      if (next >= 0x80) return 1;
      break;
  }
  out.push_back(InputEvent::Key(kCharEscape, kScanEscape));
  return 1;
}

// in starts with a byte of 128 or more.
std::size_t DecodeUtf8(Bytes in, std::vector<InputEvent>& out, std::vector<unsigned char>& keep) {
  const unsigned char lead = in[0];
  if (lead < 0xC2 || lead > 0xF4) return 1;
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  char32_t u = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == in.size()) return KeepAll(in, keep);
    const unsigned char c = in[i];
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return i;
    u = (u << 6) | (c & 0x3F);
  }
  // Characters whose code page 437 form is a control code would act as commands.
  const int ch = UnicodeToCp437(u);
  if (ch >= 32 && ch != 127) out.push_back(InputEvent::Key(ch, 0));
  return length;
}

// A single byte below 128 other than ESC. Only 13 is Enter: 10 is Ctrl-J, a control
// character like the others, with the J key's scan code.
void DecodeByte(unsigned char c, std::vector<InputEvent>& out) {
  switch (c) {
    case 0: out.push_back(InputEvent::Key(0, 3)); return;  // Ctrl-Space, Ctrl-@
    case kCharBackspace:
    case kCharDelete: out.push_back(InputEvent::Key(kCharBackspace, kScanBackspace)); return;
    case 28: out.push_back(InputEvent::Key(28, 43)); return;  // Ctrl-Backslash
    case 29: out.push_back(InputEvent::Key(29, 27)); return;  // Ctrl-]
    case 30: out.push_back(InputEvent::Key(30, 7)); return;   // Ctrl-^
    case 31: out.push_back(InputEvent::Key(31, 12)); return;  // Ctrl-_
    default: out.push_back(InputEvent::Key(c, ScanCodeForChar(c))); return;
  }
}

// Decodes the event at the start of in. Returns the bytes taken (at least 1), or 0 when
// the input ends inside the event; keep then holds what to read again with later input.
std::size_t DecodeAt(Bytes in, std::vector<InputEvent>& out, std::vector<unsigned char>& keep) {
  const unsigned char c = in[0];
  if (c == kEsc) return DecodeEscape(in, out, keep);
  if (c >= 0x80) return DecodeUtf8(in, out, keep);
  DecodeByte(c, out);
  return 1;
}

}  // namespace

void InputDecoder::Feed(const unsigned char* data, std::size_t size, std::vector<InputEvent>& out) {
  if (size == 0) return;
  std::vector<unsigned char> joined;
  Bytes in(data, size);
  if (!held_.empty()) {
    joined.swap(held_);
    joined.insert(joined.end(), data, data + size);
    in = Bytes(joined);
  }
  std::vector<unsigned char> keep;
  while (!in.empty()) {
    const std::size_t used = DecodeAt(in, out, keep);
    if (used == 0) {
      held_.swap(keep);
      return;
    }
    in = in.subspan(used);
  }
}

bool InputDecoder::Pending() const { return !held_.empty(); }

void InputDecoder::Timeout(std::vector<InputEvent>& out) {
  if (!held_.empty() &&
      std::all_of(held_.begin(), held_.end(), [](unsigned char c) { return c == kEsc; })) {
    for (std::size_t i = 0; i < held_.size(); ++i) {
      out.push_back(InputEvent::Key(kCharEscape, kScanEscape));
    }
  }
  held_.clear();
}

}  // namespace keldar
