// Drawing the edit window: the frame with ruler, icons, scroll bars and
// line/column fields, the text area, and the two ways the view follows the
// cursor (a jump with a full repaint, or stepwise scrolling of the screen).
#include <algorithm>
#include <cstdint>

#include "editor/qedit/qedit.h"

namespace ks {

namespace {

constexpr int kRulerLength = 260;
constexpr int kBarAttr = 112;  // ruler, scroll bars and fields
constexpr int kKeepAttr = -1;  // characters only, colours stay

constexpr char kDiamond = 4;
constexpr char kThumb = 8;
constexpr char kMarginLeft = 16;
constexpr char kMarginRight = 17;
constexpr char kArrowUp = 24;
constexpr char kArrowDown = 25;
constexpr char kArrowRight = 26;
constexpr char kArrowLeft = 27;
constexpr char kTrack = static_cast<char>(176);
constexpr char kVertical = static_cast<char>(179);
constexpr char kCornerTopRight = static_cast<char>(191);
constexpr char kCornerBottomLeft = static_cast<char>(192);
constexpr char kTickSmall = static_cast<char>(194);
constexpr char kTickHalf = static_cast<char>(197);

// Characters firstCol .. firstCol+width-1 of s, blank-padded to width.
std::string Slice(const std::string& s, int firstCol, int width) {
  std::string out;
  if (width <= 0) return out;
  out.reserve(static_cast<std::size_t>(width));
  if (firstCol >= 1 && firstCol <= static_cast<int>(s.size())) {
    out.append(s, static_cast<std::size_t>(firstCol - 1), static_cast<std::size_t>(width));
  }
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// Number right-justified in a field of `width` characters (the rightmost
// digits when it does not fit).
std::string RightJustified(int n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) >= width) return s.substr(s.size() - static_cast<std::size_t>(width));
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

}  // namespace

void QEditEngine::BuildRulers() {
  plainRuler_.assign(kRulerLength, kTickSmall);
  for (int k = 0; k < kRulerLength; k += 10) {
    plainRuler_[static_cast<std::size_t>(k)] = static_cast<char>('0' + (k % 100) / 10);
    plainRuler_[static_cast<std::size_t>(k + 5)] = kTickHalf;
  }
  markedRuler_ = plainRuler_;
}

void QEditEngine::BuildMarkedRuler() {
  if (plainRuler_.size() != kRulerLength) BuildRulers();
  markedRuler_ = plainRuler_;
  const int m = rec_->RightMargin;
  if (m != 0) {
    markedRuler_[1] = kMarginLeft;
    if (m + 1 <= kRulerLength) markedRuler_[static_cast<std::size_t>(m)] = kMarginRight;
  }
}

// Writes text from (row, col) but never past column 80 or outside the screen.
void QEditEngine::PutClipped(std::string_view text, int row, int col, int attr) {
  if (row < 1 || row > con_.machine.video.rows() || text.empty()) return;
  int first = 0;
  if (col < 1) first = 1 - col;
  if (first >= static_cast<int>(text.size())) return;
  const int startCol = col + first;
  if (startCol > 80) return;
  const int count = std::min(static_cast<int>(text.size()) - first, 81 - startCol);
  con_.screen.PutText(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)), row, startCol, attr);
}

void QEditEngine::ShowTextRow(int row, int line, int firstCol, int width, int attr) {
  if (width <= 0) return;
  static const std::string kEmpty;
  const std::string& s = (line >= 1 && line <= UB()) ? (*lines_)[line] : kEmpty;
  // The line's characters from firstCol, then blanks to the width; written
  // straight from the line, as this runs for every row of every repaint.
  std::string_view text;
  if (firstCol >= 1 && firstCol <= static_cast<int>(s.size()))
    text = std::string_view(s).substr(static_cast<std::size_t>(firstCol - 1), static_cast<std::size_t>(width));
  const int col = rec_->Left + (firstCol - rec_->LeftCol);
  const int shown = static_cast<int>(text.size());
  if (shown > 0) PutClipped(text, row, col, attr);
  static const std::string kBlanks(256, ' ');
  for (int at = shown; at < width;) {
    const int n = std::min(width - at, static_cast<int>(kBlanks.size()));
    PutClipped(std::string_view(kBlanks).substr(0, static_cast<std::size_t>(n)), row, col + at, attr);
    at += n;
  }
}

