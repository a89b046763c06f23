/*
 * Turns a marked region of a 1-based line array into bounds, copies it into a paste buffer,
 * removes it from the text and pastes it back. The bounds from MarkedBlock go to CaptureBlock and
 * then CutBlock, in that order, because cutting destroys the text that capturing reads. The array
 * keeps its size throughout: inserting shifts lines within it, and deleting empties elements at
 * its end. Pastes that add lines are therefore refused when the array is too short, and a
 * successful paste leaves the caller's lastLine up to date.
 */
#include "editor/qedit/blocks_text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ks {
namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\0'; }

int UpperBound(const LineArray& lines) { return static_cast<int>(lines.size()) - 1; }

// An out-of-range number reads as an empty line, so a block may reach past the array. The view
// points into the array and goes stale once that line is changed or moved.
std::string_view LineAt(const LineArray& lines, int n) {
  if (n < 1 || n > UpperBound(lines)) return {};
  return lines[static_cast<std::size_t>(n)];
}

int Length(std::string_view s) { return static_cast<int>(s.size()); }

void CutTrailingBlanks(std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlankChar(s[n - 1])) --n;
  s.resize(n);
}

void PadTo(std::string& s, int length) {
  if (Length(s) < length) s.append(static_cast<std::size_t>(length - Length(s)), ' ');
}

int LeadingBlankCount(std::string_view s) {
  int n = 0;
  while (n < Length(s) && IsBlankChar(s[static_cast<std::size_t>(n)])) ++n;
  return n;
}

// Characters from..to (1-based, inclusive) of s, blank-padded to their count.
std::string Columns(std::string_view s, int from, int to) {
  std::string out;
  if (to < from) return out;
  const int width = to - from + 1;
  // substr throws when it starts beyond the end, hence the test; from must be at least 1. Columns
  // 3..6 of "abcd" give "cd" here and two blanks from PadTo.
  if (from <= Length(s)) out = std::string(s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(width)));
  PadTo(out, width);
  return out;
}

// Characters of s from column `from` on.
std::string From(std::string_view s, int from) {
  if (from < 1) from = 1;
  if (from > Length(s)) return {};
  return std::string(s.substr(static_cast<std::size_t>(from - 1)));
}

// Number of characters of the columns from..to that s actually holds.
long MarkedLength(std::string_view s, int from, int to) {
  const int end = std::min(to, Length(s));
  return end >= from ? end - from + 1 : 0;
}

// Inserts `text` as line `at`; the lines from there to lastLine move down
// one. Refuses (returns false) when that would push a line off the array.
bool InsertLine(LineArray& lines, int at, std::string text, int& lastLine) {
  const int ub = UpperBound(lines);
  if (at < 1 || at > ub) return false;
  if (at <= lastLine) {
    if (lastLine >= ub) return false;
    auto first = lines.begin() + at;
    auto last = lines.begin() + lastLine + 1;
    std::move_backward(first, last, last + 1);
    ++lastLine;
  } else if (!text.empty()) {
    // Past the last used line nothing has to shift, and an empty text must not make lastLine name
    // an empty line.
    lastLine = at;
  }
  lines[static_cast<std::size_t>(at)] = std::move(text);
  return true;
}

// Deletes lines from..to; the lines below move up and the freed elements at
// the end of the array are emptied.
void DeleteLines(LineArray& lines, int from, int to) {
  const int ub = UpperBound(lines);
  to = std::min(to, ub);
  if (from < 1 || to < from) return;
  auto first = lines.begin() + from;
  auto last = lines.begin() + to + 1;
  auto newEnd = std::move(last, lines.end(), first);
  // Moved-from strings hold unspecified text, so the vacated elements are cleared explicitly.
  for (auto it = newEnd; it != lines.end(); ++it) it->clear();
}

}  // namespace

int LastNonEmptyLine(const LineArray& lines) {
  for (int n = UpperBound(lines); n >= 1; --n)
    if (!lines[static_cast<std::size_t>(n)].empty()) return n;
  return 0;
}

