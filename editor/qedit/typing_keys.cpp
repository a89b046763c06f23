// Typing and the editing keys: characters, Backspace, Enter, Tab,
// Shift-Tab, Del, Ctrl-Y and Ctrl-N.
#include <algorithm>

#include "editor/qedit/qedit.h"

namespace ks {

namespace {

// Typing never makes a line longer than this, nor puts the cursor beyond it.
constexpr int kMaxLineLength = 256;

bool IsBlankChar(char c) { return c == ' ' || c == '\0'; }

void TrimRight(std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && IsBlankChar(s[end - 1])) --end;
  s.resize(end);
}

int LeadingBlankCount(const std::string& s) {
  int n = 0;
  while (n < static_cast<int>(s.size()) && IsBlankChar(s[static_cast<std::size_t>(n)])) ++n;
  return n;
}

// One blank goes between two joined pieces unless the first is empty or
// already ends with a blank.
int Separator(const std::string& first) { return (first.empty() || IsBlankChar(first.back())) ? 0 : 1; }

}  // namespace

void QEditEngine::TypeChar(unsigned char c) {
  EditRecord& r = *rec_;
  literalNext_ = false;
  const int line = r.CurLine;  // word wrap may take the cursor to the next line
  std::string& s = (*lines_)[r.CurLine];
  const int len = static_cast<int>(s.size());
  if (len >= kMaxLineLength || r.CurCol >= kMaxLineLength) return;
  // On the last line of the array there is no line left to wrap into.
  if (r.CurLine >= UB() && wrapOn() && len >= r.RightMargin) return;

  const bool inside = typingMode_ == -1 && r.CurCol <= len;
  if (r.CurCol > len) s.append(static_cast<std::size_t>(r.CurCol - len), ' ');
  r.LastLine = static_cast<std::int16_t>(std::max<int>(r.LastLine, r.CurLine));
  if (inside) {
    s.insert(s.begin() + (r.CurCol - 1), static_cast<char>(c));
    EchoTyped(true);
    if (wrapOn()) WrapForward(r.CurLine, true);
  } else {
    s[static_cast<std::size_t>(r.CurCol - 1)] = static_cast<char>(c);
    EchoTyped(false);
    if (wrapOn() && r.CurCol > r.RightMargin) WrapForward(r.CurLine, true);
  }
  // A break mark that word wrap took out again leaves the cursor where it
  // was typed, on the character that followed it.
  const std::string& now = (*lines_)[r.CurLine];
  const bool markTakenOut = c == kBreakMark && (r.CurCol > static_cast<int>(now.size()) ||
                                                 now[static_cast<std::size_t>(r.CurCol - 1)] != kBreakMark);
  if (!markTakenOut) r.CurCol = static_cast<std::int16_t>(r.CurCol + 1);
  // Typing off the right edge moves the view a column, as the cursor keys
  // do: the text scrolls and only the column that comes in is drawn.
  if (!redraw_ && r.CurCol <= 255 && r.CurLine >= r.TopLine && r.CurLine < r.TopLine + r.Rows) StepRight();
  JumpToCursor();
  r.Changed = -1;
  modifiedLine_ = line;
}

// Typing repaints no more than it must: the rest of the line after an
// insertion, the one character otherwise.
void QEditEngine::EchoTyped(bool insertedInside) {
  const EditRecord& r = *rec_;
  const int row = r.Top + r.CurLine - r.TopLine;
  const bool visible = row >= r.Top && row < r.Top + r.Rows && r.CurCol >= r.LeftCol && r.CurCol < r.LeftCol + r.Cols;
  if (!visible || redraw_) {
    redraw_ = true;
    return;
  }
  // Straight from the line, with no copy: a copy would be the only
  // allocation of a typed key.
  const int width = insertedInside ? r.Cols + r.LeftCol - r.CurCol : 1;
  ShowTextRow(row, r.CurLine, r.CurCol, width, r.TextAttr);
}