void QEditEngine::PaintText() {
  const EditRecord& r = *rec_;
  for (int i = 0; i < r.Rows; ++i) ShowTextRow(r.Top + i, r.TopLine + i, r.LeftCol, r.Cols, r.TextAttr);
  repainted_ = true;
  shownTopLine_ = r.TopLine;
  shownLeftCol_ = r.LeftCol;
}

void QEditEngine::ReprintCursorLine(int attr) {
  const EditRecord& r = *rec_;
  const int row = r.Top + r.CurLine - r.TopLine;
  if (row < r.Top || row >= r.Top + r.Rows) return;
  ShowTextRow(row, r.CurLine, r.LeftCol, r.Cols, attr);
}

void QEditEngine::ShowRuler() {
  const EditRecord& r = *rec_;
  if (r.Framed == 0) return;
  PutClipped(Slice(markedRuler_, r.LeftCol + 1, r.Cols), r.Top - 1, r.Left, kBarAttr);
  rulerLeftCol_ = r.LeftCol;
}

// Gives back the background wherever the frame last drawn reaches beyond
// the new one: the strips above, below, left and right of the new frame.
void QEditEngine::RestoreUncovered(int r1, int c1, int r2, int c2) {
  if (background_.empty()) return;
  const int screenRows = std::min(bgRows_, con_.machine.video.rows());
  auto restore = [&](int top, int left, int bottom, int right) {
    top = std::max(top, 1);
    left = std::max(left, 1);
    bottom = std::min(bottom, screenRows);
    right = std::min(right, 80);
    if (top > bottom || left > right) return;
    const std::size_t offset = static_cast<std::size_t>(top - 1) * 80 + static_cast<std::size_t>(left - 1);
    con_.screen.RestoreBoxPart(top, left, bottom, right, 80, background_, offset);
  };
  const int R1 = outerTop_, C1 = outerLeft_, R2 = outerBottom_, C2 = outerRight_;
  restore(R1, C1, std::min(R2, r1 - 1), C2);
  restore(std::max(R1, r2 + 1), C1, R2, C2);
  const int midTop = std::max(R1, r1), midBottom = std::min(R2, r2);
  restore(midTop, C1, midBottom, std::min(C2, c1 - 1));
  restore(midTop, std::max(C1, c2 + 1), midBottom, C2);
}

void QEditEngine::DrawWindow() {
  EditRecord& r = *rec_;
  const bool framed = r.Framed != 0;
  const int f = framed ? 1 : 0;
  const int top = r.Top - f, left = r.Left - f;
  const int bottom = r.Top + r.Rows - 1 + f, right = r.Left + r.Cols - 1 + f;
  RestoreUncovered(top, left, bottom, right);
  outerTop_ = top;
  outerLeft_ = left;
  outerBottom_ = bottom;
  outerRight_ = right;

  if (!framed) {
    redraw_ = true;
  } else {
    const int fa = frameAttr_;
    // Top frame row: diamond, ruler, the top-right icon.
    PutClipped(std::string(1, kDiamond), r.Top - 1, r.Left - 1, fa);
    ShowRuler();
    const bool largest = r.Rows >= r.ScreenRows - 4 && r.Cols >= 78;
    const char icon = (r.MousePresent != 0 && !largest) ? kArrowUp : kCornerTopRight;
    PutClipped(std::string(1, icon), r.Top - 1, r.Left + r.Cols, fa);
    // Text rows between the left edge and the vertical scroll bar.
    for (int i = 0; i < r.Rows; ++i) {
      const int row = r.Top + i;
      PutClipped(std::string(1, kVertical), row, r.Left - 1, fa);
      ShowTextRow(row, r.TopLine + i, r.LeftCol, r.Cols, r.TextAttr);
      char bar = kTrack;
      if (i == 0) bar = kArrowUp;
      if (i == r.Rows - 1) bar = kArrowDown;
      PutClipped(std::string(1, bar), row, r.Left + r.Cols, kBarAttr);
    }
    // Bottom frame row: corner, fields, horizontal scroll bar, resize corner.
    const int bottomRow = r.Top + r.Rows;
    PutClipped(std::string(1, kCornerBottomLeft), bottomRow, r.Left - 1, fa);
    PutClipped(":", bottomRow, r.Left + 4, kBarAttr);
    std::string bar(1, kArrowLeft);
    bar.append(static_cast<std::size_t>(std::max(r.Cols - 10, 0)), kTrack);
    bar.push_back(kArrowRight);
    PutClipped(bar, bottomRow, r.Left + 8, kBarAttr);
    PutClipped(std::string(1, kDiamond), bottomRow, r.Left + r.Cols, fa);
    repainted_ = true;
    shownTopLine_ = r.TopLine;
    shownLeftCol_ = r.LeftCol;
  }
  shownLine_ = -1;
  shownCol_ = -1;

  // The cursor comes back inside the window; the thumbs count as unset.
  r.CurLine = static_cast<std::int16_t>(std::min<int>(r.CurLine, r.TopLine + r.Rows - 1));
  r.CurCol = static_cast<std::int16_t>(std::min<int>(r.CurCol, r.LeftCol + r.Cols - 1));
  vThumb_ = 0;
  hThumb_ = 0;
}