BlockBounds MarkedBlock(int anchorLine, int anchorCol, int curLine, int curCol, bool column) {
  BlockBounds b;
  b.column = column;
  b.line1 = std::min(curLine, anchorLine);
  b.line2 = std::max(curLine, anchorLine);
  if (column) {
    b.col1 = std::min(curCol, anchorCol);
    // The anchor column stays in the block whichever way the cursor goes: from anchor 5, cursor 9
    // gives 5..8, cursor 3 gives 3..5 and cursor 5 gives 5..5.
    b.col2 = std::max(curCol - 1, anchorCol);
  } else if (curLine == anchorLine && curCol < anchorCol) {
    b.col1 = curCol;
    b.col2 = anchorCol;
  } else if (curLine >= anchorLine) {
    b.col1 = anchorCol;
    // With the cursor on the anchor itself, col2 is col1 - 1, an empty block. At column 1 of a
    // lower line col2 is 0, so nothing of that line is included.
    b.col2 = curCol - 1;
  } else {
    b.col1 = curCol;
    b.col2 = anchorCol;
  }
  return b;
}

CaptureStatus CaptureBlock(const LineArray& lines, const BlockBounds& block, long largestFarBlock,
                           PasteBuffer& buffer) {
  if (block.column) {
    const long width = std::max(0, block.col2 - block.col1 + 1);
    const long size = width * block.height();
    // The size counts padding too: 80 columns by 200 lines is 16000 characters, which needs a
    // largestFarBlock of at least 66000.
    if (size + kColumnFarReserve > largestFarBlock || size > kLargestColumnBlock) {
      buffer.clear();
      return CaptureStatus::kColumnTooLarge;
    }
    std::string records;
    records.reserve(static_cast<std::size_t>(size));
    long estimate = 0;
    for (int n = block.line1; n <= block.line2; ++n) {
      const std::string_view line = LineAt(lines, n);
      records += Columns(line, block.col1, block.col2);
      // The estimate leaves the padding out: columns 3..6 of "abcd" add 4 characters to the
      // records but 2 to the estimate.
      estimate += MarkedLength(line, block.col1, block.col2);
    }
    buffer.setColumns(block, static_cast<int>(width), std::move(records), estimate);
    return CaptureStatus::kCaptured;
  }

  if (block.line1 == block.line2) {
    // One line: just the characters of the block.
    const std::string_view line = LineAt(lines, block.line1);
    std::string text = block.col2 >= block.col1 ? Columns(line, block.col1, block.col2) : std::string{};
    const long estimate = MarkedLength(line, block.col1, block.col2);
    buffer.setStream(block, std::move(text), {}, {}, estimate);
    return CaptureStatus::kCaptured;
  }

  // These views point into lines, so the array must not change before setStream has received them.
  std::vector<std::string_view> middle;
  long middleBytes = 0;
  for (int n = block.line1 + 1; n <= block.line2 - 1; ++n) {
    middle.push_back(LineAt(lines, n));
    middleBytes += Length(middle.back()) + 2;
  }
  if (!middle.empty() && middleBytes + kStreamFarReserve > largestFarBlock) {
    buffer.clear();
    return CaptureStatus::kStreamTooLarge;
  }
  std::string first = From(LineAt(lines, block.line1), block.col1);
  std::string_view lastLine = LineAt(lines, block.line2);
  // col2 can be 0 or lie past the line's end; the clamp then gives an empty part or the whole
  // line, without the padding a one-line block gets.
  std::string last(lastLine.substr(0, static_cast<std::size_t>(std::clamp(block.col2, 0, Length(lastLine)))));
  long estimate = Length(first) + Length(last);
  if (!middle.empty())
    for (int n = block.line1; n <= block.line2; ++n) estimate += Length(LineAt(lines, n));
  buffer.setStream(block, std::move(first), middle, std::move(last), estimate);
  return CaptureStatus::kCaptured;
}

BlockBounds CaptureLine(const LineArray& lines, int line, PasteBuffer& buffer) {
  BlockBounds b;
  b.column = true;
  b.line1 = b.line2 = line;
  b.col1 = 1;
  // An empty line gives the bounds 1..0, which still meet CutBlock's whole-line test, so passing
  // them on deletes the line.
  b.col2 = Length(LineAt(lines, line));
  buffer.setColumns(b, b.col2, std::string(LineAt(lines, line)), b.col2);
  return b;
}

