// Mouse control of the edit window: one poll per call, the drag mode chosen
// by a press, and one step of that mode per call while a button is held.
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/keyboard.h"
#include "editor/qedit/help_screen.h"
#include "editor/qedit/mouse_state.h"
#include "editor/qedit/qedit.h"

namespace ks {
namespace {

constexpr double kFirstRepeatDelay = 0.3;  // after the first step on an arrow
constexpr double kRepeatDelay = 0.05;      // every later step

std::string MouseDoneKey() { return ExtendedKey(3); }
// A press in the text while a block is marked: captures the block.
std::string MouseCaptureKey() { return ExtendedKey(4); }

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

// Offsets of the scroll-bar thumbs, as the frame shows them for the cursor.
int VerticalThumb(const EditRecord& r) {
  if (r.LastLine < r.Rows || r.LastLine <= 0) return 0;
  return static_cast<int>(std::min<long>(static_cast<long>(r.CurLine) * (r.Rows - 3) / r.LastLine, r.Rows - 3));
}
int HorizontalSpan(const EditRecord& r) { return r.RightMargin != 0 ? r.RightMargin + 1 : 256; }
int HorizontalThumb(const EditRecord& r) {
  return std::min<int>(static_cast<int>(static_cast<long>(r.Cols - 10) * r.CurCol / HorizontalSpan(r)), r.Cols - 11);
}

class MousePoll {
 public:
  MousePoll(QEditEngine& e, std::string& key) : e_(e), r_(e.rec()), d_(e.drag), key_(key) {}

  bool Run();

 private:
  void Press();
  DragMode ModeAt(int row, int col) const;
  void Confine(DragMode mode);
  void Hold();
  void TextDrag();
  void FrameScroll();
  void VerticalThumbDrag();
  void HorizontalThumbDrag();
  void ResizeLowerRight();
  void ResizeUpperLeft();
  void Move();
  void Maximise();
  void MarginDrag();
  void RepeatStep();
  bool Due(double delay);
  void Changed() {
    key_ = MouseDoneKey();
    e_.RequestRepaint();
  }
  void Redraw() {
    e_.DrawWindow();
    Changed();
  }
  bool framed() const { return r_.Framed != 0; }
  bool moved() const { return row_ != d_.lastRow || col_ != d_.lastCol; }

