// Word wrap: forward wrap of over-long lines, pull-up of words into short
// lines, and the rewrap of the whole text. All three work line by line on
// the line array; a paragraph is whatever lies between boundary lines
// (empty or all-blank lines, indented lines, lines that begin with the break
// mark, the end of the text).
#include <algorithm>

#include "editor/qedit/qedit.h"

namespace ks {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\0'; }

// 1-based position of the first break mark, 0 when none.
int MarkPosition(const std::string& s) {
  const std::size_t p = s.find(kBreakMark);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

bool AllBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), IsBlankChar);
}

void TrimRight(std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && IsBlankChar(s[end - 1])) --end;
  s.resize(end);
}

int Separator(const std::string& first) { return (first.empty() || IsBlankChar(first.back())) ? 0 : 1; }

// How many leading characters of `next` fit into `room` columns, ending on
// the last character of the last whole word that fits (0 when not even the
// first word fits). `room` is one more than the free columns, so position
// `room` of `next` is the first one that no longer fits.
int FittingPrefix(const std::string& next, int room) {
  if (room <= 0) return 0;
  const int len = static_cast<int>(next.size());
  if (len < room) return len;
  int q = room;
  if (next[static_cast<std::size_t>(q - 1)] != ' ') {
    q = 0;
    for (int i = room - 1; i >= 1; --i) {
      if (next[static_cast<std::size_t>(i - 1)] == ' ') {
        q = i;
        break;
      }
    }
    if (q == 0) return 0;
  }
  int f = q - 1;
  while (f > 0 && next[static_cast<std::size_t>(f - 1)] == ' ') --f;
  return f;
}

bool HasBlankIn(const std::string& s, int count) {
  for (int i = 0; i < count && i < static_cast<int>(s.size()); ++i) {
    if (s[static_cast<std::size_t>(i)] == ' ') return true;
  }
  return false;
}

}  // namespace

void QEditEngine::EraseBreakMark(int n, int k) {
  EditRecord& r = *rec_;
  (*lines_)[static_cast<std::size_t>(n)].erase(static_cast<std::size_t>(k - 1), 1);
  // The cursor stays on its character: one after the mark moves left with it.
  if (r.CurLine == n && r.CurCol > k) {
    r.CurCol = static_cast<std::int16_t>(r.CurCol - 1);
    r.LeftCol = std::min(r.LeftCol, r.CurCol);
  }
}

