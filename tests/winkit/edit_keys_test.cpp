// The line editor's key table: the command of each key and the key it stands for, which
// for a WordStar control key is the extended key it means.
#include "winkit/edit_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "services/core/pc_keys.h"
#include "services/platform.h"
#include "support/memory_surface.h"
#include "winkit/edit_options.h"

namespace keldar {
namespace {

struct KeyCase {
  std::string label;
  InputEvent key;
  bool after_prefix;
  EditAction want;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class DecodeEditKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodeEditKeyTest, GivesTheCommandAndTheKeyItStandsFor) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(DecodeEditKey(c.key, c.after_prefix), c.want);
}

InputEvent Key(int ch, int scan) { return InputEvent::Key(ch, scan); }
InputEvent Ext(int scan) { return InputEvent::Key(0, scan); }

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeEditKeyTest,
    ::testing::Values(
        // A typed or a control key stands for itself, scan code and all.
        KeyCase{"Letter", Key('a', 30), false, {EditCommand::Type, Key('a', 30)}},
        KeyCase{"HighCharacter", Key(0xE1, 0), false, {EditCommand::Type, Key(0xE1, 0)}},
        KeyCase{"GreyCursorKeyTypes",
                Key(0xE0, kScanLeft),
                false,
                {EditCommand::Type, Key(0xE0, kScanLeft)}},
        KeyCase{"Rubout",
                Key(kCharDelete, kScanBackspace),
                false,
                {EditCommand::Backspace, Key(kCharDelete, kScanBackspace)}},
        KeyCase{"CtrlQ", Key(kCharCtrlQ, 16), false, {EditCommand::Prefix, Key(kCharCtrlQ, 16)}},
        KeyCase{
            "CtrlYAlone", Key(kCharCtrlY, 21), false, {EditCommand::Refuse, Key(kCharCtrlY, 21)}},
        KeyCase{"OtherControl", Key(2, 48), true, {EditCommand::Refuse, Key(2, 48)}},
        // An extended key goes by its scan code.
        KeyCase{"Home", Ext(kScanHome), false, {EditCommand::Home, Ext(kScanHome)}},
        KeyCase{"F1", Ext(kScanF1), false, {EditCommand::OtherExtended, Ext(kScanF1)}},
        KeyCase{"ShiftTab", Ext(kScanTab), false, {EditCommand::OtherExtended, Ext(kScanTab)}},
        // WordStar keys stand for the extended keys they mean, the prefix deciding for three.
        KeyCase{"CtrlS", Key(kCharCtrlS, 31), false, {EditCommand::Left, Ext(kScanLeft)}},
        KeyCase{"CtrlQCtrlS", Key(kCharCtrlS, 31), true, {EditCommand::Home, Ext(kScanHome)}},
        KeyCase{"CtrlD", Key(kCharCtrlD, 32), false, {EditCommand::Right, Ext(kScanRight)}},
        KeyCase{"CtrlQCtrlD", Key(kCharCtrlD, 32), true, {EditCommand::End, Ext(kScanEnd)}},
        KeyCase{
            "CtrlQCtrlY", Key(kCharCtrlY, 21), true, {EditCommand::DeleteToEnd, Ext(kScanCtrlEnd)}},
        KeyCase{"CtrlA", Key(kCharCtrlA, 30), false, {EditCommand::WordLeft, Ext(kScanCtrlLeft)}},
        KeyCase{"CtrlF", Key(kCharCtrlF, 33), false, {EditCommand::WordRight, Ext(kScanCtrlRight)}},
        KeyCase{"CtrlG", Key(kCharCtrlG, 34), false, {EditCommand::Delete, Ext(kScanDel)}},
        KeyCase{"CtrlV", Key(kCharCtrlV, 47), false, {EditCommand::ToggleInsert, Ext(kScanIns)}},
        KeyCase{"CtrlE", Key(kCharCtrlE, 18), false, {EditCommand::OtherExtended, Ext(kScanUp)}},
        KeyCase{"CtrlX", Key(kCharCtrlX, 45), false, {EditCommand::OtherExtended, Ext(kScanDown)}},
        KeyCase{"CtrlR", Key(kCharCtrlR, 19), false, {EditCommand::OtherExtended, Ext(kScanPgUp)}},
        KeyCase{"CtrlC", Key(kCharCtrlC, 46), false, {EditCommand::OtherExtended, Ext(kScanPgDn)}}),
    [](const auto& info) { return info.param.label; });

// The upper-case option is the reader's: only "a" to "z" change, the scan code stays.
TEST(ReadEditKeyTest, CapitalsOnlyWithTheOption) {
  MemorySurface screen;
  Platform platform(screen);
  screen.Key('q').Key('q').Key(0x82).Key('{');
  EditOptions upper;
  upper.upper_case = true;
  EXPECT_EQ(ReadEditKey(platform.input, EditOptions{}), InputEvent::Key('q', 16));
  EXPECT_EQ(ReadEditKey(platform.input, upper), InputEvent::Key('Q', 16));
  EXPECT_EQ(ReadEditKey(platform.input, upper).ch, 0x82);
  EXPECT_EQ(ReadEditKey(platform.input, upper).ch, '{');
}

}  // namespace
}  // namespace keldar