void QEditEngine::Backspace() {
  EditRecord& r = *rec_;
  if (r.CurCol > 1) {
    const int k = r.CurCol - 1;
    r.CurCol = static_cast<std::int16_t>(k);
    std::string& s = (*lines_)[r.CurLine];
    const int len = static_cast<int>(s.size());
    if (typingMode_ == -1) {
      if (k <= len) {
        s.erase(static_cast<std::size_t>(k - 1), 1);
        if (wrapOn()) PullUp(r.CurLine);
      }
      r.Changed = -1;
    } else if (k == len) {
      // Any overtype Backspace that changes the line marks it, so blanks
      // it uncovers at the end go when the cursor leaves.
      s.pop_back();
      modifiedLine_ = r.CurLine;
      r.Changed = -1;
    } else if (k < len) {
      s[static_cast<std::size_t>(k - 1)] = ' ';
      modifiedLine_ = r.CurLine;
      r.Changed = -1;
    }
    if (k < r.LeftCol) {
      r.LeftCol = static_cast<std::int16_t>(r.LeftCol - 1);
      redraw_ = true;
    } else if (!redraw_) {
      ReprintCursorLine(r.TextAttr);
    }
    RecountLastLine();
    return;
  }
  if (r.CurLine <= 1) return;

  // Column 1: join the cursor line to the end of the line above.
  std::string& prev = (*lines_)[r.CurLine - 1];
  const int sep = Separator(prev);
  r.CurCol = static_cast<std::int16_t>(std::min<int>(sep + static_cast<int>(prev.size()) + 1, kMaxLineLength));
  const std::string current = (*lines_)[r.CurLine];
  prev.append(static_cast<std::size_t>(sep), ' ');
  prev += current;
  DeleteLine(r.CurLine);
  RecountLastLine();
  r.CurLine = static_cast<std::int16_t>(r.CurLine - 1);
  redraw_ = true;
  StepUp();
  r.LeftCol = static_cast<std::int16_t>(std::max<int>(r.LeftCol, r.CurCol - r.Cols + 1));
  if (wrapOn()) WrapForward(r.CurLine);
  r.Changed = -1;
}

void QEditEngine::Enter() {
  EditRecord& r = *rec_;
  if (r.CurLine >= UB()) return;
  std::string& s = (*lines_)[r.CurLine];
  const int i = LeadingBlankCount(s);
  const int t = std::min<int>(i + 1, r.CurCol);
  if (typingMode_ == -1 && r.LastLine < UB()) {
    const int len = static_cast<int>(s.size());
    std::string tail = r.CurCol <= len ? s.substr(static_cast<std::size_t>(r.CurCol - 1)) : std::string();
    std::string newLine = std::string(static_cast<std::size_t>(t - 1), ' ') + tail;
    TrimRight(newLine);
    s.resize(static_cast<std::size_t>(std::min(r.CurCol - 1, len)));
    TrimRight(s);
    InsertLine(r.CurLine + 1, std::move(newLine));
    RecountLastLine();
    r.Changed = -1;
  }
  if (i > 0 || !(*lines_)[r.CurLine].empty()) r.CurCol = static_cast<std::int16_t>(std::min(i + 1, kMaxLineLength));
  r.CurLine = static_cast<std::int16_t>(std::min(r.CurLine + 1, UB()));
  JumpToCursor();
  redraw_ = true;
}

