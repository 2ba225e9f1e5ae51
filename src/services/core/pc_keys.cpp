#include "services/core/pc_keys.h"

#include <cstring>

namespace keldar {

int ScanCodeForChar(int ch) {
  // Rows of the US keyboard, each with the scan code of its first key.
  struct Row {
    const char* plain;
    const char* shifted;
    int first;
  };
  static const Row rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 2},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
  };
  switch (ch) {
    case kCharEscape: return kScanEscape;
    case kCharBackspace:
    case kCharDelete: return kScanBackspace;
    case kCharTab: return kScanTab;
    case kCharEnter: return kScanEnter;
    case ' ': return kScanSpace;
    default: break;
  }
  if (ch >= 1 && ch <= 26) ch += 'a' - 1;  // Ctrl-letter: the letter key
  if (ch <= 0 || ch > 126) return 0;
  for (const Row& row : rows) {
    if (const char* p = std::strchr(row.plain, ch)) return row.first + int(p - row.plain);
    if (const char* p = std::strchr(row.shifted, ch)) return row.first + int(p - row.shifted);
  }
  return 0;
}

}  // namespace keldar