void QEditEngine::WrapForward(int start, bool typing) {
  EditRecord& r = *rec_;
  LineArray& lines = *lines_;
  const int margin = r.RightMargin;
  if (margin == 0 || start < 1 || start > UB()) return;
  int n = start;
  int k = MarkPosition(lines[n]);
  for (;;) {
    int len = static_cast<int>(lines[n].size());
    if (len <= margin) break;
    int b = 0;
    if (k > 0 && k <= margin + 1) {
      // A break mark within reach breaks the line there and disappears.
      EraseBreakMark(n, k);
      len -= 1;
      b = k;
      k = 0;  // gone; the final clean-up must not remove another character
      redraw_ = true;
    } else {
      const std::string& s = lines[n];
      int p = 0;
      for (int i = std::min(margin + 1, len); i >= 1; --i) {
        if (s[static_cast<std::size_t>(i - 1)] == ' ') {
          p = i;
          break;
        }
      }
      if (p == 0) {
        b = margin + 1;  // a word longer than the margin is cut there
      } else {
        b = p;
        while (b <= len && s[static_cast<std::size_t>(b - 1)] == ' ') ++b;
      }
    }
    if (len < b) {
      // Only blanks follow the break: nothing to carry, look at the next line.
      if (n + 1 > UB()) {
        r.EngineError = 2;
        break;
      }
      ++n;
      k = MarkPosition(lines[n]);
      continue;
    }
    if (n + 1 > UB()) {
      r.EngineError = 2;
      break;
    }
    std::string carried = lines[n].substr(static_cast<std::size_t>(b - 1));
    std::string& next = lines[n + 1];
    if (next.empty() || next[0] == kBreakMark || IsBlankChar(next[0])) {
      // The next line starts a paragraph of its own: the carried text goes
      // on a new line in front of it, if the array has room for one.
      if (!InsertLine(n + 1, std::move(carried))) {
        r.EngineError = 2;
        break;
      }
    } else {
      const int sep = Separator(carried);
      carried.append(static_cast<std::size_t>(sep), ' ');
      next.insert(0, carried);
      if (n + 1 > r.LastLine) r.LastLine = static_cast<std::int16_t>(n + 1);
    }
    ++n;
    if (n - 1 == r.CurLine && r.CurCol >= b) {
      // The cursor was in the carried text and travels with it.
      r.CurCol = static_cast<std::int16_t>(r.CurCol - b + 1);
      // The view starts at the window-wide slice after the cursor's column:
      // typing's step on lands in its first column. Anyone else keeps the
      // cursor itself in view, in the last column.
      r.LeftCol = static_cast<std::int16_t>((r.CurCol / r.Cols) * r.Cols + 1);
      if (!typing && r.CurCol < r.LeftCol) r.LeftCol = static_cast<std::int16_t>(std::max(1, r.CurCol - r.Cols + 1));
      r.CurLine = static_cast<std::int16_t>(std::min(n, UB()));
      r.TopLine = static_cast<std::int16_t>(std::max<int>(r.TopLine, r.CurLine - r.Rows + 1));
    }
    lines[n - 1].resize(static_cast<std::size_t>(b - 1));
    TrimRight(lines[n - 1]);
    redraw_ = true;
    k = MarkPosition(lines[n]);
  }
  if (k != 0) {
    EraseBreakMark(n, k);
    redraw_ = true;
    // A line that held only the mark is empty now; it may have been the last.
    while (r.LastLine > 0 && lines[static_cast<std::size_t>(r.LastLine)].empty())
      r.LastLine = static_cast<std::int16_t>(r.LastLine - 1);
  }
  wrapEnd_ = n;
}

void QEditEngine::PullUp(int start) {
  EditRecord& r = *rec_;
  LineArray& lines = *lines_;
  const int margin = r.RightMargin;
  if (margin == 0 || start < 1) return;
  const bool grown = margin > prevMargin_;
  int n = start;
  for (;;) {
    if (n >= r.LastLine || AllBlank(lines[n])) return;
    std::string& next = lines[n + 1];
    // A line that begins with the break mark starts a paragraph; a mark
    // further in has done its work once the line is pulled up.
    if (!next.empty() && next[0] == kBreakMark) return;
    const int mark = MarkPosition(next);
    if (mark > 0) {
      next.erase(static_cast<std::size_t>(mark - 1), 1);
      redraw_ = true;
    }
    if (!next.empty() && IsBlankChar(next[0])) return;
    std::string& line = lines[n];
    const int sep = Separator(line);
    const int len = static_cast<int>(line.size());
    if (n == start && grown) {
      // After a widening, a line that already had room for two words of the
      // next one under the old margin ended its paragraph on purpose.
      const int old = FittingPrefix(next, prevMargin_ - len - sep + 1);
      if (HasBlankIn(next, old)) return;
    }
    const int f = FittingPrefix(next, margin - len - sep + 1);
    if (n == start && !grown && HasBlankIn(next, f)) return;
    if (f > 0) {
      line.append(static_cast<std::size_t>(sep), ' ');
      line.append(next, 0, static_cast<std::size_t>(f));
      std::size_t skip = static_cast<std::size_t>(f);
      while (skip < next.size() && IsBlankChar(next[skip])) ++skip;
      next.erase(0, skip);
      redraw_ = true;
      if (next.empty()) {
        DeleteLine(n + 1);
        if (n + 1 > r.LastLine) return;
        continue;  // the same line again, with its new next line
      }
    }
    ++n;
  }
}

void QEditEngine::RewrapAll(int start) {
  if (rec_->RightMargin == 0) return;
  int n = std::max(start, 1);
  while (n <= rec_->LastLine) {
    if (!(*lines_)[n].empty()) {
      PullUp(n);
      WrapForward(n);
      n = wrapEnd_ + 1;
    } else {
      ++n;
    }
  }
}

}  // namespace ks