void QEditEngine::ShowLineField() {
  const EditRecord& r = *rec_;
  PutClipped(RightJustified(r.CurLine, 4), r.Top + r.Rows, r.Left, kBarAttr);
  int t = 0;
  if (r.LastLine >= r.Rows && r.LastLine > 0) {
    const long product = static_cast<long>(r.CurLine) * (r.Rows - 3);
    t = static_cast<int>(std::min<long>(product / r.LastLine, r.Rows - 3));
  }
  const int col = r.Left + r.Cols;
  PutClipped(std::string(1, kTrack), r.Top + 1 + vThumb_, col, kBarAttr);
  PutClipped(std::string(1, kThumb), r.Top + 1 + t, col, kBarAttr);
  vThumb_ = t;
  shownLine_ = r.CurLine;
  shownLastLine_ = r.LastLine;
}

void QEditEngine::ShowColField() {
  const EditRecord& r = *rec_;
  const int row = r.Top + r.Rows;
  PutClipped(RightJustified(r.CurCol, 3), row, r.Left + 5, kBarAttr);
  const int d = r.RightMargin != 0 ? r.RightMargin + 1 : 256;
  const int h = std::max(0, std::min((r.Cols - 10) * r.CurCol / d, r.Cols - 11));
  PutClipped(std::string(1, kTrack), row, r.Left + 9 + hThumb_, kBarAttr);
  PutClipped(std::string(1, kThumb), row, r.Left + 9 + h, kBarAttr);
  hThumb_ = h;
  shownCol_ = r.CurCol;
}

void QEditEngine::AfterKeyPass() {
  EditRecord& r = *rec_;
  if (redraw_ || (!blocks.Marking() && r.BlkShown != 0)) {
    PaintText();
    redraw_ = false;
    if (!blocks.Marking()) r.BlkShown = 0;
  }
  if (r.Framed != 0) {
    // The thumb's place depends on the text's length too.
    if (r.CurLine != shownLine_ || r.LastLine != shownLastLine_ || repainted_) ShowLineField();
    if (r.CurCol != shownCol_ || repainted_) ShowColField();
    if (r.LeftCol != rulerLeftCol_) ShowRuler();
  }
  repainted_ = false;
  shownTopLine_ = r.TopLine;
  shownLeftCol_ = r.LeftCol;
  PlaceCursor();
  UpdateMarking(*this);
}

void QEditEngine::SetCursorShape() {
  if (typingMode_ == -1) {
    con_.screen.SetCursorShape(cursorHeight_ - 1, cursorHeight_);
  } else {
    con_.screen.SetCursorShape(cursorHeight_ / 2, cursorHeight_);
  }
}

// --- Keeping the cursor visible ---

void QEditEngine::JumpToCursor() {
  EditRecord& r = *rec_;
  const int leftCol = r.LeftCol, topLine = r.TopLine;
  if (r.CurCol >= r.LeftCol + r.Cols) {
    r.LeftCol = static_cast<std::int16_t>(r.CurCol - r.Cols + 1);
  } else if (r.CurCol < r.LeftCol) {
    r.LeftCol = static_cast<std::int16_t>(std::max(1, r.CurCol - r.Cols + 1));
  }
  if (r.CurLine >= r.TopLine + r.Rows) {
    r.TopLine = static_cast<std::int16_t>(r.CurLine - r.Rows + 1);
  } else if (r.CurLine < r.TopLine) {
    r.TopLine = r.CurLine;
  }
  if (r.LeftCol != leftCol || r.TopLine != topLine) redraw_ = true;
}

