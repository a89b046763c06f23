#pragma once
// What the terminal should show for the machine's screen, and the record of
// what it shows now, so that only changed cells are sent. No terminal here.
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

// The cells the terminal was last sent. Everything starts out "unknown",
// so the first frame is sent whole.
class ScreenShadow {
 public:
  // Forgets what the terminal shows (after a resize or a clear).
  void invalidate() { sent_.clear(); }

  // Calls fn(index) for every cell of `frame` that differs from what was
  // sent, and records the frame as sent. Returns the number of such cells.
  template <typename Fn>
  std::size_t update(const std::vector<Cell>& frame, Fn&& fn) {
    const bool all = sent_.size() != frame.size();
    if (all) sent_.assign(frame.size(), Cell{});
    std::size_t changed = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (all || !(frame[i] == sent_[i])) {
        fn(i);
        sent_[i] = frame[i];
        ++changed;
      }
    }
    return changed;
  }

 private:
  std::vector<Cell> sent_;
};

}  // namespace ks
