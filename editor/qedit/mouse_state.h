#pragma once
// Mouse control of the edit window: the drag state kept between calls, and
// the poll the engine makes once per call.
#include <string>

namespace ks {

class QEditEngine;

struct MouseDragState {
  int mode = 0;  // drag mode chosen at the last press, 0 = none
};

// Polls the mouse once after the next key was read and carries out what a
// press or a held button asks for. Returns true when there was mouse
// activity; the key may be replaced (for example by (0, 3)).
bool PollMouse(QEditEngine& engine, std::string& key);

}  // namespace ks
