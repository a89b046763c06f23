/*
 * Offers mouse services on top of the driver state in the machine. MouseReset has to find a driver
 * first: while present_ is false, the queries give zeros and the other calls change nothing.
 * Queries poll the machine before they read, whereas the setters only write the state. Positions
 * are kept in pixels and turned into cells counted from 1 where needed.
 */
#include "console/mouse.h"

#include <algorithm>
#include <utility>

namespace ks {

int Mouse::MouseReset() {
  // The back end tells at each poll whether a driver answers.
  m_.poll();
  present_ = m_.mouse.installed;
  if (!present_) return 0;
  MouseDriver& d = m_.mouse;
  // Hidden, one MouseShow away from 0, the value at which MouseShow stops counting up.
  d.visibility = -1;
  d.minX = 0;
  d.maxX = m_.video.cols() * cellWidth() - 1;
  d.minY = 0;
  d.maxY = m_.video.rows() * cellHeight() - 1;
  d.x = m_.video.cols() * cellWidth() / 2;
  d.y = m_.video.rows() * cellHeight() / 2;
  d.pressCount = {};
  d.pressX = {};
  d.pressY = {};
  d.screenMask = 0x77FF;
  d.pointerMask = 0x7700;
  return -1;
}

void Mouse::MouseShow() {
  if (present_ && m_.mouse.visibility < 0) ++m_.mouse.visibility;
}

void Mouse::MouseHide() {
  if (present_) --m_.mouse.visibility;
}

void Mouse::MouseState(int& col, int& row, int& buttons) {
  m_.poll();
  if (!present_) {
    col = row = buttons = 0;
    return;
  }
  // With cells 8 pixels wide, x 16 gives column 3.
  col = m_.mouse.x / cellWidth() + 1;
  row = m_.mouse.y / cellHeight() + 1;
  buttons = m_.mouse.buttons;
}

void Mouse::MouseStatePixels(int& x, int& y, int& buttons) {
  m_.poll();
  if (!present_) {
    x = y = buttons = 0;
    return;
  }
  x = m_.mouse.x;
  y = m_.mouse.y;
  buttons = m_.mouse.buttons;
}

void Mouse::MousePresses(int whichButton, int& status, int& count, int& x, int& y) {
  m_.poll();
  status = count = x = y = 0;
  if (!present_) return;
  // The button state is returned even when whichButton is out of range.
  status = m_.mouse.buttons;
  if (whichButton < 1 || whichButton > 3) return;
  const auto b = static_cast<std::size_t>(whichButton - 1);
  count = m_.mouse.pressCount[b];
  x = m_.mouse.pressX[b];
  y = m_.mouse.pressY[b];
  // Reading restarts the count for this button only.
  m_.mouse.pressCount[b] = 0;
}

void Mouse::MouseMoveTo(int x, int y) {
  if (!present_) return;
  m_.mouse.x = x;
  m_.mouse.y = y;
  m_.mouse.clampToRange();
}

void Mouse::MouseRange(int ulRow, int ulCol, int lrRow, int lrCol) {
  if (!present_) return;
  MouseDriver& d = m_.mouse;
  d.minX = (ulCol - 1) * cellWidth();
  d.maxX = (lrCol - 1) * cellWidth();
  d.minY = (ulRow - 1) * cellHeight();
  d.maxY = (lrRow - 1) * cellHeight();
  // The driver takes the two limits in either order.
  if (d.minX > d.maxX) std::swap(d.minX, d.maxX);
  if (d.minY > d.maxY) std::swap(d.minY, d.maxY);
  d.clampToRange();
}

void Mouse::MousePointerColour(int fg, int bg) {
  if (!present_) return;
  // displayed cell = (cell AND screenMask) XOR pointerMask; the character
  // byte always passes through unchanged.
  std::uint16_t screenMask = 0x00FF;
  std::uint16_t pointerMask = 0x0000;
  if (fg == -1) {
    screenMask |= 0x0F00;
  } else if (fg == -2) {
    screenMask |= 0x0700;
    pointerMask |= 0x0700;
  } else {
    // The colour replaces the old one, as its screenMask bits stay 0: fg 14 with bg 1 gives
    // pointerMask 0x1E00.
    pointerMask |= static_cast<std::uint16_t>((fg & 15) << 8);
  }
  if (bg == -1) {
    screenMask |= 0xF000;
  } else if (bg == -2) {
    screenMask |= 0x7000;
    pointerMask |= 0x7000;
  } else {
    pointerMask |= static_cast<std::uint16_t>((bg & 7) << 12);
  }
  m_.mouse.screenMask = screenMask;
  m_.mouse.pointerMask = pointerMask;
}

}  // namespace ks
