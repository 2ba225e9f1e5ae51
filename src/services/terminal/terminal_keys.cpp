// Escape sequences of terminal keys mapped to the PC's character and scan codes.
#include "services/terminal/terminal_keys.h"

#include <algorithm>

#include "services/core/pc_keys.h"

namespace keldar {

namespace {

// The keys that arrive as escape sequences.
enum class Named {
  None,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Center,
  BackTab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Scan codes of one key alone and with Shift, Ctrl or Alt; all of them come with
// character 0. Where the PC has no code of its own for a combination, the table repeats
// the key's plain code.
struct Codes {
  int plain, shift, ctrl, alt;
};

Codes CodesOf(Named key) {
  switch (key) {
    case Named::Up: return {kScanUp, kScanUp, 141, 152};
    case Named::Down: return {kScanDown, kScanDown, 145, 160};
    case Named::Left: return {kScanLeft, kScanLeft, kScanCtrlLeft, 155};
    case Named::Right: return {kScanRight, kScanRight, kScanCtrlRight, 157};
    case Named::Home: return {kScanHome, kScanHome, 119, 151};
    case Named::End: return {kScanEnd, kScanEnd, kScanCtrlEnd, 159};
    case Named::PgUp: return {kScanPgUp, kScanPgUp, 132, 153};
    case Named::PgDn: return {kScanPgDn, kScanPgDn, 118, 161};
    case Named::Ins: return {kScanIns, kScanIns, 146, 162};
    case Named::Del: return {kScanDel, kScanDel, 147, 163};
    case Named::Center: return {76, 76, 143, 76};
    case Named::BackTab: return {kScanTab, kScanTab, 148, 165};
    case Named::F11: return {133, 135, 137, 139};
    case Named::F12: return {134, 136, 138, 140};
    case Named::None: return {0, 0, 0, 0};
    default: break;
  }
  const int n = int(key) - int(Named::F1);  // F1 to F10
  return {kScanF1 + n, 84 + n, 94 + n, 104 + n};
}

// Alt wins over Ctrl and Ctrl over Shift, as in the PC's keyboard handler.
InputEvent PcKey(Named key, int mods) {
  const Codes codes = CodesOf(key);
  if (mods & (kModAlt | kModMeta)) return InputEvent::Key(0, codes.alt);
  if (mods & kModCtrl) return InputEvent::Key(0, codes.ctrl);
  if (mods & kModShift) return InputEvent::Key(0, codes.shift);
  return InputEvent::Key(0, codes.plain);
}

// Keys that end in a letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A and their kin.
Named LetterKey(unsigned char final) {
  switch (final) {
    case 'A': return Named::Up;
    case 'B': return Named::Down;
    case 'C': return Named::Right;
    case 'D': return Named::Left;
    case 'E': return Named::Center;  // keypad 5 (xterm)
    case 'G': return Named::Center;  // keypad 5 (Linux console)
    case 'F': return Named::End;
    case 'H': return Named::Home;
    case 'P': return Named::F1;
    case 'Q': return Named::F2;
    case 'S': return Named::F4;
    case 'Z': return Named::BackTab;
    // 'R' would be F3 with modifiers, but a cursor position report ends the same way;
    // it is taken as the report.
    default: return Named::None;
  }
}

// Keys of the form ESC [ number ~ (and rxvt's ^ $ @ endings).
Named TildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return Named::Home;  // 1: Linux console, screen; 7: rxvt
    case 2: return Named::Ins;
    case 3: return Named::Del;
    case 4:
    case 8: return Named::End;
    case 5: return Named::PgUp;
    case 6: return Named::PgDn;
    case 11: return Named::F1;
    case 12: return Named::F2;
    case 13: return Named::F3;
    case 14: return Named::F4;
    case 15: return Named::F5;
    case 17: return Named::F6;
    case 18: return Named::F7;
    case 19: return Named::F8;
    case 20: return Named::F9;
    case 21: return Named::F10;
    case 23: return Named::F11;
    case 24: return Named::F12;
    default: return Named::None;  // among them the paste markers 200 and 201
  }
}

// Modifier bits from xterm's modifier parameter (1 or missing: none).
int ModsOf(int parameter) { return parameter > 1 ? (parameter - 1) & 15 : 0; }

// A letter-final key with its numbers: "1;5" or (older xterm) a lone "5" carries the
// modifier.
std::optional<InputEvent> LetterSequence(const SequenceNumbers& numbers, Named named,
                                         int extra_mods) {
  if (named == Named::None || numbers.count > 2) return std::nullopt;
  const int mods = numbers.count == 2   ? ModsOf(numbers.values[1])
                   : numbers.count == 1 ? ModsOf(numbers.values[0])
                                        : 0;
  return PcKey(named, mods | extra_mods);
}

}  // namespace

