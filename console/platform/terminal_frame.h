#pragma once
// What the terminal should show for the machine's screen: the cells and the
// cursor. No terminal here.
#include <cstddef>
#include <vector>

#include "console/platform/video_memory.h"

namespace ks {

class Machine;

// Video memory as displayed: the cells and, with `withPointer`, the mouse
// driver's text pointer applied to the cell under the pointer while it is
// shown (displayed word = (cell AND screen mask) XOR pointer mask).
//
// The terminal back end leaves the pointer out: the terminal shows its own,
// and with button-motion reports the drawn one would only move on clicks
// and drags, leaving a stale inverted cell behind.
std::vector<Cell> composeFrame(const Machine& m, bool withPointer);

// Cursor as the terminal shows it.
struct CursorLook {
  int row = 1;
  int col = 1;
  bool visible = true;
  bool block = false;  // a tall cursor (insert mode), else an underline
  bool operator==(const CursorLook&) const = default;
};
CursorLook cursorLookOf(const VideoMemory& v);

}  // namespace ks
