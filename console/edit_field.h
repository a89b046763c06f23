#pragma once
// A one-line input field: the user types or corrects a fixed-width line on
// the screen and the call returns with the key or click that ended it.
#include <string>

#include "console/console.h"

namespace ks {

// Exit codes beside the control keys (1-31), the printable character typed
// into the last column (32-255) and minus the scan code of an extended key
// the field does not handle (-1 ... -255).
namespace field_exit {
inline constexpr int kLeftClick = 1000;   // left button pressed outside the field
inline constexpr int kRightClick = 1001;  // right button pressed
inline constexpr int kMiddleClick = 1002; // middle button pressed
}  // namespace field_exit

// Edits `text` in the field at (row, column); its length is the field's
// width. On return text holds the field at full width (trailing blanks
// included), outLength counts up to the last non-blank, cursorColumn is
// where the cursor was. numberOnly 1 accepts only 0-9 + - . E e; upperCase 1
// turns a-z into A-Z. The field shows in editAttr while open and takes
// doneAttr when the call ends. A mouse click that ends the call overwrites
// row and column with the clicked cell. The caller's cursor shape decides
// the starting mode (4 or more scan lines tall: overtype) and is restored,
// as is the mouse pointer's visibility. An empty text returns at once with
// outLength and outExitCode 0.
void EditField(Console& con, std::string& text, int& outLength, int& outExitCode, int numberOnly, int upperCase,
               int doneAttr, int editAttr, int& row, int& column, int& cursorColumn);

}  // namespace ks
