// Pairs of sibling directories whose names look alike once shown in code page 437 (where
// characters without a form of their own all show as "?"), or once a "\" in a name is
// read as a separator: the directory keldar is started in, and the one beside it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace keldar::testing {

struct Siblings {
  std::string label;
  std::string started;
  std::string other;
};
inline void PrintTo(const Siblings& c, std::ostream* os) { *os << c.label; }

inline auto LookAlikeSiblings() {
  return ::testing::Values(
      Siblings{"Chinese", "\u4e0b\u8f7d", "\u6587\u6863"},
      Siblings{"Cyrillic", "\u0418\u0433\u0440\u044b", "\u0424\u043e\u0442\u043e"},
      Siblings{"Emoji", "\U0001F3AE", "\U0001F4C1"},
      Siblings{"BesideQuestionMarks", "\u4e0b\u8f7d", "??"},
      Siblings{"QuestionMarksBesideChinese", "??", "\u4e0b\u8f7d"},
      Siblings{"BackslashInAName", "a\\b", "a/b"}, Siblings{"BesideABackslash", "a/b", "a\\b"},
      Siblings{"InvalidUtf8", "bad\xff", "bad\xfe"});
}

}  // namespace keldar::testing
