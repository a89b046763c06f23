#pragma once
// Mouse services over the machine's mouse driver.
//
// Positions are in mouse units, 8 per text cell each way. Until MouseReset
// finds a driver, every operation does nothing and reports zeros.
#include "console/platform/machine.h"

namespace ks {

// Bits of the button state.
namespace button {
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 4;
}  // namespace button

class Mouse {
 public:
  explicit Mouse(Machine& m) : m_(m) {}

  // Resets the driver: pointer hidden and put in the middle of the screen,
  // range the whole screen, press counts cleared. Returns -1 when a driver
  // answered, else 0, and sets the mouse-present flag to match.
  int MouseReset();
  // -1 after a MouseReset that found a driver, else 0.
  int MousePresent() const { return present_ ? -1 : 0; }

  // Show and hide nest: each show undoes one hide; a show while the pointer
  // is visible changes nothing.
  void MouseShow();
  void MouseHide();

  // Polls once. Pointer position in text cells counted from 1, and the
  // buttons now down (bit 0 left, bit 1 right, bit 2 middle).
  void MouseState(int& col, int& row, int& buttons);
  // Polls once. The same in mouse units.
  void MouseStatePixels(int& x, int& y, int& buttons);
  // Polls once. status = buttons now down; count = presses of `whichButton`
  // (1 left, 2 right, 3 middle) since the previous call for it; x, y = mouse
  // units of the last of those presses.
  void MousePresses(int whichButton, int& status, int& count, int& x, int& y);

  void MouseMoveTo(int x, int y);
  // Confines the pointer to the text rectangle (cell corners in units).
  void MouseRange(int ulRow, int ulCol, int lrRow, int lrCol);
  // Colours of the text pointer: fg 0-15 and bg 0-7; -1 keeps that half of
  // the cell's attribute, -2 inverts it.
  void MousePointerColour(int fg, int bg);

 private:
  static int cellWidth() { return MouseDriver::kUnitsPerCell; }
  static int cellHeight() { return MouseDriver::kUnitsPerCell; }

  Machine& m_;
  bool present_ = false;
};

}  // namespace ks