  QEditEngine& e_;
  EditRecord& r_;
  MouseDragState& d_;
  std::string& key_;
  int row_ = 0;
  int col_ = 0;
};

bool MousePoll::Run() {
  Mouse& mouse = e_.con().mouse;
  int status = 0, count = 0, x = 0, y = 0;
  mouse.MousePresses(1, status, count, x, y);
  if (count == 0 && status == 0) {
    if (d_.confined) {
      mouse.MouseRange(1, 1, e_.screenRows(), 80);
      d_.confined = false;
    }
    d_.mode = DragMode::kNone;
    return false;
  }
  // With a button only held, the pointer is where the driver has it now (read
  // from the driver state, so that the call polls once).
  if (count == 0) {
    x = e_.con().machine.mouse.x;
    y = e_.con().machine.mouse.y;
  }
  row_ = y / e_.mouseCellHeight() + 1;
  col_ = x / MouseDriver::kUnitsPerCell + 1;
  r_.MouseRow = I16(row_);
  r_.MouseCol = I16(col_);
  r_.MouseClicks = I16(count);

  if (count > 0 && row_ == r_.ScreenRows && col_ >= 2 && col_ <= 8) {
    // The help label of the shell's status line.
    r_.MouseClicks = 0;
    d_.mode = DragMode::kNone;
    HelpScreen help(e_.con());
    help.Run();
    key_ = MouseDoneKey();
  } else if (count > 0) {
    Press();
    r_.MouseClicks = 0;
  } else {
    Hold();
  }
  d_.lastRow = row_;
  d_.lastCol = col_;
  return true;
}

DragMode MousePoll::ModeAt(int row, int col) const {
  const int top = r_.Top, left = r_.Left, rows = r_.Rows, cols = r_.Cols;
  if (row >= top && row < top + rows && col >= left && col < left + cols) return DragMode::kText;
  if (!framed()) return DragMode::kNone;
  const int right = left + cols;   // right frame column
  const int bottom = top + rows;   // bottom frame row
  if (col == right && row >= top && row < bottom) {
    if (row == top || row == bottom - 1) return DragMode::kScrollArrow;
    if (row == top + 1 + VerticalThumb(r_) && r_.Rows < r_.LastLine) return DragMode::kVerticalThumb;
    return DragMode::kNone;
  }
  if (row == bottom) {
    if (col == right) return DragMode::kResizeLowerRight;
    if (col == left + 8 || col == right - 1) return DragMode::kScrollArrow;
    if (col == left + 9 + HorizontalThumb(r_)) return DragMode::kHorizontalThumb;
    return DragMode::kNone;
  }
  if (row == top - 1) {
    if (col == left - 1) return DragMode::kResizeUpperLeft;
    if (col == right) return DragMode::kMaximise;
    const int icon = left + r_.RightMargin - r_.LeftCol;
    if (r_.RightMargin != 0 && col == icon && icon >= left && icon < right) return DragMode::kRightMargin;
    if (col < right) return DragMode::kMove;
    return DragMode::kNone;
  }
  if (col == left - 1 && row >= top && row < bottom) return DragMode::kMove;
  return DragMode::kNone;
}

void MousePoll::Confine(DragMode mode) {
  Mouse& mouse = e_.con().mouse;
  const int f = framed() ? 1 : 0;
  const int top = r_.Top, left = r_.Left, rows = r_.Rows, cols = r_.Cols;
  const int screenRows = e_.screenRows();
  bool confine = true;
  switch (mode) {
    case DragMode::kText:
      mouse.MouseRange(top - f, left - f, top + rows - 1 + f, left + cols - 1 + f);
      break;
    case DragMode::kVerticalThumb:
      mouse.MouseRange(top + 1, left + cols, top + rows - 2, left + cols);
      break;
    case DragMode::kHorizontalThumb:
      mouse.MouseRange(top + rows, left + 9, top + rows, left + cols - 2);
      break;
    case DragMode::kResizeLowerRight:
    case DragMode::kResizeUpperLeft:
      mouse.MouseRange(2, 1, screenRows - 1, 80);
      break;
    case DragMode::kRightMargin:
      mouse.MouseRange(top - 1, left, top - 1, left + cols - 1);
      break;
    case DragMode::kScrollArrow:
      mouse.MouseRange(row_, col_, row_, col_);
      break;
    case DragMode::kMove:
      // The whole frame stays on the screen, from row 2 to the row above the
      // last, while the window follows the pointer.
      mouse.MouseRange(row_ - (top - 1 - 2), col_ - (left - 1 - 1), row_ + (screenRows - 1 - (top + rows)),
                       col_ + (80 - (left + cols)));
      break;
    default:
      confine = false;
      break;
  }
  if (confine) d_.confined = true;
}

void MousePoll::Press() {
  d_.mode = ModeAt(row_, col_);
  Confine(d_.mode);
  d_.repeatDelay = 0;
  switch (d_.mode) {
    case DragMode::kText:
      r_.CurLine = I16(std::min(row_ - r_.Top + r_.TopLine, std::max(e_.UB(), 1)));
      // A widened window may show columns past the last a line can have.
      r_.CurCol = I16(std::min(col_ - r_.Left + r_.LeftCol, 256));
      d_.pressLine = r_.CurLine;
      d_.pressCol = r_.CurCol;
      d_.pressTopLine = r_.TopLine;
      d_.pressLeftCol = r_.LeftCol;
      key_ = e_.blocks.Marking() ? MouseCaptureKey() : MouseDoneKey();
      break;
    case DragMode::kMaximise:
      Maximise();
      break;
    case DragMode::kNone:
    case DragMode::kScrollArrow:
      // The first step comes at once, so that a click steps once.
      if (framed()) {
        RepeatStep();
        d_.lastStepTime = e_.con().machine.timeOfDay();
        d_.repeatDelay = d_.mode == DragMode::kScrollArrow ? kFirstRepeatDelay : kRepeatDelay;
      }
      break;
    default:
      break;
  }
}

void MousePoll::Hold() {
  switch (d_.mode) {
    case DragMode::kText: TextDrag(); break;
    case DragMode::kVerticalThumb: VerticalThumbDrag(); break;
    case DragMode::kHorizontalThumb: HorizontalThumbDrag(); break;
    case DragMode::kResizeLowerRight: ResizeLowerRight(); break;
    case DragMode::kResizeUpperLeft: ResizeUpperLeft(); break;
    case DragMode::kMove: Move(); break;
    case DragMode::kMaximise: break;
    case DragMode::kRightMargin: MarginDrag(); break;
    case DragMode::kNone:
    case DragMode::kScrollArrow:
      if (framed() && Due(d_.repeatDelay)) {
        RepeatStep();
        d_.repeatDelay = kRepeatDelay;
      }
      break;
  }
}

// True (and the step time taken) when more than `delay` seconds passed since
// the last step, or the clock passed midnight.
bool MousePoll::Due(double delay) {
  const double now = e_.con().machine.timeOfDay();
  if (now - d_.lastStepTime > delay || now < d_.lastStepTime) {
    d_.lastStepTime = now;
    return true;
  }
  return false;
}

void MousePoll::TextDrag() {
  if (moved()) {
    BlockState& bs = e_.blocks;
    if (!bs.Marking()) {
      bs.Begin(d_.pressLine, d_.pressCol, d_.pressTopLine, d_.pressLeftCol);
      r_.BlkShown = -1;
    }
    r_.CurLine = I16(std::clamp(row_ - r_.Top + r_.TopLine, static_cast<int>(r_.TopLine),
                                std::min(r_.TopLine + r_.Rows - 1, std::max(e_.UB(), 1))));
    r_.CurCol = I16(std::min(std::clamp(col_ - r_.Left + r_.LeftCol, static_cast<int>(r_.LeftCol), r_.LeftCol + r_.Cols - 1), 256));
    Changed();
  }
  FrameScroll();
}

// The pointer resting on the frame beside the text scrolls the view one step
// every 0.05 seconds.
void MousePoll::FrameScroll() {
  if (!framed()) return;
  const bool up = row_ == r_.Top - 1, down = row_ == r_.Top + r_.Rows;
  const bool left = col_ == r_.Left - 1, right = col_ == r_.Left + r_.Cols;
  if (!(up || down || left || right) || !Due(kRepeatDelay)) return;
  if (up) {
    r_.CurLine = I16(r_.TopLine - 1);
    e_.StepUp();
  } else if (down) {
    r_.CurLine = I16(r_.TopLine + r_.Rows);
    e_.StepDown();
  }
  if (left) {
    r_.CurCol = I16(r_.LeftCol - 1);
    e_.StepLeft();
  } else if (right) {
    r_.CurCol = I16(r_.LeftCol + r_.Cols);
    e_.StepRight();
  }
  Changed();
}

void MousePoll::VerticalThumbDrag() {
  if (row_ == d_.lastRow || r_.LastLine <= 0) return;
  const long line = static_cast<long>(row_ - r_.Top - 1) * r_.LastLine / std::max(r_.Rows - 3, 1) + 1;
  r_.CurLine = I16(static_cast<int>(std::min<long>(line, r_.LastLine)));
  if (row_ > d_.lastRow)
    r_.TopLine = I16(std::max(1, std::min<int>(std::max(r_.TopLine, r_.CurLine), r_.LastLine - r_.Rows + 2)));
  else
    r_.TopLine = I16(std::max(1, std::min<int>(r_.TopLine, r_.CurLine - r_.Rows + 1)));
  e_.JumpToCursor();
  Changed();
}

void MousePoll::HorizontalThumbDrag() {
  if (col_ == d_.lastCol) return;
  const int span = HorizontalSpan(r_);
  r_.CurCol = I16(std::clamp((col_ - r_.Left - 9) * span / std::max(r_.Cols - 10, 1) + 1, 1, 256));
  if (col_ > d_.lastCol)
    r_.LeftCol = I16(std::max(1, std::min<int>(std::max(r_.LeftCol, r_.CurCol), span - r_.Cols)));
  else
    r_.LeftCol = I16(std::max(1, std::min<int>(r_.LeftCol, r_.CurCol - r_.Cols + 1)));
  e_.JumpToCursor();
  Changed();
}

void MousePoll::ResizeLowerRight() {
  if (!moved()) return;
  r_.Cols = I16(std::max(col_ - r_.Left, 11));
  r_.Left = I16(std::max(col_ - r_.Cols, 2));
  r_.Rows = I16(std::max(row_ - r_.Top, 3));
  r_.Top = I16(std::max(row_ - r_.Rows, 3));
  Redraw();
}

void MousePoll::ResizeUpperLeft() {
  if (!moved()) return;
  const int right = r_.Left + r_.Cols;
  const int bottom = r_.Top + r_.Rows;
  r_.Left = I16(std::min(col_ + 1, 69));
  r_.Cols = I16(std::max(right - r_.Left, 11));
  r_.Top = I16(std::min(row_ + 1, e_.screenRows() - 4));
  r_.Rows = I16(std::max(bottom - r_.Top, 3));
  Redraw();
}

void MousePoll::Move() {
  if (!moved()) return;
  r_.Left = I16(r_.Left + col_ - d_.lastCol);
  r_.Top = I16(r_.Top + row_ - d_.lastRow);
  Redraw();
}

void MousePoll::Maximise() {
  r_.Left = 2;
  r_.Cols = 78;
  r_.Top = 3;
  r_.Rows = I16(e_.screenRows() - 4);
  Redraw();
}

void MousePoll::MarginDrag() {
  if (col_ == d_.lastCol) return;
  r_.RightMargin = I16(std::clamp(col_ - r_.Left + r_.LeftCol, 10, 255));
  e_.BuildMarkedRuler();
  e_.ShowRuler();
  e_.RewrapAll(1);
  e_.setPreviousMargin(r_.RightMargin);
  r_.CurCol = I16(std::min<int>(r_.CurCol, r_.RightMargin));
  if (r_.LastLine != 0) r_.Changed = -1;
  Changed();
}

// One step of an arrow or the track under the pointer.
void MousePoll::RepeatStep() {
  const int top = r_.Top, left = r_.Left, rows = r_.Rows, cols = r_.Cols;
  // The arrows are the cells named; the rest of the right frame column and
  // of the bottom frame row pages towards the pointer, the corners too.
  if (col_ == left + cols && row_ >= top - 1 && row_ <= top + rows) {
    const int thumbRow = top + 1 + VerticalThumb(r_);
    if (row_ == top) {
      if (r_.TopLine > 1) {
        r_.TopLine = I16(r_.TopLine - 1);
        r_.CurLine = I16(std::min(r_.CurLine, I16(r_.TopLine + rows - 1)));
        Changed();
      }
    } else if (row_ == top + rows - 1) {
      if (r_.TopLine < e_.UB() - rows + 1) {
        r_.TopLine = I16(r_.TopLine + 1);
        r_.CurLine = I16(std::max(r_.CurLine, r_.TopLine));
        Changed();
      }
    } else if (row_ < thumbRow) {
      key_ = ExtendedKey(scan::kPgUp);
    } else if (row_ > thumbRow) {
      key_ = ExtendedKey(scan::kPgDn);
    }
    return;
  }
  if (row_ != top + rows) return;
  const int thumbCol = left + 9 + HorizontalThumb(r_);
  if (col_ == left + 8) {
    if (r_.LeftCol > 1) {
      r_.LeftCol = I16(r_.LeftCol - 1);
      r_.CurCol = I16(std::min(r_.CurCol, I16(r_.LeftCol + cols - 1)));
      Changed();
    }
  } else if (col_ == left + cols - 1) {
    if (r_.LeftCol < 256 - cols) {
      r_.LeftCol = I16(r_.LeftCol + 1);
      r_.CurCol = I16(std::max(r_.CurCol, r_.LeftCol));
      Changed();
    }
  } else if (col_ < thumbCol) {
    r_.LeftCol = I16(std::max(r_.LeftCol - cols, 1));
    r_.CurCol = I16(std::max(r_.CurCol - cols, 1));
    Changed();
  } else if (col_ > thumbCol) {
    const int end = r_.RightMargin != 0 ? std::max(1, r_.RightMargin - cols) : 256 - cols;
    r_.LeftCol = I16(std::min(r_.LeftCol + cols, end));
    r_.CurCol = I16(std::min(r_.CurCol + cols, end));
    Changed();
  }
}

}  // namespace

bool PollMouse(QEditEngine& engine, std::string& key) {
  // A key read in this call goes first; the driver keeps counting presses,
  // so the mouse is looked at on the next call and nothing is lost.
  if (!key.empty()) return false;
  MousePoll poll(engine, key);
  return poll.Run();
}

}  // namespace ks
