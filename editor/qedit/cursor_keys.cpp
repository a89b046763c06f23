// Cursor commands: arrows with key repeat, Home, End, word moves, pages.
#include <algorithm>
#include <string_view>

#include "console/keyboard.h"
#include "editor/qedit/qedit.h"

namespace ks {

namespace {

constexpr std::string_view kDelimiters = " ^*()[]-=+,.<>/\\";
constexpr int kMaxCol = 256;

// Character at column col (1-based) is a word delimiter; a column beyond the
// end of the line counts as one.
bool IsDelimiter(const std::string& s, int col) {
  if (col < 1 || col > static_cast<int>(s.size())) return true;
  return kDelimiters.find(s[static_cast<std::size_t>(col - 1)]) != std::string_view::npos;
}

bool IsBlankChar(char c) { return c == ' ' || c == '\0'; }

}  // namespace

// When the same arrow key is already waiting, it is taken too and the cursor
// moves two steps.
bool QEditEngine::TakeRepeatedKey(int scan) {
  // KeyWaiting reports an arrow key as its negated scan code and leaves it in place; a different
  // key stays waiting.
  if (con_.keyboard.KeyWaiting() != -scan) return false;
  con_.keyboard.ReadKey();
  return true;
}

void QEditEngine::KeyUp() {
  const int step = TakeRepeatedKey(scan::kUp) ? 2 : 1;
  rec_->CurLine = static_cast<std::int16_t>(rec_->CurLine - step);
  StepUp();
}

void QEditEngine::KeyDown() {
  const int step = TakeRepeatedKey(scan::kDown) ? 2 : 1;
  rec_->CurLine = static_cast<std::int16_t>(std::min(rec_->CurLine + step, UB()));
  StepDown();
}

void QEditEngine::KeyLeft() {
  EditRecord& r = *rec_;
  if (r.CurCol > 1) {
    const int step = TakeRepeatedKey(scan::kLeft) ? 2 : 1;
    r.CurCol = static_cast<std::int16_t>(r.CurCol - step);
    StepLeft();
  } else if (wrapOn() && r.CurLine > 1) {
    // With word wrap, Left at column 1 continues at the margin of the line above.
    r.CurLine = static_cast<std::int16_t>(r.CurLine - 1);
    r.CurCol = r.RightMargin;
    // Puts the margin in the window's last column: margin 100 with 78 text columns gives LeftCol
    // 23, while margin 70 gives 1.
    r.LeftCol = static_cast<std::int16_t>(std::max(r.RightMargin - r.Cols + 1, 1));
    redraw_ = true;
    StepUp();
    blocks.CrossedLine();
  }
}

void QEditEngine::KeyRight() {
  EditRecord& r = *rec_;
  if (r.CurCol < kMaxCol) {
    const int step = TakeRepeatedKey(scan::kRight) ? 2 : 1;
    r.CurCol = static_cast<std::int16_t>(r.CurCol + step);
    StepRight();
  }
  // Tested after the step, so a double step past the margin also ends at column 1 and the excess
  // is dropped. On the array's last line the cursor returns to column 1 of that same line.
  if (wrapOn() && r.CurCol > r.RightMargin) {
    // With word wrap, moving past the margin continues on the next line.
    r.CurLine = static_cast<std::int16_t>(std::min(r.CurLine + 1, UB()));
    r.CurCol = 1;
    r.LeftCol = 1;
    redraw_ = true;
    StepDown();
    blocks.CrossedLine();
  }
}

void QEditEngine::KeyHome() {
  const std::string& s = (*lines_)[rec_->CurLine];
  int blanks = 0;
  while (blanks < static_cast<int>(s.size()) && IsBlankChar(s[static_cast<std::size_t>(blanks)])) ++blanks;
  const int h = std::min(blanks + 1, kMaxCol);
  // Home alternates: with four leading blanks h is 5, so the cursor goes to 5 or, when already
  // there, to 1.
  rec_->CurCol = static_cast<std::int16_t>(rec_->CurCol == h ? 1 : h);
  JumpToCursor();
}

void QEditEngine::KeyEnd() {
  const std::string& s = (*lines_)[rec_->CurLine];
  const int len = static_cast<int>(s.size());
  // The cursor goes behind the last character, or onto a trailing blank: "abc" and "abc " both
  // give column 4. An empty line gives 1 through the clamp.
  const int sep = (len == 0 || IsBlankChar(s.back())) ? 0 : 1;
  rec_->CurCol = static_cast<std::int16_t>(std::clamp(len + sep, 1, kMaxCol));
  JumpToCursor();
}

void QEditEngine::WordLeft() {
  EditRecord& r = *rec_;
  for (;;) {
    if (r.CurCol == 1 && r.CurLine > 1) {
      r.CurLine = static_cast<std::int16_t>(r.CurLine - 1);
      r.CurCol = static_cast<std::int16_t>(std::clamp(static_cast<int>((*lines_)[r.CurLine].size()), 1, kMaxCol));
      blocks.CrossedLine();
    }
    const std::string& s = (*lines_)[r.CurLine];
    bool inWord = false;
    // Walks left into a word and on to the delimiter before it. In "one two" from column 7 it
    // meets the blank at 4 and steps back to 5.
    while (r.CurCol > 1) {
      r.CurCol = static_cast<std::int16_t>(r.CurCol - 1);
      const bool delim = IsDelimiter(s, r.CurCol);
      if (!inWord) {
        if (!delim) inWord = true;
      } else if (delim) {
        r.CurCol = static_cast<std::int16_t>(r.CurCol + 1);  // onto the word's first character
        break;
      }
    }
    if (r.CurLine > 1 && IsDelimiter(s, r.CurCol)) continue;
    break;
  }
  JumpToCursor();
}

void QEditEngine::WordRight() {
  EditRecord& r = *rec_;
  for (;;) {
    const std::string& s = (*lines_)[r.CurLine];
    const int len = static_cast<int>(s.size());
    bool skipping = false;
    // The place behind the last character counts as a delimiter, so without a further word the
    // loop ends at len + 1. In "one two" from column 1 it meets the blank at 4 and stops at 5.
    while (r.CurCol <= len) {
      r.CurCol = static_cast<std::int16_t>(r.CurCol + 1);
      const bool delim = IsDelimiter(s, r.CurCol);
      if (!skipping) {
        if (delim) skipping = true;
      } else if (!delim) {
        break;
      }
    }
    if (r.CurCol <= len || r.CurLine >= r.LastLine) break;
    r.CurLine = static_cast<std::int16_t>(r.CurLine + 1);
    r.CurCol = 1;
    blocks.CrossedLine();
    const std::string& next = (*lines_)[r.CurLine];
    // A line starting with a word ends the search at its column 1; an empty line or a leading
    // delimiter sends it round again.
    if (!(next.empty() || IsDelimiter(next, 1))) break;
  }
  if (r.CurCol > kMaxCol) r.CurCol = kMaxCol;
  JumpToCursor();
}

void QEditEngine::PageUp() {
  EditRecord& r = *rec_;
  if (r.TopLine <= 1) return;
  // The distance the window can really move; the cursor moves by the same amount to keep its
  // window row. TopLine 5 with 20 rows gives d = 4.
  const int d = r.TopLine - std::max(1, r.TopLine - r.Rows);
  r.TopLine = static_cast<std::int16_t>(r.TopLine - d);
  r.CurLine = static_cast<std::int16_t>(std::max(1, r.CurLine - d));
  redraw_ = true;
  JumpToCursor();
}

void QEditEngine::PageDown() {
  EditRecord& r = *rec_;
  const int ub = UB();
  // Paging follows the array bound, not LastLine. With bound 100 and 20 rows, TopLine 60 moves on
  // to 80, while 65 goes to 81, the last full window.
  if (ub - 2 * r.Rows < r.TopLine) {
    const int top = std::max(1, ub - r.Rows + 1);
    r.CurLine = static_cast<std::int16_t>(std::clamp(top + (r.CurLine - r.TopLine), 1, ub));
    r.TopLine = static_cast<std::int16_t>(top);
  } else {
    r.TopLine = static_cast<std::int16_t>(r.TopLine + r.Rows);
    r.CurLine = static_cast<std::int16_t>(std::min(r.CurLine + r.Rows, ub));
  }
  redraw_ = true;
  JumpToCursor();
}

void QEditEngine::CtrlHome() {
  EditRecord& r = *rec_;
  r.CurLine = r.CurCol = r.TopLine = r.LeftCol = 1;
  redraw_ = true;
}

void QEditEngine::CtrlEnd() {
  EditRecord& r = *rec_;
  if (r.LastLine <= 0 || r.TopLine > UB() - r.Rows) return;
  r.CurLine = r.LastLine;
  const int distance = r.CurLine - r.TopLine;
  if (distance < 1 || distance >= r.Rows) {
    r.TopLine = static_cast<std::int16_t>(std::max(r.CurLine - r.Rows + 1, 1));
    redraw_ = true;
  }
  r.CurCol = static_cast<std::int16_t>(std::min(static_cast<int>((*lines_)[r.CurLine].size()) + 1, kMaxCol));
  // Both adjustments put the cursor in the window's last column, unless LeftCol is held at 1.
  if (r.CurCol < r.LeftCol) {
    r.LeftCol = static_cast<std::int16_t>(std::max(1, r.CurCol - r.Cols + 1));
    redraw_ = true;
  }
  if (r.CurCol >= r.LeftCol + r.Cols) {
    r.LeftCol = static_cast<std::int16_t>(r.CurCol - r.Cols + 1);
    redraw_ = true;
  }
}

}  // namespace ks
