/*
 * Checks the mouse calls against the driver state they change and the events the virtual back end
 * queues. MouseReset comes first in most tests, because until it has found a driver the mouse
 * counts as absent and the queries give zeros. Callers work with cells counted from 1, while the
 * driver works with pixels counted from 0, eight to a cell, and much of the arithmetic here
 * converts between the two.
 */
#include "console/mouse.h"

#include <gtest/gtest.h>

#include "support/virtual_console.h"

namespace ks {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  test::VirtualConsole vc;
  Mouse& mouse = vc.con.mouse;
  MouseDriver& driver = vc.machine().mouse;
};

TEST_F(MouseTest, ResetFindsTheDriverAndHidesThePointerInTheMiddleEveryTime) {
  // The first round ends with the pointer moved and shown, so the second proves that a reset
  // undoes both.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(mouse.MouseReset(), -1);
    EXPECT_EQ(mouse.MousePresent(), -1);
    EXPECT_LT(driver.visibility, 0);
    EXPECT_EQ(driver.x, 320);
    EXPECT_EQ(driver.y, 100);
    mouse.MouseMoveTo(5, 5);
    mouse.MouseShow();
  }
}

TEST_F(MouseTest, StateInCellsDropsTheRemainder) {
  mouse.MouseReset();
  // Pixel 83 is 10 whole cells and 3 over, so column 11; pixel 15 is 1 cell and 7 over, so row 2.
  vc.backend.pushMouse(83, 15, button::kLeft);
  int col, row, buttons;
  mouse.MouseState(col, row, buttons);
  EXPECT_EQ(col, 11);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(buttons, 1);
  int x, y;
  mouse.MouseStatePixels(x, y, buttons);
  EXPECT_EQ(x, 83);
  EXPECT_EQ(y, 15);
}

TEST_F(MouseTest, PressesCountsSinceThePreviousCallPerButton) {
  mouse.MouseReset();
  for (int i = 0; i < 3; ++i) {
    vc.backend.pushMouseCell(4, 10 + i, button::kLeft);
    vc.backend.pushMouseCell(4, 10 + i, 0);
  }
  vc.backend.pushMouseCell(6, 2, button::kRight);
  int col, row, buttons;
  // Three presses, three releases and the right press make seven events, and the counts are
  // complete only when each has been polled.
  for (int i = 0; i < 7; ++i) mouse.MouseState(col, row, buttons);  // one event per poll
  int status, count, x, y;
  mouse.MousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 3);
  // Cell 12 spans pixels 88 to 95, and the event lies at 91, inside the cell.
  EXPECT_EQ(x, 12 * 8 - 5);  // the last press
  EXPECT_EQ(y, 4 * 8 - 5);
  // The status gives the buttons held now: the right button was pressed and not released.
  EXPECT_EQ(status, button::kRight);
  // Asking has set the left button's count back to zero, but not the right button's, which is
  // still 1 below.
  mouse.MousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 0);
  mouse.MousePresses(2, status, count, x, y);
  EXPECT_EQ(count, 1);
  mouse.MousePresses(3, status, count, x, y);
  EXPECT_EQ(count, 0);
}

TEST_F(MouseTest, ShowAndHideNest) {
  mouse.MouseReset();
  mouse.MouseShow();
  EXPECT_EQ(driver.visibility, 0);
  mouse.MouseShow();  // already visible: no change
  EXPECT_EQ(driver.visibility, 0);
  mouse.MouseHide();
  mouse.MouseHide();
  mouse.MouseShow();
  // Visibility is a counter that stops at 0 when shown. Two hides take it to -2, so one show
  // brings it only to -1 and the pointer stays hidden.
  EXPECT_EQ(driver.visibility, -1);
}

TEST_F(MouseTest, RangeConfinesThePointerToTheCellCorners) {
  mouse.MouseReset();
  mouse.MouseRange(3, 5, 10, 20);
  // Each limit is the first pixel of its cell: columns 5 and 20 give 4 * 8 = 32 and 19 * 8 = 152,
  // rows 3 and 10 give 16 and 72.
  EXPECT_EQ(driver.minX, 32);
  EXPECT_EQ(driver.maxX, 152);
  EXPECT_EQ(driver.minY, 16);
  EXPECT_EQ(driver.maxY, 72);
  mouse.MouseMoveTo(0, 500);
  EXPECT_EQ(driver.x, 32);
  EXPECT_EQ(driver.y, 72);
  mouse.MouseRange(10, 20, 3, 5);  // corners swapped: the same range
  EXPECT_EQ(driver.minX, 32);
  EXPECT_EQ(driver.maxY, 72);
}

struct MaskCase {
  int fg, bg;
  std::uint16_t screenMask, pointerMask;
};

TEST_F(MouseTest, PointerColourBuildsTheMasks) {
  mouse.MouseReset();
  // The high byte of each mask acts on the attribute, background in the upper digit and foreground
  // in the lower; the low byte leaves the character alone. A colour of -1 keeps what is there (F,
  // 0), -2 inverts it (7, 7), and a number replaces it (0, colour). Foreground 12 with background
  // -2 thus gives 0x70FF and 0x7C00. Background 15 is cut to 7.
  for (const MaskCase& c : {MaskCase{-2, -2, 0x77FF, 0x7700}, MaskCase{0, 15, 0x00FF, 0x7000},
                            MaskCase{15, 1, 0x00FF, 0x1F00}, MaskCase{-1, -1, 0xFFFF, 0x0000},
                            MaskCase{-1, 4, 0x0FFF, 0x4000}, MaskCase{12, -2, 0x70FF, 0x7C00}}) {
    mouse.MousePointerColour(c.fg, c.bg);
    EXPECT_EQ(driver.screenMask, c.screenMask) << c.fg << "," << c.bg;
    EXPECT_EQ(driver.pointerMask, c.pointerMask) << c.fg << "," << c.bg;
  }
}

TEST_F(MouseTest, WithoutADriverEverythingDoesNothingAndReportsZeros) {
  vc.backend.setMouseInstalled(false);
  EXPECT_EQ(mouse.MouseReset(), 0);
  EXPECT_EQ(mouse.MousePresent(), 0);
  const MouseDriver before = driver;
  mouse.MouseShow();
  mouse.MouseHide();
  mouse.MouseMoveTo(100, 100);
  mouse.MouseRange(2, 2, 3, 3);
  mouse.MousePointerColour(15, 1);
  EXPECT_EQ(driver.visibility, before.visibility);
  EXPECT_EQ(driver.x, before.x);
  EXPECT_EQ(driver.maxX, before.maxX);
  EXPECT_EQ(driver.screenMask, before.screenMask);
  vc.backend.pushMouseCell(3, 3, button::kLeft);
  // Starting from -1 makes results that the first call leaves unwritten show in the sum.
  int a = -1, b = -1, c = -1, d = -1;
  mouse.MouseState(a, b, c);
  EXPECT_EQ(a + b + c, 0);
  mouse.MouseStatePixels(a, b, c);
  EXPECT_EQ(a + b + c, 0);
  mouse.MousePresses(1, a, b, c, d);
  EXPECT_EQ(a + b + c + d, 0);
}

// A driver is installed here, but without a reset the queued press must not be reported.
TEST_F(MouseTest, BeforeAnyResetTheMouseIsAbsent) {
  vc.backend.pushMouseCell(3, 3, button::kLeft);
  int col = -1, row = -1, buttons = -1;
  mouse.MouseState(col, row, buttons);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(buttons, 0);
}

}  // namespace
}  // namespace ks
