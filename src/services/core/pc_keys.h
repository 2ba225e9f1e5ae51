// The PC keyboard's codes: the character codes of the control keys the program tests, the
// scan codes of the keys, and the scan code that the BIOS reports with a typed character.
// Character codes are named kChar..., scan codes kScan..., so no name stands for both.
#pragma once

namespace keldar {

// Character codes: the control characters as the keyboard types them.
inline constexpr int kCharCtrlA = 1, kCharCtrlC = 3, kCharCtrlD = 4, kCharCtrlE = 5, kCharCtrlF = 6,
                     kCharCtrlG = 7, kCharBackspace = 8, kCharTab = 9, kCharEnter = 13,
                     kCharCtrlP = 16, kCharCtrlQ = 17, kCharCtrlR = 18, kCharCtrlS = 19,
                     kCharCtrlV = 22, kCharCtrlX = 24, kCharCtrlY = 25, kCharEscape = 27,
                     kCharDelete = 127;

// Scan codes.
inline constexpr int kScanEscape = 1, kScanBackspace = 14, kScanTab = 15, kScanEnter = 28,
                     kScanSpace = 57;
inline constexpr int kScanF1 = 59, kScanF10 = 68;
inline constexpr int kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77;
inline constexpr int kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83;
inline constexpr int kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117;

// Scan code of the key that types a character on a US keyboard (letters in either case
// and Ctrl-letters carry the letter key's code); 0 for characters without a key.
int ScanCodeForChar(int ch);

}  // namespace keldar
