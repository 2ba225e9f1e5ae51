// Tests of the keyboard, mouse and timer services on an in-memory surface.
#include "services/core/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "services/core/pc_keys.h"
#include "services/core/session_end.h"
#include "services/platform.h"
#include "support/memory_surface_fixture.h"

namespace keldar {
namespace {

// Tick boundaries of 18.2065 ticks per second, worked out exactly: tick k starts at the
// first nanosecond t with t * 182065 / 10^13 >= k.
Nanos TickBoundary(std::int64_t tick) {
  // The product needs 128 bits: the tests go up to tick 5,000,000,000, and that times 10^13 is far
  // beyond a 64-bit integer.
  const __int128 scaled = static_cast<__int128>(tick) * 10'000'000'000'000;
  // Adding the divisor less one rounds the division up. Tick 1 falls at 54,925,438.72 ns, so its
  // first whole nanosecond is 54,925,439.
  return static_cast<Nanos>((scaled + 182'064) / 182'065);
}
// The tick that holds time t, rounded down, so it undoes TickBoundary: 54,925,438 ns is still in
// tick 0 and 54,925,439 ns is in tick 1. Times are taken to be zero or later, since the division
// truncates towards zero.
std::int64_t TickAt(Nanos t) {
  return static_cast<std::int64_t>(static_cast<__int128>(t) * 182'065 / 10'000'000'000'000);
}

// One answer of a key or mouse read in a form that compares and prints as a whole. The defaults
// are -1 because 0 is a real answer, meaning no key or no presses, so a field left unset cannot
// pass for one.
struct Event {
  int ch = -1, scan = -1, left = -1, right = -1;
  bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << e.ch << ", " << e.scan << ", " << e.left << ", " << e.right << "}";
}

// The event's four numbers; its key must be a key event and nothing more.
Event Of(const KeyMouseEvent& e) {
  // The key is rebuilt from its character and scan code and compared whole, so anything else set
  // in the event fails here. The check also runs for empty answers, whose key must equal Key(0,
  // 0).
  EXPECT_EQ(e.key, InputEvent::Key(e.key.ch, e.key.scan));
  return {e.key.ch, e.key.scan, e.left, e.right};
}
// Poll and Wait are free functions so that fixtures with different surfaces can share them and the
// check in Of.
Event Poll(Input& input, int mouse) { return Of(input.PollKeyOrMouse(mouse)); }
Event Wait(Input& input, int mouse) { return Of(input.WaitKeyOrMouse(mouse)); }

class InputTest : public MemorySurfaceTest {
 protected:
  explicit InputTest(int rows = 25, bool mouse = true) : MemorySurfaceTest(rows, mouse) {}
  // The keldar:: is needed: inside the class the plain name finds this one-argument member, which
  // hides the free function.
  Event Poll(int mouse) { return keldar::Poll(input, mouse); }
  Event Wait(int mouse) { return keldar::Wait(input, mouse); }

  Input& input = platform.input;
};

class NoMouseTest : public InputTest {
 protected:
  NoMouseTest() : InputTest(25, false) {}
};

// --- PollKeyOrMouse --------------------------------------------------------------------

TEST_F(InputTest, PollWithNothingPendingGivesZeros) {
  // A poll that finds nothing takes a step from the script, and a spent script ends the session,
  // so even an empty answer needs an idle step.
  surface.Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(surface.StepsLeft(), 0u);
}

class IdlePollClockTest : public InputTest, public ::testing::WithParamInterface<Nanos> {};

// From 30,000,000 ns, which is in tick 0, the poll returns at 54,925,439 ns. A start exactly on a
// boundary waits for the following one, so the clock moves on in every case and a loop of empty
// polls cannot stand still.
TEST_P(IdlePollClockTest, WaitsAtMostUpToTheNextTick) {
  const Nanos start = GetParam();
  surface.SleepUntil(start);
  surface.Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(surface.Now(), TickBoundary(TickAt(start) + 1));
  EXPECT_GT(surface.Now(), start);
}

// The starts lie at zero, inside a tick, one nanosecond before a boundary and right on one. The
// last, near tick 4,000,000,000, still fits a 64-bit time, but its product with the tick rate does
// not, so arithmetic that is too narrow shows up there.
INSTANTIATE_TEST_SUITE_P(StartTimes, IdlePollClockTest,
                         ::testing::Values(Nanos{0}, Nanos{1}, Nanos{30'000'000},
                                           TickBoundary(1) - 1, TickBoundary(1),
                                           TickBoundary(68'039), TickBoundary(104'936),
                                           TickBoundary(4'000'000'000LL) + 7));

TEST_F(InputTest, PollDoesNotWaitWhileAKeyIsPending) {
  // Both keys arrive in one step, so the first poll must leave 'b' queued for the second.
  surface.Step({InputEvent::Key('a', 30), InputEvent::Key('b', 48)});
  EXPECT_EQ(Poll(2), (Event{'a', 30, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{'b', 48, 0, 0}));  // the script is spent: no wait was made
  EXPECT_EQ(surface.Now(), 0);
}

TEST_F(InputTest, KeyWithMouseSwitchOffLeavesPressesForTheNextRead) {
  // Button 1 is the left and button 3 the right. All five events come in one step, so the read
  // that returns Enter has already taken in the presses and must count them without reporting
  // them.
  surface.Step({InputEvent::Press(1, 3, 4), InputEvent::Release(1, 3, 4),
                InputEvent::Press(3, 3, 4), InputEvent::Release(3, 3, 4), InputEvent::Key(13, 28)});
  EXPECT_EQ(Poll(0), (Event{13, 28, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 1}));  // counted presses: answered without a wait
  surface.Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));  // each press is reported once
}

TEST_F(InputTest, TwoLeftClicksBetweenReadsCountTwo) {
  // Each click is a step of its own, and each poll with the mouse off uses up one. The third poll
  // finds the script spent and can answer only from the counts.
  surface.Click(5, 5).Click(5, 6);
  EXPECT_EQ(Poll(0), (Event{0, 0, 0, 0}));  // mouse off: the first click stays counted
  EXPECT_EQ(Poll(0), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(1), (Event{0, 0, 2, 0}));
}

TEST_F(InputTest, TwoLeftClicksInOneStepCountTwo) {
  // Presses that arrive together with a key go out in the key's answer, as a number and not as a
  // flag.
  surface.Step({InputEvent::Press(1, 2, 2), InputEvent::Release(1, 2, 2),
                InputEvent::Press(1, 2, 2), InputEvent::Release(1, 2, 2),
                InputEvent::Key('x', 45)});
  EXPECT_EQ(Poll(2), (Event{'x', 45, 2, 0}));
}

TEST_F(NoMouseTest, PressesAreNotReportedWithoutAMouse) {
  // Without a mouse the clicks still use up their steps, so two empty polls come before the key.
  // The test gives 'q' no scan code; the surface supplies 16.
  surface.Click(1, 1).Click(1, 1, 3).Key('q');
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{'q', 16, 0, 0}));
}

// --- waits without a deadline -------------------------------------------------------

// A memory surface that notes the deadline of every wait for input.
class DeadlineSurface : public MemorySurface {
 public:
  std::vector<InputEvent> AwaitInput(Nanos deadline) override {
    // The deadline is noted before the call is passed on, so a wait that ends in an exception is
    // listed too.
    deadlines.push_back(deadline);
    return MemorySurface::AwaitInput(deadline);
  }
  // One entry for each wait, in order. A read answered from queued keys or counted presses makes
  // no wait and adds nothing, so the length also tells how often the input service really waited.
  std::vector<Nanos> deadlines;
};

class QuietPollTest : public ::testing::Test {
 protected:
  Event Poll(int mouse) { return keldar::Poll(input, mouse); }
  Event Wait(int mouse) { return keldar::Wait(input, mouse); }

  // The order of these three members matters: the platform is built on the surface, and the
  // reference is taken from the platform.
  DeadlineSurface surface;
  Platform platform{surface};
  Input& input = platform.input;
};

// What a poll loop may do between two empty polls, and whether the second poll may then
// wait for input without a deadline: only when the loop did nothing that a user could
// see or that depends on time.
struct BetweenPolls {
  // The name becomes part of the test's name through the generator below, so it must be unique and
  // hold only letters, digits or underscores.
  const char* name;
  std::function<void(Platform&)> act;
  bool waits_for_input_only;
};
void PrintTo(const BetweenPolls& c, std::ostream* os) { *os << c.name; }

class BetweenPollsTest : public QuietPollTest,
                         public ::testing::WithParamInterface<BetweenPolls> {};

TEST_P(BetweenPollsTest, SecondEmptyPollWaitsForInputOnlyWhenNothingHappened) {
  // Two idle steps serve the two empty polls and the key serves the last one. If the action took
  // input itself, the steps would no longer line up.
  surface.Idle(2).Key('k');
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  GetParam().act(platform);
  // The time is read after the action, because some actions, such as waiting a tick, move the
  // clock, and the expected deadline is the first boundary after that point.
  const Nanos before = surface.Now();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  // This must stop the test on failure, since the lines below index the second entry. It also
  // shows that the action itself made no wait for input.
  ASSERT_EQ(surface.deadlines.size(), 2u);
  if (GetParam().waits_for_input_only) {
    EXPECT_EQ(surface.deadlines[1], kNoDeadline);
    // The memory surface's clock stays where it was over a wait without a deadline.
    EXPECT_EQ(surface.Now(), before);
  } else {
    EXPECT_EQ(surface.deadlines[1], TickBoundary(TickAt(before) + 1));
  }
  EXPECT_EQ(Poll(2), (Event{'k', 37, 0, 0}));
}

// Rows marked true only read the pointer or the screen. Rows marked false change what the user
// sees, let time pass or make a sound, and after any of these the next empty poll must wake at the
// next tick so that the loop can go on.
INSTANTIATE_TEST_SUITE_P(
    Loops, BetweenPollsTest,
    ::testing::Values(
        BetweenPolls{"Nothing", [](Platform&) {}, true},
        BetweenPolls{"ReadsThePointer", [](Platform& p) { (void)p.input.MousePos(); }, true},
        BetweenPolls{"ReadsTheScreen",
                     [](Platform& p) {
                       (void)p.video.ScreenRows();
                       (void)p.video.Cursor();
                       (void)p.video.SplitAttr(0x1E);
                       (void)p.video.ScreenSave(std::vector<Cell>(4), 0, 1, 1, 1, 4, 0, 0);
                     },
                     true},
        BetweenPolls{"Writes", [](Platform& p) { p.video.PrintAt("x", 3, 3, 7, 0, 0); }, false},
        BetweenPolls{"Paints", [](Platform& p) { p.video.PaintAttr(1, 1, 2, 2, 0x1E, 0, 0); },
                     false},
        BetweenPolls{"PutsACell",
                     [](Platform& p) {
                       p.video.PutCell(2, 2, Cell{'y', 0x1E});
                     },
                     false},
        BetweenPolls{"MovesTheCursor", [](Platform& p) { p.video.PlaceCursor(4, 4); }, false},
        BetweenPolls{"HidesTheCursor", [](Platform& p) { p.video.ShowCursor(0); }, false},
        BetweenPolls{"SetsBlinking", [](Platform& p) { p.video.SetBlink(1); }, false},
        BetweenPolls{"WaitsATick", [](Platform& p) { p.input.WaitTicks(1); }, false},
        BetweenPolls{"WaitsForRetrace", [](Platform& p) { p.video.WaitRetrace(100); }, false},
        BetweenPolls{"SoundsATone", [](Platform& p) { p.speaker.SoundTone(440, 1); }, false},
        BetweenPolls{"SoundsANamedTone",
                     [](Platform& p) {
                       p.speaker.SoundTone(Tone{440, 1});
                     },
                     false},
        BetweenPolls{"RingsTheBell", [](Platform& p) { p.speaker.RingBell(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuietPollTest, AnEventEndsTheQuietUntilTheNextEmptyPoll) {
  // Seven steps for seven polls, so each poll makes exactly one wait and the deadlines line up
  // with the polls by index.
  surface.Idle(2).Key('a').Idle(2).MoveTo(3, 3).Idle();
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{'a', 30, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  // A pointer move gives an empty event; a caller that draws nothing for it polls on
  // without a deadline.
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  // Poll 0 has no empty poll before it and is bounded. Polls 1 and 2 follow empty ones and are
  // not, though poll 2 returns a key. That key makes poll 3 bounded again. Poll 5 takes the
  // pointer move, but its answer is empty, so poll 6 stays unbounded.
  const std::vector<bool> bounded = {true, false, false, true, false, false, false};
  ASSERT_EQ(surface.deadlines.size(), bounded.size());
  for (std::size_t i = 0; i < bounded.size(); ++i) {
    EXPECT_EQ(surface.deadlines[i] != kNoDeadline, bounded[i]) << "poll " << i;
  }
}

TEST_F(QuietPollTest, PollingForEventsInOrderWaitsAlikeWhenQuiet) {
  // The same kind of script as above but read event by event. Here the move is returned to the
  // caller, so unlike in the test before, it ends the quiet and the fourth wait gets a deadline
  // again.
  surface.Idle(2).MoveTo(4, 4).Idle(2);
  EXPECT_EQ(input.PollInputEvent(1), std::nullopt);
  EXPECT_EQ(input.PollInputEvent(1), std::nullopt);
  EXPECT_EQ(input.PollInputEvent(1), InputEvent::Move(4, 4));
  // A pointer report is something found: the next empty poll waits a tick at most.
  EXPECT_EQ(input.PollInputEvent(1), std::nullopt);
  EXPECT_EQ(input.PollInputEvent(1), std::nullopt);
  ASSERT_EQ(surface.deadlines.size(), 5u);
  EXPECT_NE(surface.deadlines[0], kNoDeadline);
  EXPECT_EQ(surface.deadlines[1], kNoDeadline);
  EXPECT_EQ(surface.deadlines[2], kNoDeadline);
  EXPECT_NE(surface.deadlines[3], kNoDeadline);
  EXPECT_EQ(surface.deadlines[4], kNoDeadline);
}

TEST_F(QuietPollTest, WaitsForAKeyOrAClickHaveNoDeadline) {
  surface.Idle(3).Key('a').Idle().Click(2, 2);
  EXPECT_EQ(input.WaitKey(), InputEvent::Key('a', 30));
  EXPECT_EQ(Wait(2), (Event{0, 0, 1, 0}));
  // Six waits: three idle steps and the key for WaitKey, then one idle step and the click for
  // Wait. None has a deadline, so the clock never leaves zero.
  EXPECT_EQ(surface.deadlines, std::vector<Nanos>(6, kNoDeadline));
  EXPECT_EQ(surface.Now(), 0);
}

struct KeyCase {
  const char* name;
  int ch, scan;  // as the back end delivers them
  int want_ch, want_scan;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyCodeTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// Every way to read a key gives the same PC key.
TEST_P(KeyCodeTest, KeyBecomesCharacterAndScan) {
  const KeyCase& c = GetParam();
  // Five copies of the key, one for each of the five reads below.
  for (int i = 0; i < 5; ++i) surface.Key(c.ch, c.scan);
  const InputEvent want = InputEvent::Key(c.want_ch, c.want_scan);
  EXPECT_EQ(Poll(2), (Event{c.want_ch, c.want_scan, 0, 0}));
  EXPECT_EQ(Wait(2), (Event{c.want_ch, c.want_scan, 0, 0}));
  EXPECT_EQ(input.WaitKey(), want);
  EXPECT_EQ(input.PollInputEvent(2), want);
  const std::optional<KeyMouseEvent> timed = input.WaitKeyOrMouseFor(2, 3);
  ASSERT_TRUE(timed.has_value());
  EXPECT_EQ(timed->key, want);
}

// A character of 0xE0 with a scan code marks a grey key and becomes 0, as on the keypad. With scan
// code 0 it is a typed character and stays 224. Of larger numbers only the low byte counts: 0x141
// becomes 0x41 and 0x11E becomes 0x1E.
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
  // Both presses are in the step that ends the wait, and the whole step is counted before the
  // answer is made, so the count is 2.
  surface.Step({InputEvent::Press(1, 1, 1), InputEvent::Release(1, 1, 1),
                InputEvent::Press(1, 1, 1), InputEvent::Release(1, 1, 1)});
  EXPECT_EQ(Wait(1), (Event{0, 0, 2, 0}));
}

TEST_F(InputTest, WaitReturnsOnAPressAndNotOnItsRelease) {
  // The second wait has to pass over the release and the wheel notch, each a step of its own,
  // before it reaches the key.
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
  // The clicks do not end a wait with the mouse off, but they are not lost: the second wait has no
  // script left and answers from the counts.
  surface.Click(1, 1).Click(1, 1, 3).Key(27, 1);
  EXPECT_EQ(Wait(0), (Event{27, 1, 0, 0}));
  EXPECT_EQ(Wait(2), (Event{0, 0, 1, 1}));
}

TEST_F(NoMouseTest, WaitWaitsForAKeyWithoutAMouse) {
  surface.Click(1, 1).Key(13, 28);
  EXPECT_EQ(Wait(2), (Event{13, 28, 0, 0}));
}

TEST_F(InputTest, KeyEventCarriesPressesOfTheSameMoment) {
  // The right press comes before the key in the same step, yet both go out in one answer, not in
  // two.
  surface.Step({InputEvent::Press(3, 1, 1), InputEvent::Release(3, 1, 1), InputEvent::Key(13, 28)});
  EXPECT_EQ(Wait(1), (Event{13, 28, 0, 1}));
}

TEST_F(InputTest, WaitKeyKeepsPressesCounted) {
  // WaitKey passes over three clicks, two left and one right. Its result has no place for presses,
  // so they must wait for the next read that asks for the mouse.
  surface.Click(2, 2).Click(3, 3, 3).Click(3, 3).Key('n');
  EXPECT_EQ(input.WaitKey(), InputEvent::Key('n', 49));
  EXPECT_EQ(Poll(2), (Event{0, 0, 2, 1}));
}

// --- WaitKeyOrMouseFor ---------------------------------------------------------------

TEST_F(InputTest, TimedWaitGivesTheFirstEventWithinItsTicks) {
  // The move gives no event, so the wait goes on to the next step, where the press and the key
  // form one answer.
  surface.MoveTo(2, 2).Step({InputEvent::Press(3, 2, 2), InputEvent::Key('z', 44)});
  const std::optional<KeyMouseEvent> got = input.WaitKeyOrMouseFor(2, 5);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(Of(*got), (Event{'z', 44, 0, 1}));
  EXPECT_EQ(surface.Now(), 0);
}

TEST_F(InputTest, TimedWaitEndsEmptyOnItsTickBoundary) {
  // Starting 3 ns into tick 7, a wait of two ticks ends where tick 9 begins, which is slightly
  // less than two full tick lengths.
  surface.SleepUntil(TickBoundary(7) + 3);
  surface.MoveTo(3, 3).Idle();
  EXPECT_EQ(input.WaitKeyOrMouseFor(2, 2), std::nullopt);  // a move is no event
  EXPECT_EQ(surface.Now(), TickBoundary(9));
  EXPECT_EQ(surface.StepsLeft(), 0u);
  // With the mouse off a click is no event, and stays counted for the next read.
  surface.Click(4, 4).Idle();
  EXPECT_EQ(input.WaitKeyOrMouseFor(0, 1), std::nullopt);
  EXPECT_EQ(surface.Now(), TickBoundary(10));
  const std::optional<KeyMouseEvent> got = input.WaitKeyOrMouseFor(1, 1);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(Of(*got), (Event{0, 0, 1, 0}));
  EXPECT_EQ(surface.Now(), TickBoundary(10));  // answered without a wait
}

// --- running out of script -----------------------------------------------------------

TEST_F(InputTest, ScriptThatRunsOutEndsTheSession) {
  // Runs one wait and requires that it ends by SessionEnded with the reason ScriptEnded. A normal
  // return is a failure, and an exception of another type passes through to the test.
  const auto expect_script_ended = [](const std::function<void()>& wait) {
    try {
      wait();
      ADD_FAILURE() << "the wait returned";
    } catch (const SessionEnded& e) {
      EXPECT_EQ(e.Why(), SessionEnded::Reason::ScriptEnded);
    }
  };
  expect_script_ended([this] { Poll(2); });
  surface.Idle(2);
  expect_script_ended([this] { Wait(2); });
  // A click is no key, so WaitKey uses it up and then runs out of script.
  surface.Click(1, 1);
  expect_script_ended([this] { input.WaitKey(); });
  EXPECT_EQ(surface.StepsLeft(), 0u);
}

// --- WaitTicks -------------------------------------------------------------------------

TEST_F(InputTest, WaitTicksZeroReturnsAtOnce) {
  surface.SleepUntil(12'345);
  input.WaitTicks(0);
  EXPECT_EQ(surface.Now(), 12'345);
  // 65536 has sixteen zero low bits, so it counts as no ticks.
  input.WaitTicks(65536);  // only the low 16 bits count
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

class WaitTicksTest : public InputTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(WaitTicksTest, EndsOnTheTickBoundaryThatManyTicksLater) {
  // The wait counts boundaries, not tick lengths. One tick from 20,000,000 ns ends at 54,925,439
  // ns, and one tick from a nanosecond before boundary 3 lasts a single nanosecond. A count of
  // 65537 is taken as 1 and -1 as 65535.
  const TickCase& c = GetParam();
  surface.SleepUntil(c.start);
  input.WaitTicks(c.ticks);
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
  // Each wait starts where the last one ended, so an error in rounding would add up. Steps of a
  // fixed 54,925,439 ns would already be one nanosecond late at tick 4, which begins at
  // 219,701,755 ns.
  for (std::int64_t k = 1; k <= 200'000; ++k) {
    input.WaitTicks(1);
    ASSERT_EQ(surface.Now(), TickBoundary(k)) << "tick " << k;
  }
}

// --- the mouse pointer ---------------------------------------------------------------

TEST_F(InputTest, MouseResetReportsTwoButtonsAndHidesThePointer) {
  // The pointer is shown first so that the reset has something to hide.
  input.MouseShow();
  EXPECT_TRUE(input.PointerVisible());
  EXPECT_EQ(input.MouseReset(), 2);
  EXPECT_FALSE(input.PointerVisible());
  input.MouseShow();
  input.MouseHide();
  EXPECT_FALSE(input.PointerVisible());
}

TEST_F(NoMouseTest, MouseResetReportsNoMouseAndShowDoesNothing) {
  EXPECT_EQ(input.MouseReset(), 0);
  input.MouseShow();
  EXPECT_FALSE(input.PointerVisible());
}

// A terminal's pointer cannot be moved, so MouseMoveTo must not make the program believe
// it was: MousePos keeps what the last report said.
TEST_F(InputTest, MouseMoveToLeavesThePointerWhereTheLastReportPutIt) {
  surface.MoveTo(5, 50);
  // A report takes effect only when a read takes its step, so the poll must come before the
  // position is asked for.
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  input.MouseMoveTo(12, 3);
  EXPECT_EQ(input.MousePos(), (TextCell{5, 50}));

  surface.MoveTo(40, 99);  // kept on the screen
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  input.MouseMoveTo(5, 50);
  EXPECT_EQ(input.MousePos(), (TextCell{25, 80}));
}

TEST_F(InputTest, MousePosFollowsClicksAndMoves) {
  surface.Click(7, 12).MoveTo(9, 70).Wheel(11, 30, InputEvent::kWheelDown);
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 0}));
  EXPECT_EQ(input.MousePos(), (TextCell{7, 12}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));
  EXPECT_EQ(input.MousePos(), (TextCell{9, 70}));
  EXPECT_EQ(Poll(2), (Event{0, 0, 0, 0}));  // a wheel notch is no press
  EXPECT_EQ(input.MousePos(), (TextCell{11, 30}));
}

TEST_F(InputTest, MouseLimitsConfineThePosition) {
  // The limits are first row, first column, last row, last column. A report at (1, 1) is pulled to
  // (3, 10) and one at (20, 70) to (8, 20).
  input.MouseLimits(3, 10, 8, 20);
  surface.MoveTo(1, 1).MoveTo(20, 70);
  Poll(2);
  EXPECT_EQ(input.MousePos(), (TextCell{3, 10}));
  Poll(2);
  EXPECT_EQ(input.MousePos(), (TextCell{8, 20}));
  // Widening the limits brings back (20, 70) without a new report, so the limits must be applied
  // to the last reported position and not overwrite it.
  input.MouseLimits(1, 1, 25, 80);
  EXPECT_EQ(input.MousePos(), (TextCell{20, 70}));
  // An inverted range keeps the pointer at its first edge.
  input.MouseLimits(10, 40, 5, 30);
  EXPECT_EQ(input.MousePos(), (TextCell{10, 40}));
}

// --- PollInputEvent ------------------------------------------------------------------

std::vector<InputEvent> ReadInOrder(Input& input, int mouse, int reads) {
  std::vector<InputEvent> got;
  for (int i = 0; i < reads; ++i) {
    if (const std::optional<InputEvent> e = input.PollInputEvent(mouse)) got.push_back(*e);
  }
  return got;
}

TEST_F(InputTest, ReadsKeysAndReportsInTheOrderTheyCame) {
  using E = InputEvent;
  // Three steps hold seven events, and the eighth read takes the idle step. Events of one step
  // must come out singly and in order, with presses, releases and wheel notches kept apart from
  // each other.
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
  EXPECT_EQ(ReadInOrder(input, 2, 8), expected);
  EXPECT_EQ(surface.StepsLeft(), 0u);
  EXPECT_EQ(surface.Now(), TickBoundary(1));  // the last read waited for a tick
}

TEST_F(InputTest, EachPressIsReportedOnceWhicheverReadTakesIt) {
  // Reading a press as an event must also take it out of the counts, or the poll that returns 'x'
  // would report it a second time.
  surface.Step({InputEvent::Press(1, 4, 4), InputEvent::Press(3, 4, 4), InputEvent::Key('x', 45)});
  EXPECT_EQ(ReadInOrder(input, 2, 2),
            (std::vector<InputEvent>{InputEvent::Press(1, 4, 4), InputEvent::Press(3, 4, 4)}));
  EXPECT_EQ(Poll(2), (Event{'x', 45, 0, 0}));  // the presses read above are not counted

  // Now the other way round: presses handed out as counts must not turn up again as events.
  surface.Click(6, 6).Click(6, 6, 3).Idle();
  EXPECT_EQ(Wait(2), (Event{0, 0, 1, 0}));
  EXPECT_EQ(Wait(2), (Event{0, 0, 0, 1}));
  EXPECT_EQ(ReadInOrder(input, 2, 1), std::vector<InputEvent>{});  // counted, so no report is left
}

TEST_F(InputTest, WithTheMouseOffOnlyKeysAreReadAndPressesStayCounted) {
  // A press stands on either side of the key in one step. A single read returns the key, and the
  // poll after it, with no script left, must still find both presses.
  surface.Step({InputEvent::Move(2, 2), InputEvent::Press(1, 2, 2), InputEvent::Key('q', 16),
                InputEvent::Wheel(InputEvent::kWheelDown, 2, 2), InputEvent::Press(3, 2, 2)});
  EXPECT_EQ(ReadInOrder(input, 0, 1), std::vector<InputEvent>{InputEvent::Key('q', 16)});
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 1}));
}

TEST_F(NoMouseTest, WithoutAMouseOnlyKeysAreRead) {
  surface.Step({InputEvent::Press(1, 2, 2), InputEvent::Key('q', 16), InputEvent::Move(3, 3)})
      .Idle();
  EXPECT_EQ(ReadInOrder(input, 2, 2), std::vector<InputEvent>{InputEvent::Key('q', 16)});
}

// Waited for, the same input comes in the same order, and the waits have no deadline: the
// clock never runs to a tick boundary, as a poll's wait does when nothing came.
TEST_F(InputTest, AWaitedEventComesWithoutAWakeUpAtTheNextTick) {
  using E = InputEvent;
  // Idle steps before and between the events let a wait with a deadline show itself, as it would
  // move the clock to a tick boundary and fail the check for time zero.
  surface.Idle()
      .Step({E::Move(8, 3), E::Key(0xE0, kScanDown)})
      .Idle()
      .Idle()
      .Step({E::Key('a', 30)});
  EXPECT_EQ(input.WaitInputEvent(2), E::Move(8, 3));
  EXPECT_EQ(input.WaitInputEvent(2), E::Key(0, kScanDown));
  EXPECT_EQ(input.WaitInputEvent(2), E::Key('a', 30));
  EXPECT_EQ(surface.StepsLeft(), 0u);
  EXPECT_EQ(surface.Now(), 0);
  // With the mouse off, reports are counted for the next event read, and only keys come.
  surface.Step({E::Press(1, 2, 2)}).Idle().Step({E::Key('q', 16)});
  EXPECT_EQ(input.WaitInputEvent(0), E::Key('q', 16));
  EXPECT_EQ(Poll(2), (Event{0, 0, 1, 0}));
}

TEST_F(InputTest, InsertStateIsKeptUntilChangedAndStartsOff) {
  EXPECT_FALSE(input.InsertState());
  input.SetInsertState(true);
  EXPECT_TRUE(input.InsertState());
  // Reading keys leaves it as it is.
  surface.Key(0, kScanIns);
  Poll(2);
  EXPECT_TRUE(input.InsertState());
  input.SetInsertState(false);
  EXPECT_FALSE(input.InsertState());
}

// Each platform keeps its own insert state and mouse limits.
TEST(InputState, BelongsToItsPlatform) {
  MemorySurface first_surface, second_surface;
  Platform first(first_surface), second(second_surface);
  first.input.SetInsertState(true);
  first.input.MouseLimits(5, 5, 6, 6);
  EXPECT_FALSE(second.input.InsertState());
  // With no report yet the pointer is at (1, 1). The first platform's limits of (5, 5) to (6, 6)
  // pull its own pointer to (5, 5) and must leave the second one alone.
  EXPECT_EQ(second.input.MousePos(), (TextCell{1, 1}));
  EXPECT_EQ(first.input.MousePos(), (TextCell{5, 5}));
}

}  // namespace
}  // namespace keldar
