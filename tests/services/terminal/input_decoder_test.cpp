// Terminal input decoding: keys of each terminal family, mouse reports, the wait after
// Escape, split input, and junk that must never leak as typed characters.
#include "services/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace keldar {

static void PrintTo(const InputEvent& e, std::ostream* os) {
  static const char* const kinds[] = {"Key", "Press", "Release", "Move", "Wheel"};
  *os << kinds[int(e.kind)] << "(ch " << e.ch << " scan " << e.scan << " button " << e.button
      << " row " << e.row << " col " << e.col << ")";
}

namespace {

using Events = std::vector<InputEvent>;

Events FeedText(InputDecoder& decoder, const std::string& bytes) {
  return decoder.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A decoder and every event it has given so far, in order.
struct Reading {
  void Feed(const std::string& bytes) { Take(FeedText(decoder, bytes)); }
  void Timeout() { Take(decoder.Timeout()); }
  void Take(const Events& events) { out.insert(out.end(), events.begin(), events.end()); }

  InputDecoder decoder;
  Events out;
};

Events DecodeWhole(const std::string& bytes) {
  Reading r;
  r.Feed(bytes);
  EXPECT_FALSE(r.decoder.Pending()) << "bytes held back";
  return r.out;
}

Events DecodeBytewise(const std::string& bytes) {
  Reading r;
  for (const char c : bytes) r.Feed(std::string(1, c));
  EXPECT_FALSE(r.decoder.Pending()) << "bytes held back";
  return r.out;
}

InputEvent Key(int ch, int scan) { return InputEvent::Key(ch, scan); }

// The bytes decode into expected read whole, byte by byte, and cut anywhere into two reads.
void ExpectDecodedAlikeHoweverCut(const std::string& bytes, const Events& expected) {
  EXPECT_EQ(DecodeWhole(bytes), expected);
  EXPECT_EQ(DecodeBytewise(bytes), expected);
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    Reading r;
    r.Feed(bytes.substr(0, cut));
    r.Feed(bytes.substr(cut));
    EXPECT_EQ(r.out, expected) << "cut after " << cut;
  }
}

struct KeyCase {
  const char* family;
  std::string bytes;
  int ch;
  int scan;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.family << " ";
  for (const unsigned char b : c.bytes) {
    if (b >= 33 && b <= 126) *os << b;
    else *os << "\\x" << std::hex << int(b) << std::dec;
  }
}

const KeyCase kKeys[] = {
    // Plain bytes and control keys.
    {"plain", "a", 'a', 30},
    {"plain", "Z", 'Z', 44},
    {"plain", "5", '5', 6},
    {"plain", " ", ' ', 57},
    {"plain", "~", '~', 41},
    {"plain", "\r", 13, 28},
    {"plain", "\n", 10, 36},  // Ctrl-J, not Enter
    {"plain", "\x7f", 8, 14},
    {"plain", "\b", 8, 14},
    {"plain", "\t", 9, 15},
    {"plain", "\x01", 1, 30},
    {"plain", "\x03", 3, 46},
    {"plain", "\x11", 17, 16},
    {"plain", "\x13", 19, 31},
    {"plain", "\x1a", 26, 44},
    {"plain", std::string(1, '\0'), 0, 3},
    {"plain", "\x1c", 28, 43},
    // xterm CSI forms.
    {"xterm", "\x1b[A", 0, 72},
    {"xterm", "\x1b[B", 0, 80},
    {"xterm", "\x1b[C", 0, 77},
    {"xterm", "\x1b[D", 0, 75},
    {"xterm", "\x1b[H", 0, 71},
    {"xterm", "\x1b[F", 0, 79},
    {"xterm", "\x1b[2~", 0, 82},
    {"xterm", "\x1b[3~", 0, 83},
    {"xterm", "\x1b[5~", 0, 73},
    {"xterm", "\x1b[6~", 0, 81},
    {"xterm", "\x1b[Z", 0, 15},
    {"xterm", "\x1b[1;5D", 0, 115},
    {"xterm", "\x1b[1;5C", 0, 116},
    {"xterm", "\x1b[1;5F", 0, 117},
    {"xterm", "\x1b[1;5H", 0, 119},
    {"xterm", "\x1b[5;5~", 0, 132},
    {"xterm", "\x1b[6;5~", 0, 118},
    {"xterm", "\x1b[3;5~", 0, 147},
    {"xterm", "\x1b[1;2A", 0, 72},   // Shift adds nothing to an arrow
    {"xterm", "\x1b[1;3A", 0, 152},  // Alt-Up
    {"xterm", "\x1b[1;6D", 0, 115},  // Ctrl wins over Shift
    {"xterm", "\x1b[1;7D", 0, 155},  // Alt wins over Ctrl
    {"xterm", "\x1b[1;9C", 0, 157},  // Meta counts as Alt
    {"xterm", "\x1b[15~", 0, 63},
    {"xterm", "\x1b[17~", 0, 64},
    {"xterm", "\x1b[18~", 0, 65},
    {"xterm", "\x1b[19~", 0, 66},
    {"xterm", "\x1b[20~", 0, 67},
    {"xterm", "\x1b[21~", 0, 68},
    {"xterm", "\x1b[23~", 0, 133},
    {"xterm", "\x1b[24~", 0, 134},
    {"xterm", "\x1b[1;5P", 0, 94},
    {"xterm", "\x1b[1;2Q", 0, 85},
    {"xterm", "\x1b[1;5S", 0, 97},
    {"xterm", "\x1b[15;2~", 0, 88},
    {"xterm", "\x1b[21;3~", 0, 113},
    {"xterm", "\x1b[E", 0, 76},
    // xterm SS3 forms.
    {"xterm SS3", "\x1bOA", 0, 72},
    {"xterm SS3", "\x1bOB", 0, 80},
    {"xterm SS3", "\x1bOC", 0, 77},
    {"xterm SS3", "\x1bOD", 0, 75},
    {"xterm SS3", "\x1bOH", 0, 71},
    {"xterm SS3", "\x1bOF", 0, 79},
    {"xterm SS3", "\x1bOP", 0, 59},
    {"xterm SS3", "\x1bOQ", 0, 60},
    {"xterm SS3", "\x1bOR", 0, 61},
    {"xterm SS3", "\x1bOS", 0, 62},
    {"xterm SS3", "\x1bO5C", 0, 116},
    {"xterm SS3", "\x1bO1;5D", 0, 115},
    // Linux console.
    {"linux", "\x1b[[A", 0, 59},
    {"linux", "\x1b[[B", 0, 60},
    {"linux", "\x1b[[C", 0, 61},
    {"linux", "\x1b[[D", 0, 62},
    {"linux", "\x1b[[E", 0, 63},
    {"linux", "\x1b[1~", 0, 71},
    {"linux", "\x1b[4~", 0, 79},
    {"linux", "\x1b[G", 0, 76},
    // rxvt.
    {"rxvt", "\x1b[7~", 0, 71},
    {"rxvt", "\x1b[8~", 0, 79},
    {"rxvt", "\x1b[11~", 0, 59},
    {"rxvt", "\x1b[12~", 0, 60},
    {"rxvt", "\x1b[13~", 0, 61},
    {"rxvt", "\x1b[14~", 0, 62},
    {"rxvt", "\x1bOd", 0, 115},
    {"rxvt", "\x1bOc", 0, 116},
    {"rxvt", "\x1bOa", 0, 141},
    {"rxvt", "\x1bOb", 0, 145},
    {"rxvt", "\x1b[d", 0, 75},
    {"rxvt", "\x1b[c", 0, 77},
    {"rxvt", "\x1b[5^", 0, 132},
    {"rxvt", "\x1b[6^", 0, 118},
    {"rxvt", "\x1b[7^", 0, 119},
    {"rxvt", "\x1b[8^", 0, 117},
    {"rxvt", "\x1b[11^", 0, 94},
    {"rxvt", "\x1b[2$", 0, 82},
    {"rxvt", "\x1b[3@", 0, 147},
    {"rxvt", "\x1b\x1b[A", 0, 152},  // Meta sends ESC before the key
    {"rxvt", "\x1b\x1bOd", 0, 155},
    // screen and tmux.
    {"screen", "\x1b[1~", 0, 71},
    {"screen", "\x1b[4~", 0, 79},
    {"screen", "\x1bOA", 0, 72},
    {"tmux", "\x1b[1;5D", 0, 115},
    {"tmux", "\x1b[1;5F", 0, 117},
    // Keypad in application mode; its Enter alone and with Shift, Alt or Ctrl held.
    {"keypad", "\x1bOM", 13, 28},
    {"keypad", "\x1bO2M", 13, 28},
    {"keypad", "\x1bO1;3M", 13, 28},
    {"keypad", "\x1bO5M", 13, 28},
    {"keypad", "\x1bOp", '0', 82},
    {"keypad", "\x1bOt", '4', 75},
    {"keypad", "\x1bOy", '9', 73},
    {"keypad", "\x1bOj", '*', 55},
    {"keypad", "\x1bOk", '+', 78},
    {"keypad", "\x1bOm", '-', 74},
    {"keypad", "\x1bOn", '.', 83},
    {"keypad", "\x1bOo", '/', 53},
    // Alt with a character (ESC and the character).
    {"alt", "\x1bx", 0, 45},
    {"alt", "\x1bX", 0, 45},
    {"alt",
     "\x1b"
     "1",
     0, 120},
    {"alt",
     "\x1b"
     "0",
     0, 129},
    {"alt", "\x1b=", 0, 131},
    {"alt", "\x1b;", 0, 39},
    // Typed UTF-8 as code page 437.
    {"utf-8", "\xc3\xa9", 130, 0},      // é
    {"utf-8", "\xc3\x9f", 225, 0},      // ß
    {"utf-8", "\xc3\xbc", 129, 0},      // ü
    {"utf-8", "\xe2\x96\x91", 176, 0},  // light shade
    {"utf-8", "\xce\xa9", 234, 0},      // Omega
    {"utf-8", "\xc2\xa0", 255, 0},      // no-break space
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DecodesInOneFeed) {
  EXPECT_EQ(DecodeWhole(GetParam().bytes), Events{Key(GetParam().ch, GetParam().scan)});
}

TEST_P(KeyTable, DecodesFedByteByByte) {
  EXPECT_EQ(DecodeBytewise(GetParam().bytes), Events{Key(GetParam().ch, GetParam().scan)});
}

TEST_P(KeyTable, DecodesBetweenOtherKeys) {
  const Events expected = {Key('a', 30), Key(GetParam().ch, GetParam().scan), Key('b', 48)};
  EXPECT_EQ(DecodeWhole("a" + GetParam().bytes + "b"), expected);
}

INSTANTIATE_TEST_SUITE_P(Families, KeyTable, testing::ValuesIn(kKeys));

// Input that is no key: swallowed whole, so the next key comes out alone.
const std::string kSwallowed[] = {
    "\x1b[I",                          // focus in
    "\x1b[O",                          // focus out
    "\x1b[12;40R",                     // cursor position report
    "\x1b[1;5R",                       // a report at row 1, not Ctrl-F3
    "\x1b[200~",                       // paste start
    "\x1b[201~",                       // paste end
    "\x1b[?1;2c",                      // device attributes
    "\x1b[?2004;1$y",                  // mode report
    "\x1b[13;5u",                      // an unknown key form
    "\x1b[99~",                        // an unknown key number
    "\x1b[1;2;3;4~",                   // too many parameters
    "\x1b]11;rgb:0000/0000/0000\x07",  // OSC ended by BEL
    "\x1b]0;title\x1b\\",              // OSC ended by ST
    "\x1bP>|xterm(390)\x1b\\",         // DCS
    "\x1b_Gi=1;OK\x1b\\",              // APC
    "\x1b[<66;10;5M",                  // the wheel sideways
    "\x1b[<67;10;5M",
    "\x1b[<64;10;5m",    // a wheel notch released
    "\x1b[<96;10;5M",    // a wheel notch with motion
    "\x1b[<128;10;5M",   // extra buttons
    "\x1b[<3;10;5M",     // no button
    "\x1b[<0;10M",       // a field missing
    "\x1b[<0;0;5M",      // column 0
    "\x1b[M#*%",         // X10 release, no button named
    "\x1b[Mb*%",         // X10 wheel sideways
    "\x1b[M\x05*%",      // X10 button byte below 32
    "\x1b[M  %",         // X10 column 0
    "\xe2\x82\xac",      // euro sign: no code page 437 form
    "\xe2\x98\xba",      // smiley: its code page 437 form is a control code
    "\x80",              // stray continuation byte
    "\xff",              // never valid
    "\xc0\xaf",          // overlong
    "\xed\xa0\x80",      // surrogate
    "\xf4\x90\x80\x80",  // past U+10FFFF
    "\xc3",              // a character cut short by the next one
};

class Swallowed : public testing::TestWithParam<std::string> {};

TEST_P(Swallowed, LeavesOnlyTheNextKey) {
  EXPECT_EQ(DecodeWhole(GetParam() + "z"), Events{Key('z', 44)});
  EXPECT_EQ(DecodeBytewise(GetParam() + "z"), Events{Key('z', 44)});
}

INSTANTIATE_TEST_SUITE_P(NoKeys, Swallowed, testing::ValuesIn(kSwallowed));

// --- control characters inside sequences ---------------------------------------------

// A control inside a sequence is its own key at once; the broken sequence goes on to its
// end and is dropped whole, so nothing of its tail comes out as typing.
struct BrokenCase {
  const char* name;
  std::string bytes;
  Events keys;  // before the "z" typed after the sequence
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

const InputEvent kEnter = InputEvent::Key(13, 28);

const BrokenCase kBroken[] = {
    {"CarriageReturnInAKeySequence", "\x1b[1\r2~", {kEnter}},
    {"LineFeedInAKeySequence", "\x1b[1\n2~", {Key(10, 36)}},
    {"TabInAModifiedKey", "\x1b[1;\t5C", {Key(9, 15)}},
    {"DeleteInAKeySequence", "\x1b[3\x7f~", {Key(8, 14)}},
    {"NulInAKeySequence", std::string("\x1b[1\0~", 5), {Key(0, 3)}},
    {"CtrlCInAKeySequence", "\x1b[5\x03~", {Key(3, 46)}},
    {"CancelInAKeySequence",
     "\x1b[1\x18"
     "2~",
     {Key(24, 45)}},
    {"TwoControlsActInTheirOrder", "\x1b[1\t;\r5C", {Key(9, 15), kEnter}},
    {"ControlRightAfterTheIntroducer", "\x1b[\rA", {kEnter}},
    {"ControlInAMouseReport", "\x1b[<0;10\r;5M", {kEnter}},
    {"ControlInAnSs3Key", "\x1bO\rA", {kEnter}},
    {"ControlInAModifiedSs3Key", "\x1bO5\rC", {kEnter}},
    {"ControlInALinuxConsoleKey", "\x1b[[\rA", {kEnter}},
    {"ControlAfterTheMetaEscape", "\x1b\x1b[1\r2~", {kEnter}},
    {"ControlInAnOscString", "\x1b]0;ti\rtle\x07", {kEnter}},
    {"CancelInAnOscString",
     "\x1b]0;can\x18"
     "celled\x07",
     {Key(24, 45)}},
    {"ControlInADcsString", "\x1bP>|x\x7fterm\x1b\\", {Key(8, 14)}},
    {"Utf8CharacterInAKeySequence",
     "\x1b[1\xc3\xa9"
     "2~",
     {}},
    {"HighByteInAnSs3Key",
     "\x1bO\xff"
     "A",
     {}},
};

class BrokenSequence : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSequence, ControlActsAndNothingOfTheTailLeaks) {
  Events expected = GetParam().keys;
  expected.push_back(Key('z', 44));
  const std::string bytes = GetParam().bytes + "z";
  // Cut anywhere, the controls act once each.
  ExpectDecodedAlikeHoweverCut(bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, BrokenSequence, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenSequenceWait, AfterTheEscapeWaitTheTailIsNewTyping) {
  InputDecoder decoder;
  EXPECT_EQ(FeedText(decoder, "\x1b[1\r"), Events{kEnter});
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.Timeout(), Events{});
  // Bytes that come after the wait are typed by someone.
  EXPECT_EQ(FeedText(decoder, "2"), Events{Key('2', 3)});
}

// --- mouse --------------------------------------------------------------------------

struct MouseCase {
  std::string bytes;
  Events expected;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + char(code + 32) + char(col + 32) + char(row + 32);
}

const MouseCase kMouse[] = {
    {"\x1b[<0;10;5M", {InputEvent::Press(1, 5, 10)}},
    {"\x1b[<1;3;4M", {InputEvent::Press(2, 4, 3)}},
    {"\x1b[<2;80;25M", {InputEvent::Press(3, 25, 80)}},
    {"\x1b[<0;10;5m", {InputEvent::Release(1, 5, 10)}},
    {"\x1b[<2;80;25m", {InputEvent::Release(3, 25, 80)}},
    {"\x1b[<35;7;8M", {InputEvent::Move(8, 7)}},
    {"\x1b[<32;7;8M", {InputEvent::Move(8, 7)}},       // moving with the left button down
    {"\x1b[<4;10;5M", {InputEvent::Press(1, 5, 10)}},  // Shift ignored
    {"\x1b[<16;1;1M", {InputEvent::Press(1, 1, 1)}},   // Ctrl ignored
    {"\x1b[<0;999999999;5M", {InputEvent::Press(1, 5, 10000)}},
    {"\x1b[<0;1;2M\x1b[<0;1;2m", {InputEvent::Press(1, 2, 1), InputEvent::Release(1, 2, 1)}},
    {X10(0, 10, 5), {InputEvent::Press(1, 5, 10)}},
    {X10(2, 200, 50), {InputEvent::Press(3, 50, 200)}},
    {X10(35, 7, 8), {InputEvent::Move(8, 7)}},
    {"\x1b[32;10;5M", {InputEvent::Press(1, 5, 10)}},  // rxvt's decimal form
    {"\x1b[67;11;6M", {InputEvent::Move(6, 11)}},
    // Wheel notches: 64 up, 65 down, whatever modifier is held, in every form.
    {"\x1b[<64;10;5M", {InputEvent::Wheel(4, 5, 10)}},
    {"\x1b[<65;10;5M", {InputEvent::Wheel(5, 5, 10)}},
    {"\x1b[<81;3;4M", {InputEvent::Wheel(5, 4, 3)}},  // with Ctrl
    {"\x1b[<65;1;2M\x1b[<65;1;2M\x1b[<64;1;3M",
     {InputEvent::Wheel(5, 2, 1), InputEvent::Wheel(5, 2, 1), InputEvent::Wheel(4, 3, 1)}},
    {X10(64, 10, 5), {InputEvent::Wheel(4, 5, 10)}},
    {X10(65, 10, 5), {InputEvent::Wheel(5, 5, 10)}},
    {"\x1b[97;11;6M", {InputEvent::Wheel(5, 6, 11)}},
    // Each report keeps its kind: moves, then a press and its release, on one cell.
    {"\x1b[<35;9;7M\x1b[<35;9;7M\x1b[<0;9;7M\x1b[<0;9;7m",
     {InputEvent::Move(7, 9), InputEvent::Move(7, 9), InputEvent::Press(1, 7, 9),
      InputEvent::Release(1, 7, 9)}},
};

class MouseTable : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseTable, DecodesReports) {
  EXPECT_EQ(DecodeWhole(GetParam().bytes), GetParam().expected);
  EXPECT_EQ(DecodeBytewise(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reports, MouseTable, testing::ValuesIn(kMouse));

// --- typed text in the locale's character set ----------------------------------------

struct CharsetCase {
  const char* label;
  const char* codeset;
  std::string bytes;
  Events expected;
};
void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.codeset << " " << c.label; }

const CharsetCase kCharsets[] = {
    {"e acute", "ISO-8859-1", "\xe9", {Key(130, 0)}},
    {"pound sign", "ISO-8859-1", "\xa3", {Key(156, 0)}},
    {"sharp s", "ISO-8859-1", "\xdf", {Key(225, 0)}},
    {"no-break space", "ISO-8859-1", "\xa0", {Key(255, 0)}},
    {"three quarters: no code page 437 form", "ISO-8859-1", "\xbe", {}},
    // xterm sends Alt with Ctrl-[ as the byte 9B; in Latin-1 it is the C1 control CSI,
    // which starts no sequence here, as it never did: no key, and what follows is typed.
    {"C1 control", "ISO-8859-1", "\x9b", {}},
    {"C1 CSI starts no sequence",
     "ISO-8859-1",
     "\x9b"
     "A",
     {Key('A', 30)}},
    {"Alt with a letter: ESC dropped", "ISO-8859-1", "\x1b\xe9", {Key(130, 0)}},
    {"a byte above 127 breaks a sequence",
     "ISO-8859-1",
     "\x1b[\xe9"
     "A",
     {}},
    {"text between keys",
     "ISO-8859-1",
     "a\xe9\x1b[Ab",
     {Key('a', 30), Key(130, 0), Key(0, 72), Key('b', 48)}},
    {"degree sign in the C1 range", "KOI8-R", "\x9c", {Key(248, 0)}},
    {"box line in the C1 range", "KOI8-R", "\x80", {Key(196, 0)}},
    {"Cyrillic a: no code page 437 form", "KOI8-R", "\xc1", {}},
    {"Cyrillic zhe between keys", "KOI8-R", "x\xd6y", {Key('x', 45), Key('y', 21)}},
    {"alpha of two bytes", "EUC-JP", "\xa6\xc1", {Key(224, 0)}},
    {"degree sign of two bytes", "EUC-JP", "\xa1\xeb", {Key(248, 0)}},
    {"hiragana: no code page 437 form", "EUC-JP", "\xa4\xa2", {}},
    {"a lead byte cut off by a key", "EUC-JP", "\xa6\x1b[A", {Key(0, 72)}},
    {"e acute", "UTF-8", "\xc3\xa9", {Key(130, 0)}},
    {"e acute as Latin-1 is no UTF-8",
     "UTF-8",
     "\xe9"
     "z",
     {Key('z', 44)}},
    // The C locale tells nothing of the bytes above 127: terminals send UTF-8.
    {"e acute in the C locale", "ANSI_X3.4-1968", "\xc3\xa9", {Key(130, 0)}},
};

class CharsetTable : public testing::TestWithParam<CharsetCase> {};

// Whole, byte by byte, and cut anywhere into two reads.
TEST_P(CharsetTable, DecodesAlikeHoweverCut) {
  const CharsetCase& c = GetParam();
  const TypedText typed = TypedText::For(c.codeset);
  const auto decode = [&](const std::vector<std::string>& reads) {
    InputDecoder decoder(typed);
    Events out;
    for (const std::string& read : reads) {
      const Events more = FeedText(decoder, read);
      out.insert(out.end(), more.begin(), more.end());
    }
    EXPECT_FALSE(decoder.Pending());
    return out;
  };
  EXPECT_EQ(decode({c.bytes}), c.expected);
  std::vector<std::string> bytewise;
  for (const char b : c.bytes) bytewise.emplace_back(1, b);
  EXPECT_EQ(decode(bytewise), c.expected);
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
    EXPECT_EQ(decode({c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.expected) << "cut " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, CharsetTable, testing::ValuesIn(kCharsets));

// Every byte of a set of single bytes gives at most one key, and never a control code.
TEST(CharsetBytes, EachHighByteIsOneCharacterOrNone) {
  for (const char* codeset : {"ISO-8859-1", "KOI8-R", "CP1252", "ISO-8859-15"}) {
    SCOPED_TRACE(codeset);
    InputDecoder decoder(TypedText::For(codeset));
    int keys = 0;
    for (int b = 128; b < 256; ++b) {
      const Events events = FeedText(decoder, std::string(1, char(b)) + "z");
      ASSERT_FALSE(decoder.Pending()) << b;
      ASSERT_GE(events.size(), 1u) << b;
      ASSERT_LE(events.size(), 2u) << b;
      EXPECT_EQ(events.back(), Key('z', 44)) << b;
      if (events.size() == 2) {
        ++keys;
        EXPECT_GE(events[0].ch, 32) << b;
        EXPECT_EQ(events[0].scan, 0) << b;
      }
    }
    EXPECT_GT(keys, 20);
  }
}

// --- the wait after Escape and input split across reads ------------------------------

class Decoder : public testing::Test, public Reading {};

const InputEvent kEscape = InputEvent::Key(27, 1);

TEST_F(Decoder, LoneEscapeWaitsThenBecomesEscapeOnTimeout) {
  Feed("\x1b");
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Pending());
  Timeout();
  EXPECT_EQ(out, Events{kEscape});
  EXPECT_FALSE(decoder.Pending());
  Feed("[A");  // no longer a sequence
  EXPECT_EQ(out, (Events{kEscape, Key('[', 26), Key('A', 30)}));
}

TEST_F(Decoder, CarriageReturnIsEnterAndLineFeedIsCtrlJ) {
  Feed("\r\n\n\r");
  const InputEvent enter = Key(13, 28), ctrl_j = Key(10, 36);
  EXPECT_EQ(out, (Events{enter, ctrl_j, ctrl_j, enter}));
}

TEST_F(Decoder, EscapeContinuesIntoSequenceFromNextFeed) {
  Feed("\x1b");
  Feed("[A");
  EXPECT_EQ(out, Events{Key(0, 72)});
  EXPECT_FALSE(decoder.Pending());
}

TEST_F(Decoder, SequenceSplitAcrossSeveralFeeds) {
  Feed("x\x1b[");
  EXPECT_TRUE(decoder.Pending());
  Feed("1;");
  Feed("5C");
  EXPECT_EQ(out, (Events{Key('x', 45), Key(0, 116)}));
  EXPECT_FALSE(decoder.Pending());
}

// Each read gives only the events it completes; what it leaves unfinished comes with the
// read that ends it.
TEST(DecoderReads, EachReadGivesTheEventsItCompletes) {
  InputDecoder decoder;
  EXPECT_EQ(FeedText(decoder, "x\x1b["), Events{Key('x', 45)});
  EXPECT_EQ(FeedText(decoder, "1;"), Events{});
  EXPECT_EQ(FeedText(decoder, "5Cy"), (Events{Key(0, 116), Key('y', 21)}));
  EXPECT_EQ(FeedText(decoder, ""), Events{});
  EXPECT_EQ(decoder.Timeout(), Events{});
  EXPECT_EQ(FeedText(decoder, "\x1b\x1b"), Events{});
  EXPECT_EQ(decoder.Timeout(), (Events{kEscape, kEscape}));
  EXPECT_EQ(decoder.Timeout(), Events{});
}

TEST_F(Decoder, MetaPrefixSplitAcrossFeeds) {
  Feed("\x1b");
  Feed("\x1b");
  EXPECT_TRUE(out.empty());
  Feed("[");
  Feed("A");
  EXPECT_EQ(out, Events{Key(0, 152)});
}

TEST_F(Decoder, TwoHeldEscapesBecomeTwoEscapeKeys) {
  Feed("\x1b\x1b");
  EXPECT_TRUE(out.empty());
  Timeout();
  EXPECT_EQ(out, (Events{kEscape, kEscape}));
}

TEST_F(Decoder, EscapeBeforeControlIsEscapeThenThatKey) {
  Feed(
      "\x1b\r\x1b\x1b"
      "a");
  EXPECT_EQ(out, (Events{kEscape, Key(13, 28), kEscape, Key(0, 30)}));
}

TEST_F(Decoder, EscapeBeforeNonAsciiCharacterIsDropped) {
  Feed("\x1b\xc3\xa9");
  EXPECT_EQ(out, Events{Key(130, 0)});
}

TEST_F(Decoder, TimeoutDropsIncompleteSequences) {
  for (const char* cut : {"\x1b[1;", "\x1bO", "\x1b]0;tit", "\x1b[M!", "\xe2\x96", "\x1b\x1b["}) {
    Feed(cut);
    EXPECT_TRUE(decoder.Pending()) << testing::PrintToString(cut);
    Timeout();
    EXPECT_FALSE(decoder.Pending());
    EXPECT_TRUE(out.empty()) << testing::PrintToString(cut);
  }
  Feed("q");
  EXPECT_EQ(out, Events{Key('q', 16)});
}

TEST_F(Decoder, BrokenSequenceGivesWayToTheNextOne) {
  Feed("\x1b[1;\x1b[B\x1bO\x1b[[\x1bOA");
  EXPECT_EQ(out, (Events{Key(0, 80), Key(0, 72)}));
}

TEST_F(Decoder, StringSplitAroundItsTerminator) {
  Feed("\x1b]0;t");
  Feed("itle\x1b");
  EXPECT_TRUE(decoder.Pending());
  Feed("\\z");
  EXPECT_EQ(out, Events{Key('z', 44)});
  EXPECT_FALSE(decoder.Pending());
}

TEST_F(Decoder, EscapeInsideStringStartsNewSequence) {
  Feed("\x1b]0;title\x1b[Ak");
  EXPECT_EQ(out, (Events{Key(0, 72), Key('k', 37)}));
}

TEST_F(Decoder, PastedTextIsTyped) {
  Feed("\x1b[200~hi\x1b[201~");
  EXPECT_EQ(out, (Events{Key('h', 35), Key('i', 23)}));
}

TEST_F(Decoder, OverlongSequenceIsDroppedWhole) {
  Feed("\x1b[");
  const std::string digits(7, '9');
  for (int i = 0; i < 20000; ++i) Feed(digits);
  Feed("Aq");
  EXPECT_EQ(out, Events{Key('q', 16)});
  EXPECT_FALSE(decoder.Pending());
}

// Past the longest kept sequence, what ends it must not hang on how the reads were cut:
// here a "*" far into the sequence makes its later "$" an intermediate byte, not the end.
TEST(OverlongSequence, EndsWhereverTheReadsAreCut) {
  const std::string bytes =
      "\x1b[" + std::string(7, '\xda') + std::string(24, '0') + std::string(31, '\xda') + "*$,~z";
  const Events expected{Key('z', 44)};
  ExpectDecodedAlikeHoweverCut(bytes, expected);
}

TEST_F(Decoder, LongStringIsSwallowedInPieces) {
  Feed("\x1bP");
  const std::string body(4096, 'x');
  for (int i = 0; i < 250; ++i) Feed(body);
  Feed("\x1b\\q");
  EXPECT_EQ(out, Events{Key('q', 16)});
}

TEST_F(Decoder, LongestKeptSequenceStillDecodes) {
  // A mouse report padded with leading zeros to 64 bytes in all.
  const std::string report = "\x1b[<" + std::string(54, '0') + "0;12;3M";
  ASSERT_EQ(report.size(), 64u);
  Feed(report.substr(0, 40));
  Feed(report.substr(40));
  EXPECT_EQ(out, Events{InputEvent::Press(1, 3, 12)});
}

// --- junk that must not leak ---------------------------------------------------------

std::string RandomJunk(std::mt19937& rng) {
  auto pick = [&rng](const std::string& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto count = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  std::string s;
  switch (count(0, 2)) {
    case 0: {  // CSI with random parameters, intermediates and final
      s = "\x1b[";
      if (count(0, 3) == 0) s += pick("<=>?");
      for (int i = count(1, 12); i > 0; --i) s += pick("0123456789;:");
      // "$" right after a key number is rxvt's Shift ending, so it is left out here.
      for (int i = count(0, 2); i > 0; --i) s += pick(" !\"#%&'()*+,-./");
      s += char(count(0x40, 0x7E));
      break;
    }
    case 1: {  // a terminal string
      s = std::string("\x1b") + pick("]P_");
      for (int i = count(0, 40); i > 0; --i) s += char(count(0x20, 0x7E));
      s += count(0, 1) ? "\x07" : "\x1b\\";
      break;
    }
    default: s = pick("IO") == 'I' ? "\x1b[I" : "\x1b[O"; break;
  }
  return s;
}

TEST(DecoderJunk, RandomSequencesNeverLeakTypedCharacters) {
  std::mt19937 rng(1234);
  std::string stream;
  std::string typed;
  for (int i = 0; i < 20000; ++i) {
    stream += RandomJunk(rng);
    if (rng() % 3 == 0) {
      const char letter = char('a' + rng() % 26);
      stream += letter;
      typed += letter;
    }
  }
  Reading r;
  for (std::size_t pos = 0; pos < stream.size();) {
    const std::size_t n = std::min<std::size_t>(1 + rng() % 16, stream.size() - pos);
    r.Feed(stream.substr(pos, n));
    pos += n;
  }
  EXPECT_FALSE(r.decoder.Pending());
  std::string got;
  for (const InputEvent& e : r.out) {
    if (e.kind != InputEvent::Kind::Key) continue;
    if (e.ch == 0) continue;  // keys without a character
    got += char(e.ch);
  }
  EXPECT_EQ(got, typed);
}

TEST(DecoderJunk, RandomBytesGiveOnlyWellFormedEvents) {
  std::mt19937 rng(99);
  Reading r;
  std::string chunk;
  for (int fed = 0; fed < 200000;) {
    chunk.resize(1 + rng() % 64);
    for (char& c : chunk) {
      // Plenty of ESC and sequence introducers, so that sequences start often.
      const unsigned r = rng() % 8;
      c = r == 0 ? '\x1b' : r == 1 ? "[O]P<;M~"[rng() % 8] : char(rng() % 256);
    }
    r.Feed(chunk);
    fed += int(chunk.size());
    if (rng() % 50 == 0) r.Timeout();
  }
  for (const InputEvent& e : r.out) {
    if (e.kind == InputEvent::Kind::Key) {
      EXPECT_TRUE(e.ch >= 0 && e.ch <= 255 && e.scan >= 0 && e.scan <= 255)
          << testing::PrintToString(e);
    } else {
      EXPECT_TRUE(e.row >= 1 && e.col >= 1 && e.row <= 10000 && e.col <= 10000)
          << testing::PrintToString(e);
      if (e.kind == InputEvent::Kind::MouseWheel) {
        EXPECT_TRUE(e.button == 4 || e.button == 5) << testing::PrintToString(e);
      } else if (e.kind != InputEvent::Kind::MouseMove) {
        EXPECT_TRUE(e.button >= 1 && e.button <= 3) << testing::PrintToString(e);
      }
    }
  }
  r.Timeout();
  EXPECT_FALSE(r.decoder.Pending());
  EXPECT_EQ(FeedText(r.decoder, "q"), Events{Key('q', 16)});
}

}  // namespace
}  // namespace keldar