std::optional<SequenceNumbers> ParseNumbers(std::string_view text, int max_count) {
  constexpr int kLimit = 100000;
  SequenceNumbers numbers;
  max_count = std::min(max_count, SequenceNumbers::kMax);
  if (text.empty()) return numbers;
  int value = 0;
  for (const char c : text) {
    if (c == ';') {
      if (numbers.count == max_count) return std::nullopt;
      numbers.values[numbers.count++] = value;
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value >= kLimit ? kLimit : value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  if (numbers.count == max_count) return std::nullopt;
  numbers.values[numbers.count++] = value;
  return numbers;
}

std::optional<InputEvent> CsiKey(std::string_view params, unsigned char final, int extra_mods) {
  if (params == "[") {  // Linux console F1 to F5: ESC [ [ A .. ESC [ [ E
    if (final < 'A' || final > 'E') return std::nullopt;
    return PcKey(Named(int(Named::F1) + (final - 'A')), extra_mods);
  }
  const std::optional<SequenceNumbers> numbers = ParseNumbers(params, 3);
  if (!numbers) return std::nullopt;
  switch (final) {
    case '~':
    case '^':    // rxvt: with Ctrl
    case '$':    // rxvt: with Shift
    case '@': {  // rxvt: with Ctrl and Shift
      if (numbers->count < 1 || numbers->count > 2) return std::nullopt;
      const Named named = TildeKey(numbers->values[0]);
      if (named == Named::None) return std::nullopt;
      int mods = numbers->count == 2 ? ModsOf(numbers->values[1]) : 0;
      if (final == '^') mods |= kModCtrl;
      if (final == '$') mods |= kModShift;
      if (final == '@') mods |= kModCtrl | kModShift;
      return PcKey(named, mods | extra_mods);
    }
    // rxvt: Shift with the arrows, ESC [ a .. ESC [ d.
    case 'a': return LetterSequence(*numbers, Named::Up, extra_mods | kModShift);
    case 'b': return LetterSequence(*numbers, Named::Down, extra_mods | kModShift);
    case 'c': return LetterSequence(*numbers, Named::Right, extra_mods | kModShift);
    case 'd': return LetterSequence(*numbers, Named::Left, extra_mods | kModShift);
    default: return LetterSequence(*numbers, LetterKey(final), extra_mods);
  }
}

std::optional<InputEvent> Ss3Key(std::string_view params, unsigned char final, int extra_mods) {
  const std::optional<SequenceNumbers> numbers = ParseNumbers(params, 2);
  if (!numbers) return std::nullopt;
  // Keypad in application mode: the characters with the keypad's scan codes (the grey
  // Enter and "/" as their main-keyboard twins).
  static const int kDigitScans[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  switch (final) {
    case ' ': return InputEvent::Key(' ', 57);
    case 'I': return InputEvent::Key(kCharTab, kScanTab);
    case 'M': return InputEvent::Key(kCharEnter, kScanEnter);
    case 'X': return InputEvent::Key('=', ScanCodeForChar('='));
    case 'j': return InputEvent::Key('*', 55);
    case 'k': return InputEvent::Key('+', 78);
    case 'l': return InputEvent::Key(',', ScanCodeForChar(','));
    case 'm': return InputEvent::Key('-', 74);
    case 'n': return InputEvent::Key('.', 83);
    case 'o': return InputEvent::Key('/', ScanCodeForChar('/'));
    // rxvt: Ctrl with the arrows, ESC O a .. ESC O d.
    case 'a': return LetterSequence(*numbers, Named::Up, extra_mods | kModCtrl);
    case 'b': return LetterSequence(*numbers, Named::Down, extra_mods | kModCtrl);
    case 'c': return LetterSequence(*numbers, Named::Right, extra_mods | kModCtrl);
    case 'd': return LetterSequence(*numbers, Named::Left, extra_mods | kModCtrl);
    default: break;
  }
  if (final >= 'p' && final <= 'y') {
    return InputEvent::Key('0' + (final - 'p'), kDigitScans[final - 'p']);
  }
  // SS3 R is F3: no cursor report ends this way.
  const Named named = final == 'R' ? Named::F3 : LetterKey(final);
  return LetterSequence(*numbers, named, extra_mods);
}

InputEvent AltKey(unsigned char ch) {
  if (ch == ' ') return InputEvent::Key(' ', 57);  // the PC passes Alt-Space as a blank
  const int code = ScanCodeForChar(ch);
  // The digit row, "-" and "=" have Alt codes of their own (Alt-1 is 120).
  if (code >= 2 && code <= 13) return InputEvent::Key(0, code + 118);
  return InputEvent::Key(0, code);
}

}  // namespace keldar
