// EditField: scripted keys against the text, used length, position, exit code and bells;
// the field on the screen, the cursor during and after an edit, and the options.
#include "winkit/edit_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "services/core/video.h"
#include "services/platform.h"
#include "support/memory_surface.h"
#include "winkit/watched_surface.h"

namespace keldar {
namespace {

// The field starts at the cursor, so a text of five characters takes columns 46 to 50.
constexpr int kRow = 12, kCol = 46;
constexpr int kAttr = 0x9F;

// Control keys by their character codes.
constexpr int kCtrlA = 1, kCtrlB = 2, kCtrlC = 3, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6;
// A control character's code is its letter's place in the alphabet, Q being 17 and Y 25.
// Backspace, Tab and Enter therefore share their codes with Ctrl-H, Ctrl-I and Ctrl-M.
constexpr int kCtrlG = 7, kBackspace = 8, kTab = 9, kEnter = 13, kCtrlQ = 17, kCtrlS = 19;
constexpr int kCtrlV = 22, kCtrlY = 25, kEscape = 27, kRubout = 127;

using Script = std::function<void(MemorySurface&)>;

// One case's settings for the three option calls of the editor and the insert state of the
// keyboard. A case names only what differs from these defaults.
struct Options {
  bool insert = false;
  bool end_on_extended = false;
  // False silences refused characters, a full field and endings refused by must_fill alike.
  bool beeps = true;
  bool tab_ends = false;
  bool upper = false;
  // Counted from 1: with 3 an "x" typed over "12345" gives "12x45". 0 starts at the first
  // character as well.
  int start = 0;
  // The edit then ends by itself with exit code 0 when the last place is filled, with no Enter in
  // the script.
  bool end_when_full = false;
};

// Every test edits on a fresh screen with a fresh editor, the cursor on the field.
class EditFieldFixture : public ::testing::Test {
 protected:
  // EditField takes the field's place from the cursor and leaves the cursor at the last edit
  // position, so a test that edits twice must place it again before the second call.
  void SetUp() override { platform.video.PlaceCursor(kRow, kCol); }

  // Sets every option, defaults included. The insert state goes to the platform's input because it
  // is not the editor's own.
  void ApplyOptions(const Options& o) {
    editor.SetEditOptions("_", o.end_on_extended, o.beeps, o.beeps, 1);
    editor.SetEditStart(o.start, o.end_when_full);
    editor.SetEditCaseTab(o.upper, o.tab_ends);
    platform.input.SetInsertState(o.insert);
  }