void CutBlock(LineArray& lines, const BlockBounds& block) {
  const int ub = UpperBound(lines);
  if (block.line1 < 1 || block.line1 > ub) return;
  // A block that covers a whole line, as Ctrl-Y captures it, takes the line
  // with it: the following line joins the emptied one.
  if (block.line1 == block.line2 && block.col1 <= 1 && block.col2 >= Length(LineAt(lines, block.line1))) {
    DeleteLines(lines, block.line1, block.line1);
    return;
  }
  if (block.line1 == block.line2 || block.column) {
    const int last = std::min(block.line2, ub);
    for (int n = block.line1; n <= last; ++n) {
      std::string& s = lines[static_cast<std::size_t>(n)];
      if (block.col2 >= block.col1 && block.col1 <= Length(s)) {
        // The count stops at the line's end: columns 3..10 of "abcdef" give min(10, 6) - 3 + 1 = 4
        // characters.
        const int count = std::min(block.col2, Length(s)) - block.col1 + 1;
        s.erase(static_cast<std::size_t>(block.col1 - 1), static_cast<std::size_t>(count));
      }
      CutTrailingBlanks(s);
    }
    return;
  }
  std::string head(LineAt(lines, block.line1).substr(0, static_cast<std::size_t>(std::max(0, block.col1 - 1))));
  // Head and tail are copied out before any line changes. With "Hello world" above "big day" and a
  // block from (1, 7) to (2, 4), they are "Hello " and "day", which leaves "Hello day".
  const std::string tail = From(LineAt(lines, block.line2), block.col2 + 1);
  head += tail;
  CutTrailingBlanks(head);
  lines[static_cast<std::size_t>(block.line1)] = std::move(head);
  DeleteLines(lines, block.line1 + 1, block.line2);
}

bool PasteFits(const PasteBuffer& buffer, long freeStringSpace) {
  return freeStringSpace - kStringSpaceReserve > buffer.sizeEstimate();
}

PasteOutcome PasteInline(LineArray& lines, std::string_view text, int curLine, int curCol, int& lastLine) {
  PasteOutcome out;
  if (text.empty() || curLine < 1 || curLine > UpperBound(lines)) return out;
  std::string& s = lines[static_cast<std::size_t>(curLine)];
  // curCol must be at least 1. Padding makes the insert position exist: "ab" with the cursor at
  // column 5 first grows to four characters.
  PadTo(s, curCol - 1);
  s.insert(static_cast<std::size_t>(curCol - 1), text);
  CutTrailingBlanks(s);
  if (!s.empty()) lastLine = std::max(lastLine, curLine);
  out.changed = true;
  return out;
}

PasteOutcome PasteColumnRows(LineArray& lines, const PasteBuffer& buffer, int curLine, int curCol, int& lastLine,
                             const StringSpaceGauge& freeStringSpace) {
  PasteOutcome out;
  const int ub = UpperBound(lines);
  const int width = buffer.width();
  if (width <= 0) return out;
  // Worked on a copy, so that a paste the array has no room for changes nothing.
  LineArray work = lines;
  int last = lastLine;
  for (int k = 1; k <= buffer.height(); ++k) {
    const int t = curLine + k - 1;
    // The last element of the array takes no row, as no line may land
    // beyond it: a paste that needs either is refused whole.
    if (t >= ub) return PasteOutcome{false, 2, true};
    // An empty gauge switches the check off. Breaking instead of returning lets the swap below
    // keep the rows already placed in work.
    if (freeStringSpace && freeStringSpace(work) < kStringSpaceReserve) {
      out.error = 1;
      out.beep = true;
      break;
    }
    const std::string_view record = buffer.record(k);
    {
      const std::string& line = work[static_cast<std::size_t>(t)];
      // A row overlaps when the line reaches the cursor column and the row ends beyond the leading
      // blanks. With four leading blanks and the cursor at column 2, width 3 ends at column 4 and
      // fits; width 4 ends at 5 and needs a new line.
      if (curCol <= Length(line) && curCol + width - 1 > LeadingBlankCount(line)) {
        // The old line moves to t + 1, the next row's target, so it is tested again there and
        // keeps moving down while rows overlap it.
        if (!InsertLine(work, t, {}, last)) return PasteOutcome{false, 2, true};
        out.changed = true;
      }
    }
    if (LeadingBlankCount(record) == width) continue;  // an all-blank record changes nothing
    std::string& line = work[static_cast<std::size_t>(t)];
    if (curCol + width - 1 <= LeadingBlankCount(line)) {
      // Blanks are replaced one for one, so the text to the right keeps its columns.
      line.replace(static_cast<std::size_t>(curCol - 1), static_cast<std::size_t>(width), record);
    } else {
      PadTo(line, curCol - 1);
      line.resize(static_cast<std::size_t>(curCol - 1));
      line += record;
      CutTrailingBlanks(line);
    }
    last = std::max(last, t);
    out.changed = true;
  }
  // The caller's array changes here and not earlier; the refusals above return before this point.
  lines.swap(work);
  lastLine = LastNonEmptyLine(lines);
  return out;
}

