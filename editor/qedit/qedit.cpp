// The call protocol of the editing engine: the order of work in one call,
// opening, refresh and closing, the modal loop, and the key dispatch.
#include "editor/qedit/qedit.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/text_helpers.h"
#include "editor/qedit/help_screen.h"

namespace ks {

namespace {

// Free string space below this after a typed key is reported as a shortage.
constexpr long kFreeSpaceAfterKey = 1280;
// What each element of the line array costs in the text pool besides its
// characters (a string descriptor).
constexpr long kElementOverhead = 4;

}  // namespace

long QEditEngine::FreeStringSpace() const {
  // This runs after every typed key, over the whole array: four sums side
  // by side, and the overhead counted once for all elements.
  const LineArray& lines = *lines_;
  const std::size_t n = lines.size();
  std::size_t a = 0;
  std::size_t b = 0;
  std::size_t c = 0;
  std::size_t d = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    a += lines[i].size();
    b += lines[i + 1].size();
    c += lines[i + 2].size();
    d += lines[i + 3].size();
  }
  for (; i < n; ++i) a += lines[i].size();
  return stringSpaceLimit - static_cast<long>(a + b + c + d) - kElementOverhead * static_cast<long>(n);
}

void QEditEngine::Beep() { con_.screen.Beep(); }

// The order of work in one call:
//  1 clear EngineError; 2 open (0, 1); 3 close (5) and return;
//  4 refresh (0, 1, 2, 4); 5 place the cursor, clear KeyUnused;
//  6 handle the key (and check string space after a one-character key);
//  7 trim the line the cursor left if it was modified; 8 repaint what changed;
//  9 after 1, 2, 4 return with an empty key and action 3;
//  10 read the next key and poll the mouse (repeat while idle in the modal loop);
//  11 the mouse action, then the key examined for marking;
//  12 the modal loop goes back to 5, otherwise return with that key.
void QEditEngine::QEdit(LineArray& lines, std::string& key, int& action, EditRecord& rec) {
  lines_ = &lines;
  rec_ = &rec;
  if (action < 0 || action > 5) action = 3;
  action_ = action;
  closeRequested_ = false;

  rec.EngineError = 0;                                        // step 1
  if (action == 0 || action == 1) Open();                     // step 2
  if (action == 5) {                                          // step 3
    Close();
    action = 1;
    rec.InsertMode = static_cast<std::int16_t>(typingMode_);
    return;
  }
  // A continue call on a closed window opens it first, so that the engine
  // never draws on state it does not have; the key is still handled.
  bool refresh = action_ != 3;
  if (!open_) {
    Open();
    refresh = true;
  }
  if (refresh) {                                              // step 4
    SanitizeCursor();
    Refresh();
  }

  for (;;) {
    SanitizeCursor();
    // The shell may scroll the view between calls: show what it asks for.
    if (rec.TopLine != shownTopLine_ || rec.LeftCol != shownLeftCol_) redraw_ = true;
    PlaceCursor();                                            // step 5
    rec.KeyUnused = 0;
    TrimLeftLine(lines);  // the mouse may have taken the cursor off it

    HandleKey(key);                                           // step 6
    if (closeRequested_) {                                    // Esc, modal loop
      Close();
      rec.InsertMode = static_cast<std::int16_t>(typingMode_);
      key.clear();
      return;
    }

    TrimLeftLine(lines);                                      // step 7

    AfterKeyPass();                                           // step 8

    if (action_ == 1 || action_ == 2 || action_ == 4) {      // step 9
      key.clear();
      action = 3;
      rec.InsertMode = static_cast<std::int16_t>(typingMode_);
      return;
    }

    // Steps 10 and 11: the next key, the mouse, the marking examination.
    // A round that finds nothing rests until input comes or the clock's
    // next second; a call that returns after one round (any action but 0)
    // rests once and looks again, so that a key typed meanwhile is handed
    // back by this call rather than the next one.
    bool rested = false;
    for (;;) {
      key = con_.keyboard.ReadKey();
      const bool mouse = PollMouse(*this, key);
      if (mouse || !key.empty() || (action_ != 0 && rested)) break;
      con_.machine.idle();
      rested = true;
    }
    ExamineKeyForMarking(*this, key);

    if (action_ != 0) break;                                  // step 12
  }
  rec.InsertMode = static_cast<std::int16_t>(typingMode_);
}

// A modified line loses its trailing blanks once the cursor left it. The
// line is the one that was changed, wherever joins and deleted lines have
// moved it, and also when the mouse took the cursor away.
void QEditEngine::TrimLeftLine(LineArray& lines) {
  if (modifiedLine_ == 0 || rec_->CurLine == modifiedLine_) return;
  if (modifiedLine_ <= UB()) {
    std::string& s = lines[static_cast<std::size_t>(modifiedLine_)];
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\0')) --end;
    if (end != s.size()) {
      s.resize(end);
      RecountLastLine();
    }
  }
  modifiedLine_ = 0;
}

