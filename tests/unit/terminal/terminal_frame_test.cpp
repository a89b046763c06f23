/*
 * Builds a machine on a virtual backend, sets its video and mouse state by hand, and checks what
 * the frame code derives from it. One test composes whole frames and looks up cells by screen
 * position, the other reduces the cursor registers to position, visibility and shape.
 */
#include "console/platform/terminal_frame.h"

#include <gtest/gtest.h>

#include "console/platform/machine.h"
#include "console/platform/virtual_backend.h"

namespace ks {
namespace {

// The backend is declared before the machine because members are built in that order and the
// machine is constructed from it.
struct FrameTest : ::testing::Test {
  VirtualBackend backend;
  Machine m{backend};
  std::size_t index(int row, int col) { return static_cast<std::size_t>((row - 1) * 80 + col - 1); }
};

// The cell is ANDed with the screen mask and then XORed with the pointer mask, so 0x1E & 0x77 =
// 0x16, and 0x16 ^ 0x77 = 0x61. The low byte passes both masks unchanged, which keeps the 'A'.
TEST_F(FrameTest, PointerAppliesTheDriverMasksToItsCell) {
  m.video.at(2, 11) = Cell{'A', 0x1E};
  m.mouse.x = 83;  // column 11
  m.mouse.y = 11;  // row 2
  m.mouse.screenMask = 0x77FF;
  m.mouse.pointerMask = 0x7700;
  m.mouse.visibility = -1;
  EXPECT_EQ(composeFrame(m, true)[index(2, 11)], (Cell{'A', 0x1E}));  // hidden: untouched
  m.mouse.visibility = 0;
  const auto frame = composeFrame(m, true);
  EXPECT_EQ(frame[index(2, 11)], (Cell{'A', 0x61}));  // colours inverted, intensity and blink cleared
  EXPECT_EQ(frame[index(2, 12)], (Cell{' ', 7}));
  EXPECT_EQ(composeFrame(m, false)[index(2, 11)], (Cell{'A', 0x1E}));  // left out
  m.mouse.installed = false;
  EXPECT_EQ(composeFrame(m, true)[index(2, 11)], (Cell{'A', 0x1E}));
}

TEST_F(FrameTest, CursorLook) {
  m.video.cursorRow = 5;
  m.video.cursorCol = 7;
  m.video.cursorStart = 6;
  m.video.cursorEnd = 7;
  EXPECT_EQ(cursorLookOf(m.video), (CursorLook{5, 7, true, false}));
  m.video.cursorStart = 0;
  EXPECT_EQ(cursorLookOf(m.video), (CursorLook{5, 7, true, true}));
  m.video.cursorStart = 0x20;  // the BIOS way of hiding it
  EXPECT_FALSE(cursorLookOf(m.video).visible);
  m.video.cursorStart = 6;
  m.video.cursorVisible = false;
  EXPECT_FALSE(cursorLookOf(m.video).visible);
  m.video.cursorVisible = true;
  m.video.cursorRow = 26;  // off the screen
  EXPECT_FALSE(cursorLookOf(m.video).visible);
}

}  // namespace
}  // namespace ks