PasteOutcome PasteStreamLines(LineArray& lines, const PasteBuffer& buffer, int curLine, int& lastLine) {
  const int ub = UpperBound(lines);
  std::vector<std::string> pieces;
  std::string first(static_cast<std::size_t>(std::max(0, buffer.source().col1 - 1)), ' ');
  first += buffer.firstPart();
  pieces.push_back(std::move(first));
  for (int n = 1; n <= buffer.middleCount(); ++n) pieces.emplace_back(buffer.middleLine(n));
  pieces.push_back(buffer.lastPart());
  const int count = static_cast<int>(pieces.size());
  const int needed = curLine <= lastLine ? lastLine + count : curLine + count - 1;
  if (curLine < 1 || needed > ub) return PasteOutcome{false, 2, true};
  for (int k = 0; k < count; ++k) {
    CutTrailingBlanks(pieces[static_cast<std::size_t>(k)]);
    InsertLine(lines, curLine + k, std::move(pieces[static_cast<std::size_t>(k)]), lastLine);
  }
  lastLine = LastNonEmptyLine(lines);
  return PasteOutcome{true, 0, false};
}

PasteOutcome PasteStreamFlow(LineArray& lines, const PasteBuffer& buffer, int curLine, int curCol, int& lastLine) {
  const int ub = UpperBound(lines);
  std::vector<std::string> pieces;
  pieces.push_back(buffer.firstPart());
  for (int n = 1; n <= buffer.middleCount(); ++n) pieces.emplace_back(buffer.middleLine(n));
  int inserts = 0;
  for (std::string& piece : pieces) {
    // The line break becomes a blank, so that words of neighbouring lines do not run together.
    if (!piece.empty() && !IsBlankChar(piece.back())) piece += ' ';
    if (piece.empty())
      inserts += 2;
    else if (IsBlankChar(piece.front()))
      inserts += 1;
  }
  if (curLine < 1 || curLine > ub || std::max(lastLine, curLine) + inserts > ub) return PasteOutcome{false, 2, true};

  std::string& cursorLine = lines[static_cast<std::size_t>(curLine)];
  // Copied before the line is cut at the cursor; it goes back behind the last pasted part.
  const std::string tail = From(cursorLine, curCol);
  if (Length(cursorLine) > curCol - 1) cursorLine.resize(static_cast<std::size_t>(curCol - 1));
  int p = curLine;
  for (std::string& piece : pieces) {
    if (piece.empty() || IsBlankChar(piece.front())) {
      CutTrailingBlanks(lines[static_cast<std::size_t>(p)]);
      const bool emptyPiece = piece.empty();
      InsertLine(lines, ++p, std::move(piece), lastLine);
      // The empty piece stays as a separating line, and the text after it starts on this second
      // new line.
      if (emptyPiece) InsertLine(lines, ++p, {}, lastLine);
    } else {
      lines[static_cast<std::size_t>(p)] += piece;
    }
  }
  std::string& end = lines[static_cast<std::size_t>(p)];
  end += buffer.lastPart();
  end += tail;
  CutTrailingBlanks(end);
  lastLine = LastNonEmptyLine(lines);
  return PasteOutcome{true, 0, false};
}

}  // namespace ks
