/*
 * Checks the on-screen clock and the lock key indicator against a virtual console whose time and
 * lock flags the tests set by hand. Switching an indicator on may draw at once; later changes
 * reach the screen only through a poll. The tests therefore set the back end, poll, and then read
 * the cells back as text and attributes.
 */
#include "console/indicators.h"

#include <gtest/gtest.h>

#include "support/virtual_console.h"

namespace ks {
namespace {

// Seconds since midnight, the unit the back end's time uses: hms(13, 5, 9) is 46800 + 300 + 9 =
// 47109.
constexpr double hms(int h, int m, int s) { return h * 3600.0 + m * 60.0 + s; }

class IndicatorsTest : public ::testing::Test {
 protected:
  test::VirtualConsole vc;
  Indicators& ind = vc.con.indicators;
  void poll() { vc.machine().poll(); }
  // Eleven cells hold exactly one "hh:mm:ss am" text, here in columns 60 to 70 of row 1.
  std::string clock() const { return vc.text(1, 60, 11); }
};

struct ClockCase {
  double time;
  const char* first;   // shown when switched on
  const char* second;  // shown a second later
};

TEST_F(IndicatorsTest, ClockShowsOneSecondAheadAndRunsOnAtEachPoll) {
  // The fraction is dropped before the second is added: 13:05:09.4 shows 01:05:10. The cases
  // starting at 11:59:58 and 23:59:58 reach the change of am and pm only with the poll.
  for (const ClockCase& c : {ClockCase{hms(13, 5, 9) + 0.4, "01:05:10 pm", "01:05:11 pm"},
                             ClockCase{hms(0, 30, 0), "12:30:01 am", "12:30:02 am"},
                             ClockCase{hms(12, 0, 0), "12:00:01 pm", "12:00:02 pm"},
                             ClockCase{hms(11, 59, 58), "11:59:59 am", "12:00:00 pm"},
                             ClockCase{hms(23, 59, 58), "11:59:59 pm", "12:00:00 am"}}) {
    vc.backend.setTime(c.time);
    ind.ClockDisplay(1, 60, 0x1E, 1);
    EXPECT_EQ(clock(), c.first) << c.time;
    EXPECT_EQ(vc.attr(1, 70), 0x1E);
    vc.backend.advance(0.5);
    poll();
    vc.backend.advance(0.5);
    poll();
    EXPECT_EQ(clock(), c.second) << c.time;
  }
}

TEST_F(IndicatorsTest, PastMidnightTheHoursRunOneAmTwoAm) {
  // One second ahead of 23:59:59 is second 86400, which must show as 12:00:00 am and not as hour
  // 24.
  vc.backend.setTime(hms(23, 59, 59));
  ind.ClockDisplay(1, 60, 0x1E, 1);
  EXPECT_EQ(clock(), "12:00:00 am");
  for (const char* want : {"01:00:00 am", "02:00:00 am"}) {
    vc.backend.advance(3600);
    poll();
    EXPECT_EQ(clock(), want);
  }
}

TEST_F(IndicatorsTest, ClockTextTable) {
  struct Case {
    long seconds;
    const char* text;
  };
  // The cases sit on both sides of each change: 43199 is the last am second and 43200 is noon,
  // while 86400 wraps to the same text as 0.
  for (const Case& c : {Case{0, "12:00:00 am"}, Case{3600 + 61, "01:01:01 am"}, Case{43199, "11:59:59 am"},
                        Case{43200, "12:00:00 pm"}, Case{46800, "01:00:00 pm"}, Case{86399, "11:59:59 pm"},
                        Case{86400, "12:00:00 am"}})
    EXPECT_EQ(Indicators::ClockText(c.seconds), c.text) << c.seconds;
}

TEST_F(IndicatorsTest, ClockOffLeavesTheLastTimeAndStopsChanging) {
  vc.backend.setTime(hms(9, 0, 0));
  ind.ClockDisplay(1, 60, 0x1E, 1);
  ind.ClockDisplay(1, 60, 0x1E, 0);
  vc.backend.advance(5);
  poll();
  // This is the text drawn at switch-on, one second ahead of 09:00:00; the five seconds since then
  // must not show.
  EXPECT_EQ(clock(), "09:00:01 am");
  ind.ClockDisplay(1, 60, 0x1E, 0);  // off when not running: nothing
  ind.ClockDisplay(1, 60, 0x1E, 7);  // other modes: nothing
  poll();
  EXPECT_EQ(clock(), "09:00:01 am");
}

TEST_F(IndicatorsTest, SwitchingOnAgainMovesTheClockWithoutHookingTwice) {
  vc.backend.setTime(hms(9, 0, 0));
  ind.ClockDisplay(1, 60, 0x1E, 1);
  ind.ClockDisplay(2, 10, 0x2F, 1);
  EXPECT_EQ(vc.text(2, 10, 11), "09:00:01 am");
  EXPECT_EQ(vc.attr(2, 10), 0x2F);
  ind.ClockDisplay(2, 10, 0x2F, 0);
  vc.backend.advance(2);
  poll();
  EXPECT_EQ(vc.text(2, 10, 11), "09:00:01 am");  // one switch-off stops it
}

TEST_F(IndicatorsTest, ClockDrawsOnlyWhenTheSecondChanges) {
  vc.backend.setTime(hms(9, 0, 0));
  ind.ClockDisplay(1, 60, 0x1E, 1);
  vc.machine().video.at(1, 60).ch = '#';  // a change the clock would undo
  poll();
  EXPECT_EQ(vc.ch(1, 60), '#');
}

class LockKeyTest : public IndicatorsTest {
 protected:
  void setLocks(std::uint8_t flags) {
    vc.backend.setLockFlags(flags);
    poll();  // the back end reports the flags
    // Two polls are needed, in this order: after the first one alone the indicator may still show
    // the old flags.
    poll();  // the indicator draws them
  }
  std::string cells() const { return vc.text(25, 70, 8); }
};

TEST_F(LockKeyTest, NothingIsDrawnWhenNoLockIsOnThenTheFirstLockDraws) {
  // A marker that survives only if neither switching on nor polling draws while the locks are off.
  vc.machine().video.at(25, 70) = Cell{'x', 0x07};
  ind.LockKeyDisplay(25, 70, 0x30, 0x3F, 1);
  poll();
  EXPECT_EQ(vc.ch(25, 70), 'x');
  setLocks(kbflag::kCapsLock);
  EXPECT_EQ(cells(), "    CAPS");
}

TEST_F(LockKeyTest, ShowsTheFourStatesInTheirAttributes) {
  ind.LockKeyDisplay(25, 70, 0x30, 0x3F, 1);
  struct Case {
    std::uint8_t flags;
    const char* text;
  };
  // NUM takes the first three cells and CAPS the last four, with a gap between them. Scroll Lock
  // has no text of its own, so Caps with Scroll shows just CAPS.
  for (const Case& c : {Case{kbflag::kNumLock, "NUM     "}, Case{kbflag::kNumLock | kbflag::kCapsLock, "NUM CAPS"},
                        Case{kbflag::kCapsLock | kbflag::kScrollLock, "    CAPS"}, Case{0, "        "}}) {
    setLocks(c.flags);
    EXPECT_EQ(cells(), c.text);
    // Blank cells take the first attribute and letters the second, so the gap in "NUM CAPS" stays
    // 0x30.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(vc.attr(25, 70 + i), c.text[i] == ' ' ? 0x30 : 0x3F) << c.text << i;
  }
}

TEST_F(LockKeyTest, StateAlreadyOnIsShownAtOnceAndOffLeavesTheCells) {
  setLocks(kbflag::kNumLock);
  ind.LockKeyDisplay(25, 70, 0x30, 0x3F, 1);
  EXPECT_EQ(cells(), "NUM     ");
  ind.LockKeyDisplay(25, 70, 0x30, 0x3F, 0);
  // Num Lock goes off only after the display was switched off, so the old text has to stay.
  setLocks(0);
  EXPECT_EQ(cells(), "NUM     ");
}

}  // namespace
}  // namespace ks