  // The order of these members matters: the platform is built on the screen and the editor on the
  // platform, and they are destroyed in reverse.
  WatchedSurface screen;
  Platform platform{screen};
  LineEditor editor{platform};
};

struct EditCase {
  const char* name;
  // Its length is the width of the field; the result keeps that width, with blanks after the used
  // part.
  std::string text;
  int used;
  Options options;
  // A sum of bits for the characters accepted: 1 letters, 2 digits, 4 punctuation, 16 codes from
  // 80h to FFh, 32 the blank. Only the low byte counts, and 0 refuses all of them without a bell.
  // Text already in the field is not checked against it.
  int classes;
  // When not 0, a key that would end the edit is refused until the used length reaches the width
  // of the field.
  int must_fill;
  Script script;
  std::string want_text;
  int want_used;
  // Counted from 0, so it equals the used length when the cursor stands just after the text.
  int want_pos;
  // The character code of the key that ended the edit, the negated scan code for an extended key
  // such as -72 for Up, or 0 when no key ended it.
  int want_exit;
  int want_bells;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Joins the parameter to the shared fixture, so that the TEST_F cases below can use the same
// screen and editor without one.
class EditFieldKeys : public EditFieldFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditFieldKeys, Edits) {
  const EditCase& c = GetParam();
  ApplyOptions(c.options);
  c.script(screen);
  const EditResult r = editor.EditField(c.text, c.used, c.classes, c.must_fill, kAttr);
  EXPECT_EQ(r.text, c.want_text);
  EXPECT_EQ(r.used_length, c.want_used);
  // The position is read from the cursor left on the screen. This holds only while the field ends
  // short of column 80, where the cursor cannot go further.
  EXPECT_EQ(screen.Cursor().col - kCol, c.want_pos) << "position";
  EXPECT_EQ(r.exit_key, c.want_exit);
  EXPECT_EQ(screen.Bells(), c.want_bells);
  EXPECT_EQ(screen.StepsLeft(), 0u) << "the edit ended before its last key";
}

const Options kPlain{};
const Options kInsert{.insert = true};
const Options kEndOnExtended{.end_on_extended = true};
const Options kQuiet{.beeps = false};
const Options kTabEnds{.tab_ends = true};

// The codes are captured by value because the script runs long after the vector given here is
// gone.
Script Keys(std::vector<int> chars) {
  return [chars](MemorySurface& s) {
    for (int ch : chars) s.Key(ch);
  };
}
// Extended keys (by scan code, written negative) and characters mixed.
Script Mixed(std::vector<int> keys) {
  return [keys](MemorySurface& s) {
    for (int k : keys) {
      // The sign is enough to tell the two apart, since character codes are not negative; -k gives
      // back the scan code.
      if (k < 0) {
        s.ExtKey(-k);
      } else {
        s.Key(k);
      }
    }
  };
}
// Negated in the same way as the exit codes, so kUp in a script and -72 as the expected exit are
// the same number.
constexpr int kLeft = -kScanLeft, kRight = -kScanRight, kHome = -kScanHome;
constexpr int kEnd = -kScanEnd, kDel = -kScanDel;
constexpr int kWordLeft = -kScanCtrlLeft, kWordRight = -kScanCtrlRight;
constexpr int kCtrlEnd = -kScanCtrlEnd, kUp = -kScanUp, kPgDn = -kScanPgDn;
// Shift-Tab arrives as an extended key with Tab's scan code, 15, while Tab alone is the character
// 9.
constexpr int kF1 = -kScanF1, kShiftTab = -kScanTab;

// Overwriting and inserting differ once the field is full. SixthDigitRefused rings for the "6",
// but in InsertMakesRoomThenDropsSilently the "9" turns "1234 " into "19234" and the "7" is
// dropped without a bell. In EndWhenFullIgnoresMustFill, End goes to position 2 after "ab", and
// the "1" and "2" fill the field and end the edit with 0.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditFieldKeys,
    ::testing::Values(
        EditCase{"ThreeDigits", "     ", 0, kPlain, 2, 0,
                 [](MemorySurface& s) { s.Type("123").Key(kEnter); }, "123  ", 3, 3, 13, 0},
        EditCase{"LetterAndBlankRefused", "     ", 0, kPlain, 2, 0,
                 [](MemorySurface& s) { s.Type("1a 2").Key(kEnter); }, "12   ", 2, 2, 13, 2},
        EditCase{"SixthDigitRefused", "     ", 0, kPlain, 2, 0,
                 [](MemorySurface& s) { s.Type("123456").Key(kEnter); }, "12345", 5, 5, 13, 1},
        EditCase{"FullFieldSilentWithoutBeeps", "     ", 0, kQuiet, 2, 0,
                 [](MemorySurface& s) { s.Type("12x3456").Key(kEnter); }, "12345", 5, 5, 13, 0},
        EditCase{"OverwriteReplaces", "1234 ", 4, kPlain, 2, 0, Mixed({kHome, kRight, '9', kEnter}),
                 "1934 ", 4, 2, 13, 0},
        EditCase{"InsertMakesRoomThenDropsSilently", "1234 ", 4, kInsert, 2, 0,
                 Mixed({kHome, kRight, '9', '7', kEnter}), "19234", 5, 2, 13, 0},
        EditCase{"ClassesZeroRefusesSilently", "     ", 0, kPlain, 0, 0,
                 [](MemorySurface& s) { s.Type("1a").Key(kEnter); }, "     ", 0, 0, 13, 0},
        EditCase{"LettersOnly", "     ", 0, kPlain, 1, 0,
                 [](MemorySurface& s) { s.Type("a1Z!").Key(kEnter); }, "aZ   ", 2, 2, 13, 2},
        EditCase{"PunctuationOnly", "     ", 0, kPlain, 4, 0,
                 [](MemorySurface& s) { s.Type("!a~ ").Key(kEnter); }, "!~   ", 2, 2, 13, 2},
        EditCase{"HighCharactersAndBlanks", "     ", 0, kPlain, 16 | 32, 0,
                 Keys({0x82, ' ', 'a', 0xE1, kEnter}), "\x82 \xE1  ", 3, 3, 13, 1},
        EditCase{"FirstAndLastHighCharacters", "     ", 0, kPlain, 16, 0,
                 Keys({0x80, 0xFF, '~', kEnter}), "\x80\xFF   ", 2, 2, 13, 1},
        EditCase{"MaskTakesLowByteOnly", "     ", 0, kPlain, 0x100 | 2, 0,
                 [](MemorySurface& s) { s.Type("7").Key(kEnter); }, "7    ", 1, 1, 13, 0},
        EditCase{"UpperCase", "     ", 0, Options{.upper = true}, 1, 0,
                 [](MemorySurface& s) { s.Type("abZ").Key(kEnter); }, "ABZ  ", 3, 3, 13, 0},
        // "`" and "{" lie just outside "a" to "z".
        EditCase{"UpperCaseFromAToZOnly", "     ", 0, Options{.upper = true}, 1 | 4, 0,
                 [](MemorySurface& s) { s.Type("az`{").Key(kEnter); }, "AZ`{ ", 4, 4, 13, 0},
        EditCase{"EndWhenFull", "     ", 0, Options{.end_when_full = true}, 2, 0,
                 [](MemorySurface& s) { s.Type("12345"); }, "12345", 5, 5, 0, 0},
        EditCase{"EndWhenFullIgnoresMustFill", "ab  ", 2, Options{.end_when_full = true}, 2, 1,
                 Mixed({kEnd, '1', '2'}), "ab12", 4, 4, 0, 0},
        EditCase{"StartPosition", "12345", 5, Options{.start = 3}, 1 | 2, 0, Keys({'x', kEnter}),
                 "12x45", 5, 3, 13, 0},
        EditCase{"StartPositionZeroIsTheFirst", "12345", 5, Options{.start = 0}, 1 | 2, 0,
                 Keys({'x', kEnter}), "x2345", 5, 1, 13, 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Backspace at the start is refused with a bell, while Del after the last used character does
// nothing and stays silent. In RuboutIsBackspace, End and Left lead to position 2 of "123", and
// Rubout takes out the "2" before it, leaving "13" with the position at 1. Ctrl-Y clears only as
// the second key after Ctrl-Q; alone it rings and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Deleting, EditFieldKeys,
    ::testing::Values(EditCase{"BackspaceAtStartRefused", "12   ", 2, kPlain, 2, 0,
                               Mixed({kHome, kBackspace, kEnter}), "12   ", 2, 0, 13, 1},
                      EditCase{"BackspaceAtUsedDeletesLast", "123  ", 3, kPlain, 2, 0,
                               Mixed({kEnd, kBackspace, kEnter}), "12   ", 2, 2, 13, 0},
                      EditCase{"RuboutIsBackspace", "123  ", 3, kPlain, 2, 0,
                               Mixed({kEnd, kLeft, kRubout, kEnter}), "13   ", 2, 1, 13, 0},
                      EditCase{"DelAtUsedDoesNothing", "123  ", 3, kPlain, 2, 0,
                               Mixed({kEnd, kDel, kEnter}), "123  ", 3, 3, 13, 0},
                      EditCase{"DelClosesTheGap", "12345", 5, kPlain, 2, 0,
                               Mixed({kRight, kDel, kEnter}), "1345 ", 4, 1, 13, 0},
                      EditCase{"CtrlGIsDel", "123  ", 3, kPlain, 2, 0, Keys({kCtrlG, kEnter}),
                               "23   ", 2, 0, 13, 0},
                      EditCase{"CtrlEndClearsToTheEnd", "12345", 5, kPlain, 2, 0,
                               Mixed({kRight, kRight, kCtrlEnd, kEnter}), "12   ", 2, 2, 13, 0},
                      EditCase{"CtrlQCtrlYClearsToTheEnd", "12345", 5, kPlain, 2, 0,
                               Mixed({kRight, kCtrlQ, kCtrlY, kEnter}), "1    ", 1, 1, 13, 0},
                      EditCase{"CtrlYAloneRefused", "12345", 5, kPlain, 2, 0,
                               Keys({kCtrlY, kEnter}), "12345", 5, 0, 13, 1}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Movement stays between 0 and the used length, and reaching either limit rings no bell. By words,
// "ab cd" is crossed from 5 to 3 to 0 and forward from 0 to 3 to 5. In WordRightAtUsedStays the
// used length is 3, so the "cd" beyond it is out of reach. In WordLeftPassesPositionOne the word
// begins at offset 1, yet the move goes on to 0.
INSTANTIATE_TEST_SUITE_P(
    Moving, EditFieldKeys,
    ::testing::Values(
        EditCase{"RightStopsAtUsed", "12   ", 2, kPlain, 2, 0,
                 Mixed({kRight, kRight, kRight, kRight, kEnter}), "12   ", 2, 2, 13, 0},
        EditCase{"LeftStopsAtStart", "12   ", 2, kPlain, 2, 0,
                 Mixed({kEnd, kLeft, kLeft, kLeft, kEnter}), "12   ", 2, 0, 13, 0},
        EditCase{"WordLeftOnce", "ab cd", 5, kPlain, 2, 0, Mixed({kEnd, kWordLeft, kEnter}),
                 "ab cd", 5, 3, 13, 0},
        EditCase{"WordLeftTwice", "ab cd", 5, kPlain, 2, 0,
                 Mixed({kEnd, kWordLeft, kWordLeft, kEnter}), "ab cd", 5, 0, 13, 0},
        EditCase{"WordRightOnce", "ab cd", 5, kPlain, 2, 0, Mixed({kWordRight, kEnter}), "ab cd", 5,
                 3, 13, 0},
        EditCase{"WordRightTwice", "ab cd", 5, kPlain, 2, 0, Keys({kCtrlF, kCtrlF, kEnter}),
                 "ab cd", 5, 5, 13, 0},
        EditCase{"WordLeftFromInsideAWord", "ab cd", 5, kPlain, 2, 0,
                 Mixed({kEnd, kLeft, kWordLeft, kEnter}), "ab cd", 5, 3, 13, 0},
        EditCase{"WordLeftPassesPositionOne", " ab", 3, kPlain, 2, 0, Mixed({kEnd, kCtrlA, kEnter}),
                 " ab", 3, 0, 13, 0},
        EditCase{"WordRightAtUsedStays", "ab cd", 3, kPlain, 2, 0,
                 Mixed({kEnd, kWordRight, kEnter}), "ab cd", 3, 3, 13, 0},
        EditCase{"CtrlQCtrlSGoesHome", "12345", 5, kPlain, 2, 0,
                 Mixed({kEnd, kCtrlQ, kCtrlS, kEnter}), "12345", 5, 0, 13, 0},
        EditCase{"CtrlSAloneGoesLeft", "12345", 5, kPlain, 2, 0, Mixed({kEnd, kCtrlS, kEnter}),
                 "12345", 5, 4, 13, 0},
        EditCase{"CtrlQCtrlDGoesToEnd", "12345", 4, kPlain, 2, 0, Keys({kCtrlQ, kCtrlD, kEnter}),
                 "12345", 4, 4, 13, 0},
        EditCase{"CtrlDAloneGoesRight", "12345", 4, kPlain, 2, 0, Keys({kCtrlD, kEnter}), "12345",
                 4, 1, 13, 0},
        // The prefix covers one key only: after Ctrl-Q 7, Ctrl-S moves one left.
        EditCase{"PrefixClearedAfterOneKey", "     ", 0, kPlain, 2, 0,
                 Keys({'1', kCtrlQ, '7', kCtrlS, kEnter}), "17   ", 2, 1, 13, 0},
        // The cursor block keys of an enhanced keyboard come with character E0h.
        EditCase{"GreyCursorKeys", "12345", 5, kPlain, 2, 0,
                 [](MemorySurface& s) { s.Key(0xE0, kScanEnd).Key(0xE0, kScanLeft).Key(kEnter); },
                 "12345", 5, 4, 13, 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Enter and Escape can end an edit under any options, subject to must_fill; extended keys and Tab
// need their own option and otherwise ring. Ctrl-E and Ctrl-C end with the codes of the keys they
// stand for, -72 for Up and -81 for PgDn, not with their own 5 and 3.
INSTANTIATE_TEST_SUITE_P(
    Ending, EditFieldKeys,
    ::testing::Values(
        EditCase{"EnterWhenEmpty", "     ", 0, kPlain, 2, 0, Keys({kEnter}), "     ", 0, 0, 13, 0},
        EditCase{"Escape", "     ", 0, kPlain, 2, 0, Keys({'4', kEscape}), "4    ", 1, 1, 27, 0},
        EditCase{"MustFillRefusesEscapeUntilFull", "     ", 0, kPlain, 2, 1,
                 [](MemorySurface& s) {
                   // Escape on the empty field and Enter after three digits are refused, which
                   // makes the two bells expected. "45" fills the last two places, and the second
                   // Escape then ends the edit with 27.
                   s.Key(kEscape).Type("123").Key(kEnter).Type("45").Key(kEscape);
                 },
                 "12345", 5, 5, 27, 2},
        EditCase{"MustFillRefusesOneShort", "     ", 0, kPlain, 2, 1,
                 [](MemorySurface& s) { s.Type("1234").Key(kEnter).Type("5").Key(kEnter); },
                 "12345", 5, 5, 13, 1},
        EditCase{"MustFillRefusalSilentWithoutBeeps", "  ", 0, kQuiet, 2, 1,
                 [](MemorySurface& s) { s.Key(kEnter).Type("12").Key(kEnter); }, "12", 2, 2, 13, 0},
        EditCase{"UpRefusedWhenExtendedKeysDoNotEnd", "     ", 0, kPlain, 2, 0,
                 Mixed({kUp, kF1, kEnter}), "     ", 0, 0, 13, 2},
        EditCase{"UpEndsWhenExtendedKeysEnd", "     ", 0, kEndOnExtended, 2, 0, Mixed({kUp}),
                 "     ", 0, 0, -72, 0},
        EditCase{"F1Ends", "     ", 0, kEndOnExtended, 2, 0, Mixed({'5', kF1}), "5    ", 1, 1, -59,
                 0},
        EditCase{"CtrlEIsUp", "     ", 0, kEndOnExtended, 2, 0, Keys({kCtrlE}), "     ", 0, 0, -72,
                 0},
        EditCase{"CtrlCIsPgDn", "     ", 0, kEndOnExtended, 2, 0, Keys({kCtrlC}), "     ", 0, 0,
                 -81, 0},
        EditCase{"PgDnEnds", "     ", 0, kEndOnExtended, 2, 0, Mixed({kPgDn}), "     ", 0, 0, -81,
                 0},
        EditCase{"ExtendedEndingSubjectToMustFill", "  ", 0, kEndOnExtended, 2, 1,
                 Mixed({kUp, '1', '2', kUp}), "12", 2, 2, -72, 1},
        EditCase{"TabRefusedByDefault", "     ", 0, kPlain, 2, 0, Mixed({kTab, kShiftTab, kEnter}),
                 "     ", 0, 0, 13, 2},
        EditCase{"TabEnds", "     ", 0, kTabEnds, 2, 0, Keys({kTab}), "     ", 0, 0, 9, 0},
        EditCase{"ShiftTabEnds", "     ", 0, kTabEnds, 2, 0, Mixed({kShiftTab}), "     ", 0, 0, -15,
                 0},
        EditCase{"OtherControlRefused", "     ", 0, kPlain, 2, 0, Keys({kCtrlB, 10, kEnter}),
                 "     ", 0, 0, 13, 2}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(EditFieldFixture, FieldShowsTextThenFill) {
  ApplyOptions(kPlain);
  // Keys for both edits are queued at once: the first edit takes one Enter, and the rest is left
  // for the second.
  screen.Key(kEnter).Type("123").Key(kEnter);
  const EditResult first = editor.EditField("     ", 0, 2, 0, kAttr);
  // Read from one column before the field to one after it, so a fill that ran over either edge
  // would show. The fill is on the screen only; the text returned has blanks.
  EXPECT_EQ(screen.Text(kRow, kCol - 1, 7), " _____ ");
  EXPECT_EQ(screen.Attrs(kRow), "07x45 9Fx5 07x30");

  platform.video.PlaceCursor(kRow, kCol);
  const EditResult second = editor.EditField(first.text, first.used_length, 2, 0, kAttr);
  EXPECT_EQ(screen.Text(kRow, kCol - 1, 7), " 123__ ");
  EXPECT_EQ(second.used_length, 3);
  EXPECT_EQ(screen.Cursor().col, kCol + 3);
  EXPECT_EQ(screen.Cursor().row, kRow);
}

TEST_F(EditFieldFixture, FillCharacterAndAttributeByte) {
  // Of a longer fill string only the first character is used, so "#" must not appear.
  editor.SetEditOptions("*#", 0, 0, 0, 0);
  screen.Key(kEnter).Key(kEnter);
  // Only "a" counts as used, and so "bc" is covered by the fill. The attribute 0x1F4 is cut to its
  // low byte, F4h.
  const EditResult first = editor.EditField("abc", 1, 1, 0, 0x1F4);
  EXPECT_EQ(screen.Text(kRow, kCol, 3), "a**");
  EXPECT_EQ(screen.AttrAt(kRow, kCol), 0xF4);
  // An empty fill string keeps the fill character.
  editor.SetEditOptions("", 0, 0, 0, 0);
  platform.video.PlaceCursor(kRow, kCol);
  editor.EditField(first.text, first.used_length, 1, 0, 0x1F4);
  EXPECT_EQ(screen.Text(kRow, kCol, 3), "a**");
}

TEST_F(EditFieldFixture, CursorShapeFollowsInsertAndIsRestored) {
  ApplyOptions(kPlain);
  // A hidden block differs in both respects from the visible underline of an edit in overwrite
  // mode, so the checks at the end can tell a restored cursor from one left alone.
  platform.video.SetCursorShape(CursorShape::Block);
  platform.video.ShowCursor(0);
  screen.Key('1').ExtKey(kScanIns).Key('2').Key(kCtrlV).Key(kEnter);
  editor.EditField("     ", 0, 2, 0, kAttr);

  // One snapshot for each wait, taken before that wait's key acts. Insert goes on with the second
  // key and off with the fourth, so the block shows in the third and fourth waits. The test stops
  // here on another count, as the loop below indexes five entries.
  ASSERT_EQ(screen.seen.size(), 5u);
  const CursorShape want[] = {CursorShape::Underline, CursorShape::Underline, CursorShape::Block,
                              CursorShape::Block, CursorShape::Underline};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(screen.seen[i].cursor.shape, want[i]) << "wait " << i;
    EXPECT_TRUE(screen.seen[i].cursor.visible) << "wait " << i;
  }
  EXPECT_EQ(screen.seen[0].cursor.col, kCol);
  EXPECT_EQ(screen.seen[1].cursor.col, kCol + 1);
  EXPECT_FALSE(platform.input.InsertState());
  EXPECT_EQ(screen.Cursor().shape, CursorShape::Block);
  EXPECT_FALSE(screen.Cursor().visible);
  // Shape and visibility come back, but the column does not: it stays after the two digits typed.
  EXPECT_EQ(screen.Cursor().col, kCol + 2);
}

TEST_F(EditFieldFixture, InsertStateIsKeptBetweenCalls) {
  ApplyOptions(kPlain);
  // Ins and the first Enter belong to the first edit. In the second, "9" at the start pushes "12"
  // along; had the insert state been lost, it would have replaced the "1" and left the used length
  // at 2.
  screen.ExtKey(kScanIns).Key(kEnter).ExtKey(kScanHome).Key('9').Key(kEnter);
  const EditResult first = editor.EditField("12   ", 2, 2, 0, kAttr);
  EXPECT_TRUE(platform.input.InsertState());
  platform.video.PlaceCursor(kRow, kCol);
  const EditResult second = editor.EditField(first.text, first.used_length, 2, 0, kAttr);
  EXPECT_EQ(second.text, "912  ");
  EXPECT_EQ(second.used_length, 3);
}

// The options belong to the editor they were set on; the insert state is the keyboard's,
// shared by every editor of the platform.
TEST_F(EditFieldFixture, OptionsAreTheEditorsAndTheInsertStateThePlatforms) {
  editor.SetEditOptions("*", 0, 1, 1, 0);
  editor.SetEditCaseTab(1, 1);
  // The first edit takes Ins and Enter; "ab", Tab and the last Enter go to the other editor. With
  // the first editor's options that edit would have given "AB" and ended at the Tab.
  screen.ExtKey(kScanIns).Key(kEnter).Type("ab").Key(kTab).Key(kEnter);
  editor.EditField("   ", 0, 1, 0, kAttr);

  LineEditor other(platform);
  platform.video.PlaceCursor(kRow, kCol);
  const EditResult r = other.EditField("   ", 0, 1, 0, kAttr);
  EXPECT_TRUE(platform.input.InsertState());
  // The other editor has its own defaults: no capitals, Tab refused with no bell, "_" fill.
  EXPECT_EQ(r.text, "ab ");
  EXPECT_EQ(r.exit_key, kEnter);
  EXPECT_EQ(screen.Bells(), 0);
  EXPECT_EQ(screen.Text(kRow, kCol, 3), "ab_");
}

TEST_F(EditFieldFixture, CursorAtLastColumnWhenTheFieldEndsThere) {
  ApplyOptions(kPlain);
  // Three characters from column 78 fill the row to its end. After the third digit the position
  // would be column 81, so the cursor is held at 80.
  platform.video.PlaceCursor(kRow, 78);
  screen.Type("123").Key(kEnter);
  editor.EditField("   ", 0, 2, 0, kAttr);
  EXPECT_EQ(screen.Text(kRow, 78, 3), "123");
  EXPECT_EQ(screen.seen.back().cursor.col, 80);
  EXPECT_EQ(screen.Cursor().col, 80);
}

TEST_F(EditFieldFixture, EmptyTextReturnsAtOnce) {
  ApplyOptions(kPlain);
  const std::string before = screen.Dump(kRow, kRow);
  const EditResult r = editor.EditField("", 3, 2, 0, kAttr);
  EXPECT_EQ(r.exit_key, 0);
  // The used length is handed back as it came, without being cut to the empty text's length of 0.
  EXPECT_EQ(r.used_length, 3);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(screen.Dump(kRow, kRow), before);
  // No wait was recorded, so the call returned without asking for a key.
  EXPECT_TRUE(screen.seen.empty());
}

TEST_F(EditFieldFixture, UsedLengthBeyondTheFieldIsClamped) {
  ApplyOptions(kPlain);
  platform.video.PlaceCursor(25, 78);  // part of the field lies off the grid
  screen.ExtKey(kScanEnd).Key(kEnter);
  // The used length of 40 is cut to the text's 6. Columns 78 to 80 show "abc"; "def" would fall
  // beyond column 80 and is not drawn, but it still counts in the length returned.
  const EditResult r = editor.EditField("abcdef", 40, 2, 0, kAttr);
  EXPECT_EQ(r.used_length, 6);
  EXPECT_EQ(screen.Text(25, 78, 3), "abc");
  EXPECT_EQ(r.exit_key, 13);
}

}  // namespace
}  // namespace keldar
