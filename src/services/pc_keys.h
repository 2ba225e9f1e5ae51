// The PC keyboard's codes: the scan code that the BIOS reports with a typed character,
// and the scan codes of the keys that have no character.
#pragma once

namespace keldar {

// Scan code of the key that types a character on a US keyboard (letters in either case
// and Ctrl-letters carry the letter key's code); 0 for characters without a key.
int ScanCodeForChar(int ch);

namespace scan {
inline constexpr int kEscape = 1, kBackspace = 14, kTab = 15, kEnter = 28;
inline constexpr int kF1 = 59, kF10 = 68;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
}  // namespace scan

}  // namespace keldar
