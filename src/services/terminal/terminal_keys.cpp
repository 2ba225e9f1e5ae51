// Escape sequences of terminal keys mapped to the PC's character and scan codes.
#include "services/terminal/terminal_keys.h"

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
bool LetterSequence(const int* numbers, int count, Named named, int extra_mods, InputEvent& key) {
  if (named == Named::None || count > 2) return false;
  const int mods = count == 2 ? ModsOf(numbers[1]) : count == 1 ? ModsOf(numbers[0]) : 0;
  key = PcKey(named, mods | extra_mods);
  return true;
}

}  // namespace

bool ParseNumbers(std::string_view text, int* values, int max_count, int& count) {
  constexpr int kLimit = 100000;
  count = 0;
  if (text.empty()) return true;
  int value = 0;
  for (const char c : text) {
    if (c == ';') {
      if (count == max_count) return false;
      values[count++] = value;
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value >= kLimit ? kLimit : value * 10 + (c - '0');
    } else {
      return false;
    }
  }
  if (count == max_count) return false;
  values[count++] = value;
  return true;
}

bool CsiKey(std::string_view params, unsigned char final, int extra_mods, InputEvent& key) {
  if (params == "[") {  // Linux console F1 to F5: ESC [ [ A .. ESC [ [ E
    if (final < 'A' || final > 'E') return false;
    key = PcKey(Named(int(Named::F1) + (final - 'A')), extra_mods);
    return true;
  }
  int numbers[3];
  int count = 0;
  if (!ParseNumbers(params, numbers, 3, count)) return false;
  switch (final) {
    case '~':
    case '^':    // rxvt: with Ctrl
    case '$':    // rxvt: with Shift
    case '@': {  // rxvt: with Ctrl and Shift
      if (count < 1 || count > 2) return false;
      const Named named = TildeKey(numbers[0]);
      if (named == Named::None) return false;
      int mods = count == 2 ? ModsOf(numbers[1]) : 0;
      if (final == '^') mods |= kModCtrl;
      if (final == '$') mods |= kModShift;
      if (final == '@') mods |= kModCtrl | kModShift;
      key = PcKey(named, mods | extra_mods);
      return true;
    }
    // rxvt: Shift with the arrows, ESC [ a .. ESC [ d.
    case 'a': return LetterSequence(numbers, count, Named::Up, extra_mods | kModShift, key);
    case 'b': return LetterSequence(numbers, count, Named::Down, extra_mods | kModShift, key);
    case 'c': return LetterSequence(numbers, count, Named::Right, extra_mods | kModShift, key);
    case 'd': return LetterSequence(numbers, count, Named::Left, extra_mods | kModShift, key);
    default: return LetterSequence(numbers, count, LetterKey(final), extra_mods, key);
  }
}

bool Ss3Key(std::string_view params, unsigned char final, int extra_mods, InputEvent& key) {
  int numbers[2];
  int count = 0;
  if (!ParseNumbers(params, numbers, 2, count)) return false;
  // Keypad in application mode: the characters with the keypad's scan codes (the grey
  // Enter and "/" as their main-keyboard twins).
  static const int kDigitScans[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  switch (final) {
    case ' ': key = InputEvent::Key(' ', 57); return true;
    case 'I': key = InputEvent::Key(kCharTab, kScanTab); return true;
    case 'M': key = InputEvent::Key(kCharEnter, kScanEnter); return true;
    case 'X': key = InputEvent::Key('=', ScanCodeForChar('=')); return true;
    case 'j': key = InputEvent::Key('*', 55); return true;
    case 'k': key = InputEvent::Key('+', 78); return true;
    case 'l': key = InputEvent::Key(',', ScanCodeForChar(',')); return true;
    case 'm': key = InputEvent::Key('-', 74); return true;
    case 'n': key = InputEvent::Key('.', 83); return true;
    case 'o': key = InputEvent::Key('/', ScanCodeForChar('/')); return true;
    // rxvt: Ctrl with the arrows, ESC O a .. ESC O d.
    case 'a': return LetterSequence(numbers, count, Named::Up, extra_mods | kModCtrl, key);
    case 'b': return LetterSequence(numbers, count, Named::Down, extra_mods | kModCtrl, key);
    case 'c': return LetterSequence(numbers, count, Named::Right, extra_mods | kModCtrl, key);
    case 'd': return LetterSequence(numbers, count, Named::Left, extra_mods | kModCtrl, key);
    default: break;
  }
  if (final >= 'p' && final <= 'y') {
    key = InputEvent::Key('0' + (final - 'p'), kDigitScans[final - 'p']);
    return true;
  }
  // SS3 R is F3: no cursor report ends this way.
  const Named named = final == 'R' ? Named::F3 : LetterKey(final);
  return LetterSequence(numbers, count, named, extra_mods, key);
}

InputEvent AltKey(unsigned char ch) {
  if (ch == ' ') return InputEvent::Key(' ', 57);  // the PC passes Alt-Space as a blank
  const int code = ScanCodeForChar(ch);
  // The digit row, "-" and "=" have Alt codes of their own (Alt-1 is 120).
  if (code >= 2 && code <= 13) return InputEvent::Key(0, code + 118);
  return InputEvent::Key(0, code);
}

}  // namespace keldar