void QEditEngine::Tab() {
  EditRecord& r = *rec_;
  const int size = std::max<int>(r.TabSize, 1);
  const int stop = std::min(((r.CurCol + size - 1) / size) * size + 1, 255 - size);
  if (stop <= r.CurCol) return;  // no stop to the right within the line limit
  if (wrapOn() && stop > r.RightMargin) return;
  bool inserted = false;
  std::string& s = (*lines_)[r.CurLine];
  const bool inside = typingMode_ == -1 && r.CurCol < static_cast<int>(s.size());
  // Like typed characters, inserted blanks never make a line longer than 256.
  if (inside && static_cast<int>(s.size()) + stop - r.CurCol > kMaxLineLength) return;
  if (inside) {
    s.insert(static_cast<std::size_t>(r.CurCol - 1), static_cast<std::size_t>(stop - r.CurCol), ' ');
    inserted = true;
    if (wrapOn()) WrapForward(r.CurLine);
    r.Changed = -1;
  }
  r.CurCol = static_cast<std::int16_t>(stop);
  if (r.CurCol >= r.LeftCol + r.Cols) {
    r.LeftCol = static_cast<std::int16_t>(r.LeftCol + size);
    redraw_ = true;
    JumpToCursor();
  } else if (inserted && !redraw_) {
    ReprintCursorLine(r.TextAttr);
  }
}

void QEditEngine::ShiftTab() {
  EditRecord& r = *rec_;
  const int size = std::max<int>(r.TabSize, 1);
  const int stop = r.CurCol > 1 ? ((r.CurCol - 2) / size) * size + 1 : 1;
  bool deleted = false;
  std::string& s = (*lines_)[r.CurLine];
  if (typingMode_ == -1 && r.CurCol <= static_cast<int>(s.size()) && stop < r.CurCol) {
    s.erase(static_cast<std::size_t>(stop - 1), static_cast<std::size_t>(r.CurCol - stop));
    deleted = true;
    if (wrapOn()) PullUp(r.CurLine);
    r.Changed = -1;
    RecountLastLine();
  }
  r.CurCol = static_cast<std::int16_t>(stop);
  if (r.LeftCol > r.CurCol) {
    r.LeftCol = r.CurCol;
    redraw_ = true;
  } else if (deleted && !redraw_) {
    ReprintCursorLine(r.TextAttr);
  }
}

void QEditEngine::Del() {
  EditRecord& r = *rec_;
  const int n = r.CurLine;
  std::string& s = (*lines_)[n];
  const int len = static_cast<int>(s.size());
  if (r.CurCol <= len) {
    s.erase(static_cast<std::size_t>(r.CurCol - 1), 1);
    if (!redraw_) ReprintCursorLine(-1);
  } else {
    s.append(static_cast<std::size_t>(r.CurCol - 1 - len), ' ');
    if (n < UB()) {
      const std::string& next = (*lines_)[n + 1];
      std::size_t skip = 0;
      while (skip < next.size() && IsBlankChar(next[skip])) ++skip;
      s.append(next, skip, std::string::npos);
      DeleteLine(n + 1);
    }
    RecountLastLine();
    redraw_ = true;
    if (wrapOn()) WrapForward(n);
  }
  if (wrapOn()) PullUp(n);
  RecountLastLine();
  r.Changed = -1;
  modifiedLine_ = r.CurLine;
}

void QEditEngine::CtrlY() {
  EditRecord& r = *rec_;
  if (r.CurLine > r.LastLine) return;
  // The doomed row shows in the block colour for one clock tick.
  const int row = r.Top + r.CurLine - r.TopLine;
  if (row >= r.Top && row < r.Top + r.Rows) con_.screen.SetBoxAttr(row, r.Left, row, r.Left + r.Cols - 1, blockAttr_);
  DeleteLine(r.CurLine);
  con_.keyboard.Pause(1);
  redraw_ = true;
  r.Changed = -1;
}

void QEditEngine::CtrlN() {
  EditRecord& r = *rec_;
  if (r.CurLine <= r.LastLine && r.LastLine >= UB()) {
    // Every element is in use: a new line would push the last one off.
    rec_->EngineError = 2;
    return;
  }
  InsertLine(r.CurLine, std::string());
  redraw_ = true;
  if (r.LastLine != 0) r.Changed = -1;
}

}  // namespace ks
