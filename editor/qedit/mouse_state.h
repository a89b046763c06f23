#pragma once
// Mouse control of the edit window: the drag state kept between calls, and
// the poll the engine makes once per call.
//
// A press chooses a drag mode from where it lands; the mode stays while a
// button is held and each later call carries out one step of it; releasing
// every button ends it and frees the pointer.
#include <string>

namespace ks {

class QEditEngine;

// What a press on the window chooses.
enum class DragMode {
  kNone = 0,        // no mode: elsewhere, or a scroll-bar track away from the thumb
  kText = 1,        // cursor placement and marking
  kVerticalThumb = 2,
  kHorizontalThumb = 3,
  kResizeLowerRight = 4,
  kResizeUpperLeft = 5,
  kRightMargin = 6,
  kScrollArrow = 7,
  kMove = 8,
  kMaximise = 9,
};

struct MouseDragState {
  DragMode mode = DragMode::kNone;
  int lastRow = 0;  // pointer cell at the previous poll
  int lastCol = 0;
  // Repeat steps of the arrows, the track and the frame while marking.
  double lastStepTime = 0;  // seconds since midnight
  double repeatDelay = 0;
  bool confined = false;  // the pointer is held inside a rectangle
  // The cell of the last press in the text and the view then: the anchor of
  // a marking begun by dragging.
  int pressLine = 0;
  int pressCol = 0;
  int pressTopLine = 1;
  int pressLeftCol = 1;
};

// Polls the mouse once after the next key was read and carries out what a
// press or a held button asks for. Returns true when there was mouse
// activity; the key may be replaced (for example by (0, 3)).
bool PollMouse(QEditEngine& engine, std::string& key);

}  // namespace ks
