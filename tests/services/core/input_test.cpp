// Tests of the keyboard, mouse and timer services on an in-memory surface.
#include "services/core/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "services/core/pc_keys.h"
#include "support/memory_surface_fixture.h"

namespace keldar {
namespace {

// Tick boundaries of 18.2065 ticks per second, worked out exactly: tick k starts at the
// first nanosecond t with t * 182065 / 10^13 >= k.
Nanos TickBoundary(std::int64_t tick) {
  const __int128 scaled = static_cast<__int128>(tick) * 10'000'000'000'000;
  return static_cast<Nanos>((scaled + 182'064) / 182'065);
}
std::int64_t TickAt(Nanos t) {
  return static_cast<std::int64_t>(static_cast<__int128>(t) * 182'065 / 10'000'000'000'000);
}

struct Event {
  int ch = -1, scan = -1, left = -1, right = -1;
  bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << e.ch << ", " << e.scan << ", " << e.left << ", " << e.right << "}";
}

Event Poll(int mouse) {
  Event e;
  PollKeyOrMouse(mouse, e.ch, e.scan, e.left, e.right);
  return e;
}
Event Wait(int mouse) {
  Event e;
  WaitKeyOrMouse(mouse, e.ch, e.scan, e.left, e.right);
  return e;
}

using InputTest = MemorySurfaceTest;

class NoMouseTest : public MemorySurfaceTest {
 protected:
  NoMouseTest() : MemorySurfaceTest(25, false) {}
};

// --- PollKeyOrMouse --------------------------------------------------------------------

TEST_F(InputTest, PollWithNothingPendingGivesZeros) {
  surface.Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(surface.StepsLeft(), 0u);
}

class IdlePollClockTest : public MemorySurfaceTest, public ::testing::WithParamInterface<Nanos> {};

TEST_P(IdlePollClockTest, WaitsAtMostUpToTheNextTick) {
  const Nanos start = GetParam();
  surface.SleepUntil(start);
  surface.Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(surface.Now(), TickBoundary(TickAt(start) + 1));
  EXPECT_GT(surface.Now(), start);
}

INSTANTIATE_TEST_SUITE_P(StartTimes, IdlePollClockTest,
                         ::testing::Values(Nanos{0}, Nanos{1}, Nanos{30'000'000},
                                           TickBoundary(1) - 1, TickBoundary(1),
                                           TickBoundary(68'039), TickBoundary(104'936),
                                           TickBoundary(4'000'000'000LL) + 7));

TEST_F(InputTest, PollDoesNotWaitWhileAKeyIsPending) {
  surface.Step({InputEvent::Key('a', 30), InputEvent::Key('b', 48)});
  EXPECT_EQ(Poll(2), (Event{'a', 30, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{'b', 48, 0, 0}));  // the script is spent: no wait was made
  EXPECT_EQ(surface.Now(), 0);
}

TEST_F(InputTest, KeyWithMouseSwitchOffLeavesPressesForTheNextRead) {
  surface.Step({InputEvent::Press(1, 3, 4), InputEvent::Release(1, 3, 4),
                InputEvent::Press(3, 3, 4), InputEvent::Release(3, 3, 4), InputEvent::Key(13, 28)});
  EXPECT_EQ(Poll(0), (Event{13, 28, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 1}));  // counted presses: answered without a wait
  surface.Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));  // each press is reported once
}

TEST_F(InputTest, TwoLeftClicksBetweenReadsCountTwo) {
  surface.Click(5, 5).Click(5, 6);
  EXPECT_EQ(Poll(0), (Event{0, 0, 0, 0}));  // mouse off: the first click stays counted
  EXPECT_EQ(Poll(0), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(1), (Event{0, 0, 2, 0}));
}

TEST_F(InputTest, TwoLeftClicksInOneStepCountTwo) {
  surface.Step({InputEvent::Press(1, 2, 2), InputEvent::Release(1, 2, 2),
                InputEvent::Press(1, 2, 2), InputEvent::Release(1, 2, 2),
                InputEvent::Key('x', 45)});
  EXPECT_EQ(Poll(2), (Event{'x', 45, 2, 0}));
}

TEST_F(NoMouseTest, PressesAreNotReportedWithoutAMouse) {
  surface.Click(1, 1).Click(1, 1, 3).Key('q');
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{'q', 16, 0, 0}));
}

struct KeyCase {
  const char* name;
  int ch, scan;  // as the back end delivers them
  int want_ch, want_scan;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyCodeTest : public MemorySurfaceTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodeTest, KeyBecomesCharacterAndScan) {
  const KeyCase& c = GetParam();
  surface.Key(c.ch, c.scan).Key(c.ch, c.scan).Key(c.ch, c.scan);
  EXPECT_EQ(Poll(2), (Event{c.want_ch, c.want_scan, 0, 0}));
  EXPECT_EQ(Wait(2), (Event{c.want_ch, c.want_scan, 0, 0}));
  int ch = -1, scan = -1;
  WaitKey(ch, scan);
  EXPECT_EQ(ch, c.want_ch);
  EXPECT_EQ(scan, c.want_scan);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeTest,
                         ::testing::Values(KeyCase{"Enter", 13, kScanEnter, 13, 28},
                                           KeyCase{"Escape", 27, kScanEscape, 27, 1},
                                           KeyCase{"Letter", 'L', 38, 'L', 38},
                                           KeyCase{"KeypadUp", 0, kScanUp, 0, 72},
                                           KeyCase{"GreyUpE0", 0xE0, kScanUp, 0, 72},
                                           KeyCase{"GreyPgDnE0", 0xE0, kScanPgDn, 0, 81},
                                           KeyCase{"AltTyped224", 0xE0, 0, 0xE0, 0},
                                           KeyCase{"HighCharacter", 0x84, 0, 0x84, 0},
                                           KeyCase{"OnlyLowBytes", 0x141, 0x11E, 0x41, 0x1E}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- WaitKeyOrMouse --------------------------------------------------------------------

TEST_F(InputTest, WaitReturnsOnARightClick) {
  surface.Idle(3).Click(10, 20, 3);
  EXPECT_EQ(Wait(2), (Event{0, 0, 0, 1}));
  EXPECT_EQ(surface.StepsLeft(), 0u);
}

TEST_F(InputTest, WaitReturnsOnALeftClickWithItsCount) {
  surface.Step({InputEvent::Press(1, 1, 1), InputEvent::Release(1, 1, 1),
                InputEvent::Press(1, 1, 1), InputEvent::Release(1, 1, 1)});
  EXPECT_EQ(Wait(1), (Event{0, 0, 2, 0}));
}

TEST_F(InputTest, WaitReturnsOnAPressAndNotOnItsRelease) {
  surface.Press(3, 3).Release(3, 3).Wheel(3, 3, InputEvent::kWheelUp).Key('k');
  EXPECT_EQ(Wait(2), (Event{0, 0, 1, 0}));
  EXPECT_EQ(Wait(2), (Event{'k', 37, 0, 0}));
  EXPECT_EQ(surface.StepsLeft(), 0u);
}

TEST_F(InputTest, WaitIgnoresMovesAndTheMiddleButton) {
  surface.MoveTo(4, 4).Click(4, 4, 2).Idle().Key('y');
  EXPECT_EQ(Wait(2), (Event{'y', 21, 0, 0}));
}

TEST_F(InputTest, WaitWithMouseSwitchOffWaitsForAKey) {
  surface.Click(1, 1).Click(1, 1, 3).Key(27, 1);
  EXPECT_EQ(Wait(0), (Event{27, 1, 0, 0}));
  EXPECT_EQ(Wait(2), (Event{0, 0, 1, 1}));
}

TEST_F(NoMouseTest, WaitWaitsForAKeyWithoutAMouse) {
  surface.Click(1, 1).Key(13, 28);
  EXPECT_EQ(Wait(2), (Event{13, 28, 0, 0}));
}

TEST_F(InputTest, KeyEventCarriesPressesOfTheSameMoment) {
  surface.Step({InputEvent::Press(3, 1, 1), InputEvent::Release(3, 1, 1), InputEvent::Key(13, 28)});
  EXPECT_EQ(Wait(1), (Event{13, 28, 0, 1}));
}

TEST_F(InputTest, WaitKeyKeepsPressesCounted) {
  surface.Click(2, 2).Click(3, 3, 3).Click(3, 3).Key('n');
  int ch = -1, scan = -1;
  WaitKey(ch, scan);
  EXPECT_EQ(ch, 'n');
  EXPECT_EQ(scan, 49);
  EXPECT_EQ(Poll(2), (Event{0, 0, 2, 1}));
}

// --- running out of script -----------------------------------------------------------

TEST_F(InputTest, ScriptThatRunsOutEndsTheSession) {
  const auto expect_script_ended = [](auto wait) {
    try {
      wait();
      ADD_FAILURE() << "the wait returned";
    } catch (const SessionEnded& e) {
      EXPECT_EQ(e.Why(), SessionEnded::Reason::ScriptEnded);
    }
  };
  expect_script_ended([] { Poll(2); });
  surface.Idle(2);
  expect_script_ended([] { Wait(2); });
  surface.Click(1, 1);
  expect_script_ended([] {
    int ch, scan;
    WaitKey(ch, scan);
  });
  EXPECT_EQ(surface.StepsLeft(), 0u);
}

// --- WaitTicks -------------------------------------------------------------------------

TEST_F(InputTest, WaitTicksZeroReturnsAtOnce) {
  surface.SleepUntil(12'345);
  WaitTicks(0);
  EXPECT_EQ(surface.Now(), 12'345);
  WaitTicks(65536);  // only the low 16 bits count
  EXPECT_EQ(surface.Now(), 12'345);
}

struct TickCase {
  Nanos start;
  int ticks;
  std::int64_t ticks_counted;  // the count as an unsigned 16-bit number
};

void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.ticks << " ticks from " << c.start << " ns";
}

class WaitTicksTest : public MemorySurfaceTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(WaitTicksTest, EndsOnTheTickBoundaryThatManyTicksLater) {
  const TickCase& c = GetParam();
  surface.SleepUntil(c.start);
  WaitTicks(c.ticks);
  EXPECT_EQ(surface.Now(), TickBoundary(TickAt(c.start) + c.ticks_counted));
}

INSTANTIATE_TEST_SUITE_P(Counts, WaitTicksTest,
                         ::testing::Values(TickCase{0, 1, 1}, TickCase{0, 9, 9},
                                           TickCase{20'000'000, 1, 1},
                                           TickCase{TickBoundary(3) - 1, 1, 1},
                                           TickCase{TickBoundary(3), 2, 2},
                                           TickCase{TickBoundary(68'039), 1, 1},
                                           TickCase{TickBoundary(5'000'000'000LL) + 3, 9, 9},
                                           TickCase{0, 65537, 1}, TickCase{0, -1, 65535}));

TEST_F(InputTest, SuccessiveSingleTickWaitsHitEveryBoundary) {
  for (std::int64_t k = 1; k <= 200'000; ++k) {
    WaitTicks(1);
    ASSERT_EQ(surface.Now(), TickBoundary(k)) << "tick " << k;
  }
}

// --- the mouse pointer ---------------------------------------------------------------

TEST_F(InputTest, MouseResetReportsTwoButtonsAndHidesThePointer) {
  MouseShow();
  EXPECT_TRUE(surface.PointerVisible());
  int buttons = -1;
  MouseReset(buttons);
  EXPECT_EQ(buttons, 2);
  EXPECT_FALSE(surface.PointerVisible());
  MouseShow();
  MouseHide();
  EXPECT_FALSE(surface.PointerVisible());
}

TEST_F(NoMouseTest, MouseResetReportsNoMouseAndShowDoesNothing) {
  int buttons = -1;
  MouseReset(buttons);
  EXPECT_EQ(buttons, 0);
  MouseShow();
  EXPECT_FALSE(surface.PointerVisible());
}

// A terminal's pointer cannot be moved, so MouseMoveTo must not make the program believe
// it was: MousePos keeps what the last report said.
TEST_F(InputTest, MouseMoveToLeavesThePointerWhereTheLastReportPutIt) {
  surface.MoveTo(5, 50);
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  MouseMoveTo(12, 3);
  int row = -1, col = -1;
  MousePos(row, col);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 50);

  surface.MoveTo(40, 99);  // kept on the screen
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  MouseMoveTo(5, 50);
  MousePos(row, col);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(col, 80);
}

TEST_F(InputTest, MousePosFollowsClicksAndMoves) {
  surface.Click(7, 12).MoveTo(9, 70).Wheel(11, 30, InputEvent::kWheelDown);
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 0}));
  int row = -1, col = -1;
  MousePos(row, col);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  MousePos(row, col);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(col, 70);
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));  // a wheel notch is no press
  MousePos(row, col);
  EXPECT_EQ(row, 11);
  EXPECT_EQ(col, 30);
}

TEST_F(InputTest, MouseLimitsConfineThePosition) {
  MouseLimits(3, 10, 8, 20);
  surface.MoveTo(1, 1).MoveTo(20, 70);
  int row = -1, col = -1;
  Poll(2);
  MousePos(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 10);
  Poll(2);
  MousePos(row, col);
  EXPECT_EQ(row, 8);
  EXPECT_EQ(col, 20);
  MouseLimits(1, 1, 25, 80);
  MousePos(row, col);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 70);
}

// --- PollInputEvent ------------------------------------------------------------------

std::vector<InputEvent> ReadInOrder(int mouse, int reads) {
  std::vector<InputEvent> got;
  for (int i = 0; i < reads; ++i) {
    InputEvent e;
    if (PollInputEvent(mouse, e)) got.push_back(e);
  }
  return got;
}

TEST_F(InputTest, ReadsKeysAndReportsInTheOrderTheyCame) {
  using E = InputEvent;
  surface.Step({E::Move(8, 3), E::Key('a', 30), E::Press(1, 8, 3), E::Release(1, 8, 3)})
      .Step({E::Wheel(E::kWheelUp, 9, 4), E::Key(0xE0, kScanUp), E::Move(60, 120)})
      .Idle();
  const std::vector<E> expected = {
      E::Move(8, 3),
      E::Key('a', 30),
      E::Press(1, 8, 3),
      E::Release(1, 8, 3),
      E::Wheel(E::kWheelUp, 9, 4),
      E::Key(0, kScanUp),  // the grey key as its keypad twin
      E::Move(25, 80),     // kept on the screen
  };
  EXPECT_EQ(ReadInOrder(2, 8), expected);
  EXPECT_EQ(surface.StepsLeft(), 0u);
  EXPECT_EQ(surface.Now(), TickBoundary(1));  // the last read waited for a tick
}

TEST_F(InputTest, EachPressIsReportedOnceWhicheverReadTakesIt) {
  surface.Step({InputEvent::Press(1, 4, 4), InputEvent::Press(3, 4, 4), InputEvent::Key('x', 45)});
  EXPECT_EQ(ReadInOrder(2, 2),
            (std::vector<InputEvent>{InputEvent::Press(1, 4, 4), InputEvent::Press(3, 4, 4)}));
  EXPECT_EQ(Poll(2), (Event{'x', 45, 0, 0}));  // the presses read above are not counted

  surface.Click(6, 6).Click(6, 6, 3).Idle();
  EXPECT_EQ(Wait(2), (Event{0, 0, 1, 0}));
  EXPECT_EQ(Wait(2), (Event{0, 0, 0, 1}));
  EXPECT_EQ(ReadInOrder(2, 1), std::vector<InputEvent>{});  // counted, so no report is left
}

TEST_F(InputTest, WithTheMouseOffOnlyKeysAreReadAndPressesStayCounted) {
  surface.Step({InputEvent::Move(2, 2), InputEvent::Press(1, 2, 2), InputEvent::Key('q', 16),
                InputEvent::Wheel(InputEvent::kWheelDown, 2, 2), InputEvent::Press(3, 2, 2)});
  EXPECT_EQ(ReadInOrder(0, 1), std::vector<InputEvent>{InputEvent::Key('q', 16)});
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 1}));
}

TEST_F(NoMouseTest, WithoutAMouseOnlyKeysAreRead) {
  surface.Step({InputEvent::Press(1, 2, 2), InputEvent::Key('q', 16), InputEvent::Move(3, 3)})
      .Idle();
  EXPECT_EQ(ReadInOrder(2, 2), std::vector<InputEvent>{InputEvent::Key('q', 16)});
}

TEST(InsertState, IsKeptUntilChanged) {
  const bool was = InsertState();
  SetInsertState(true);
  EXPECT_TRUE(InsertState());
  SetInsertState(false);
  EXPECT_FALSE(InsertState());
  SetInsertState(was);
}

}  // namespace
}  // namespace keldar