void QEditEngine::Open() {
  EditRecord& r = *rec_;
  prevMargin_ = r.RightMargin;
  if (r.TabSize < 1) r.TabSize = 1;
  typingMode_ = (r.InsertMode == 0 || r.InsertMode == -1) ? -1 : 1;
  literalNext_ = false;
  modifiedLine_ = 0;
  blocks.Forget();
  BuildRulers();

  const int type = con_.screen.DisplayType();
  cursorHeight_ = (type == 3 || type == 5 || type == 10) ? 7 : 12;
  con_.screen.SetCursorShape(cursorHeight_ - 1, cursorHeight_);
  con_.screen.ShowCursor(false);

  int mode = 0, page = 0, pageSize = 0, cols = 80;
  con_.screen.VideoState(mode, page, pageSize, screenRows_, cols);
  // The 7-unit cell belongs to 50-row screens under an operating system
  // that reports version 10; this system never reports one.
  mouseCellHeight_ = 8;

  const int row = con_.screen.CursorRow();
  const int col = con_.screen.CursorCol();
  const bool framed = r.Framed != 0;
  r.Top = static_cast<std::int16_t>(framed ? row + 1 : row);
  r.Left = static_cast<std::int16_t>(framed ? col + 1 : col);
  const int maxRows = framed ? screenRows_ - row - 1 : screenRows_ - row + 1;
  const int maxCols = framed ? 79 - col : 81 - col;
  r.Rows = static_cast<std::int16_t>(std::max<int>(std::min<int>(r.Rows, maxRows), 3));
  r.Cols = static_cast<std::int16_t>(std::max<int>(std::min<int>(r.Cols, maxCols), 11));

  outerTop_ = framed ? r.Top - 1 : r.Top;
  outerLeft_ = framed ? r.Left - 1 : r.Left;
  outerBottom_ = framed ? r.Top + r.Rows : r.Top + r.Rows - 1;
  outerRight_ = framed ? r.Left + r.Cols : r.Left + r.Cols - 1;
  bgRows_ = con_.machine.video.rows();
  background_ = con_.machine.video.cells();

  if (r.LeftCol < 1) r.LeftCol = 1;
  if (r.CurCol < 1) r.CurCol = 1;
  if (r.TopLine < 1) r.TopLine = 1;
  if (r.CurLine < 1) r.CurLine = 1;
  JumpToCursor();
  open_ = true;
}

void QEditEngine::Refresh() {
  EditRecord& r = *rec_;
  // A window size set between calls takes effect here: at least what the
  // frame and the fields need, as at the opening.
  r.Rows = std::max<std::int16_t>(r.Rows, 3);
  r.Cols = std::max<std::int16_t>(r.Cols, 11);
  RecountLastLine();
  if (r.RightMargin != 0) {
    r.RightMargin = static_cast<std::int16_t>(std::clamp<int>(r.RightMargin, 10, 255));
    if (action_ == 4) {
      PullUp(r.CurLine);
      WrapForward(r.CurLine);
    } else {
      RewrapAll(1);
    }
    prevMargin_ = r.RightMargin;
  }
  BuildMarkedRuler();
  // The frame is the text colour made bright when its foreground is dark.
  const int fg = (r.TextAttr & 15) + ((r.TextAttr & 128) ? 16 : 0);
  frameAttr_ = fg < 8 ? (r.TextAttr + 8) & 0xFF : r.TextAttr & 0xFF;
  blockAttr_ = r.TextAttr == 112 ? 7 : 112;
  DrawWindow();
  SetCursorShape();
}

void QEditEngine::Close() {
  if (open_ && !background_.empty()) {
    const int rows = std::min(bgRows_, con_.machine.video.rows());
    con_.screen.RestoreBoxPart(1, 1, rows, 80, 80, background_, 0);
  }
  background_.clear();
  background_.shrink_to_fit();
  plainRuler_.clear();
  markedRuler_.clear();
  open_ = false;
  con_.screen.SetCursorShape(cursorHeight_ - 1, cursorHeight_);
}

// The cursor and scroll fields are re-read on every call; the shell may have
// set them to anything.
void QEditEngine::SanitizeCursor() {
  EditRecord& r = *rec_;
  const int ub = std::max(UB(), 1);
  r.CurLine = static_cast<std::int16_t>(std::clamp<int>(r.CurLine, 1, ub));
  r.TopLine = static_cast<std::int16_t>(std::clamp<int>(r.TopLine, 1, ub));
  r.CurCol = static_cast<std::int16_t>(std::clamp<int>(r.CurCol, 1, 256));
  r.LeftCol = static_cast<std::int16_t>(std::clamp<int>(r.LeftCol, 1, 256));
}