void QEditEngine::StepDown() {
  EditRecord& r = *rec_;
  r.CurLine = static_cast<std::int16_t>(std::min<int>(r.CurLine, UB()));
  const int n = r.CurLine - r.TopLine - r.Rows + 1;
  if (n <= 0) return;
  r.TopLine = static_cast<std::int16_t>(r.TopLine + n);
  if (redraw_) return;  // a full repaint follows anyway
  const int bottom = r.Top + r.Rows - 1;
  con_.screen.ScrollBoxUp(r.Top, r.Left, bottom, r.Left + r.Cols - 1, std::min(n, static_cast<int>(r.Rows)));
  for (int i = std::max(0, r.Rows - n); i < r.Rows; ++i) {
    ShowTextRow(r.Top + i, r.TopLine + i, r.LeftCol, r.Cols, kKeepAttr);
  }
}

void QEditEngine::StepUp() {
  EditRecord& r = *rec_;
  if (r.CurLine < 1) r.CurLine = 1;
  const int n = r.TopLine - r.CurLine;
  if (n <= 0) return;
  r.TopLine = static_cast<std::int16_t>(r.TopLine - n);
  if (redraw_) return;
  con_.screen.ScrollBoxDown(r.Top, r.Left, r.Top + r.Rows - 1, r.Left + r.Cols - 1, std::min(n, static_cast<int>(r.Rows)));
  for (int i = 0; i < std::min(n, static_cast<int>(r.Rows)); ++i) {
    ShowTextRow(r.Top + i, r.TopLine + i, r.LeftCol, r.Cols, kKeepAttr);
  }
}

void QEditEngine::StepLeft() {
  EditRecord& r = *rec_;
  if (r.CurCol < 1) r.CurCol = 1;
  const int n = r.LeftCol - r.CurCol;
  if (n <= 0) return;
  r.LeftCol = static_cast<std::int16_t>(r.LeftCol - n);
  if (redraw_) return;
  const int w = std::min(n, static_cast<int>(r.Cols));
  con_.screen.ScrollBoxRight(r.Top, r.Left, r.Top + r.Rows - 1, r.Left + r.Cols - 1, w);
  ShowTextColumns(r.LeftCol, w);
}

void QEditEngine::StepRight() {
  EditRecord& r = *rec_;
  if (r.CurCol > 255) r.CurCol = 255;
  const int n = r.CurCol - r.LeftCol - r.Cols + 1;
  if (n <= 0) return;
  r.LeftCol = static_cast<std::int16_t>(r.LeftCol + n);
  if (redraw_) return;
  const int w = std::min(n, static_cast<int>(r.Cols));
  con_.screen.ScrollBoxLeft(r.Top, r.Left, r.Top + r.Rows - 1, r.Left + r.Cols - 1, w);
  // Of a window reaching past the screen's right edge, the columns that
  // come in are the last ones the screen shows.
  const int lastShown = std::min(r.Left + r.Cols - 1, 80);
  const int shownIn = std::min(w, lastShown - r.Left + 1);
  if (shownIn > 0) ShowTextColumns(r.LeftCol + (lastShown - shownIn + 1 - r.Left), shownIn);
}

// The text columns firstCol .. firstCol + width - 1 on every row of the
// window, in the colours already there: what a sideways step uncovers, as
// a block rather than a call per row.
void QEditEngine::ShowTextColumns(int firstCol, int width) {
  const EditRecord& r = *rec_;
  const int col = r.Left + (firstCol - r.LeftCol);
  const bool onScreen = r.Top >= 1 && col >= 1 && col + width - 1 <= 80 && r.Top + r.Rows - 1 <= con_.machine.video.rows();
  if (!onScreen) {  // a window partly off the screen: row by row, clipped
    for (int i = 0; i < r.Rows; ++i) ShowTextRow(r.Top + i, r.TopLine + i, firstCol, width, kKeepAttr);
    return;
  }
  VideoMemory& video = con_.machine.video;
  const int cursorRow = video.cursorRow;
  const int cursorCol = video.cursorCol;
  con_.screen.Locate(r.Top, col);
  con_.screen.ShowLines(*lines_, r.TopLine, r.Rows, firstCol, width, kKeepAttr);
  con_.screen.Locate(cursorRow, cursorCol);
}

}  // namespace ks