void QEditEngine::PlaceCursor() {
  const EditRecord& r = *rec_;
  const int row = r.Top + r.CurLine - r.TopLine;
  const int col = r.Left + r.CurCol - r.LeftCol;
  con_.screen.Locate(std::clamp(row, 1, con_.machine.video.rows()), std::clamp(col, 1, 80));
  con_.screen.ShowCursor(true);
}

void QEditEngine::HandleKey(std::string& key) {
  if (key.empty()) return;
  if (UB() < 1) {  // an array without a single line: nothing to edit
    rec_->KeyUnused = -1;
    return;
  }
  if (key.size() == 1) {
    HandleCharKey(static_cast<unsigned char>(key[0]));
    if (FreeStringSpace() < kFreeSpaceAfterKey) {
      Beep();
      rec_->EngineError = 1;
    }
    return;
  }
  if (key.size() == 2 && key[0] == '\0') {
    HandleExtendedKey(static_cast<unsigned char>(key[1]));
    return;
  }
  rec_->KeyUnused = -1;
}

void QEditEngine::HandleCharKey(unsigned char c) {
  if (literalNext_ || c >= 32) {
    TypeChar(c);
    return;
  }
  switch (c) {
    case 8: Backspace(); break;
    case 9: Tab(); break;
    case 13: Enter(); break;
    case 14: CtrlN(); break;
    case 16:
      literalNext_ = true;
      modifiedLine_ = rec_->CurLine;
      break;
    case 25: CtrlY(); break;
    case 27:
      if (action_ == 0) {
        closeRequested_ = true;
      } else {
        rec_->KeyUnused = -1;
      }
      break;
    default: rec_->KeyUnused = -1; break;
  }
}

void QEditEngine::HandleExtendedKey(int scan) {
  switch (scan) {
    case scan::kF1: {
      HelpScreen help(con_);
      help.Run();
      break;
    }
    case scan::kShiftTab: ShiftTab(); break;
    case scan::kHome: KeyHome(); break;
    case scan::kUp: KeyUp(); break;
    case scan::kPgUp: PageUp(); break;
    case scan::kLeft: KeyLeft(); break;
    case scan::kRight: KeyRight(); break;
    case scan::kEnd: KeyEnd(); break;
    case scan::kDown: KeyDown(); break;
    case scan::kPgDn: PageDown(); break;
    case scan::kIns:
      typingMode_ = -typingMode_;
      SetCursorShape();
      break;
    case scan::kDel: Del(); break;
    case scan::kCtrlLeft: WordLeft(); break;
    case scan::kCtrlRight: WordRight(); break;
    case scan::kCtrlEnd: CtrlEnd(); break;
    case scan::kCtrlPgDn:
      rec_->CurLine = static_cast<std::int16_t>(std::min(rec_->TopLine + rec_->Rows - 1, UB()));
      break;
    case scan::kCtrlHome: CtrlHome(); break;
    case scan::kCtrlPgUp: rec_->CurLine = rec_->TopLine; break;
    default:
      // Includes the pseudo-keys (0, 1), (0, 3) and (0, 4), whose work was
      // already done when they were made.
      rec_->KeyUnused = -1;
      break;
  }
}

// --- Lines ---

bool QEditEngine::InsertLine(int n, std::string s) {
  EditRecord& r = *rec_;
  if (n < 1 || n > UB()) return false;
  if (n > r.LastLine) {
    (*lines_)[n] = std::move(s);
    if (!(*lines_)[n].empty()) r.LastLine = static_cast<std::int16_t>(n);
    return true;
  }
  if (r.LastLine >= UB()) return false;  // the last line would fall off the array
  InsertElement(*lines_, n, s, r.LastLine - n + 1);
  r.LastLine = static_cast<std::int16_t>(r.LastLine + 1);
  if (modifiedLine_ >= n) ++modifiedLine_;
  return true;
}

void QEditEngine::DeleteLine(int n) {
  EditRecord& r = *rec_;
  if (n < 1 || n > UB()) return;
  if (n > r.LastLine) {
    (*lines_)[n].clear();
    return;
  }
  DeleteElement(*lines_, n, r.LastLine - n);
  if (modifiedLine_ == n) modifiedLine_ = 0;
  if (modifiedLine_ > n) --modifiedLine_;
  (*lines_)[r.LastLine].clear();
  // Lines past LastLine are empty, so the new last line is found below it.
  int last = r.LastLine;
  while (last > 0 && (*lines_)[last].empty()) --last;
  r.LastLine = static_cast<std::int16_t>(last);
}

void QEditEngine::RecountLastLine() {
  int n = UB();
  while (n > 0 && (*lines_)[n].empty()) --n;
  rec_->LastLine = static_cast<std::int16_t>(std::max(n, 0));
}

}  // namespace ks
