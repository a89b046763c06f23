/*
 * Draws text, frames, boxes and scrolls by changing cells and the cursor in the machine's video
 * memory; nothing here presents the result on a terminal. Box operations share one approach:
 * coordinates count from 1, both corners are included, and parts off the screen are skipped. Two
 * kinds of colour handling meet here. The cell primitives take an attribute per call, where 255
 * leaves the cell's attribute alone, while printing and clearing use the current colours set by
 * SetColour and treat 255 as a real attribute.
 */
#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>

namespace ks {

namespace {

// Callers compare only the low byte of an attribute with this, so -1 means the same as 255.
constexpr int kKeep = 255;  // attribute meaning "keep what is on screen"

struct FrameChars {
  std::uint8_t horizontal, vertical, upperLeft, upperRight, lowerLeft, lowerRight;
};

// Styles outside 1 to 4 are themselves the character to draw with, cut to eight bits: style 219
// uses character 219 for edges and corners alike.
FrameChars frameChars(int style) {
  switch (style) {
    case 1: return {196, 179, 218, 191, 192, 217};
    case 2: return {205, 186, 201, 187, 200, 188};
    case 3: return {205, 179, 213, 184, 212, 190};
    case 4: return {196, 186, 214, 183, 211, 189};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

// Character `pos` (counted from 1) of s, or a blank past its end.
std::uint8_t charAt(std::string_view s, long pos) {
  if (pos < 1 || pos > static_cast<long>(s.size())) return ' ';
  return static_cast<std::uint8_t>(s[static_cast<std::size_t>(pos - 1)]);
}

}  // namespace

// Zero means not yet decided, so the back end is asked once and its answer kept. Drawing methods
// call this and ignore the result, which settles the type by the first drawing.
int Screen::DisplayType() {
  if (displayType_ == 0) displayType_ = m_.backend().colour() ? 7 : 6;
  return displayType_;
}

void Screen::VideoState(int& mode, int& page, int& pageSize, int& rows, int& cols) {
  mode = DisplayType() == 6 ? 7 : 3;
  page = 0;
  rows = m_.video.rows();
  cols = m_.video.cols();
  // The BIOS rounds the page up to a multiple of 256 bytes (4096 for 80 x 25).
  pageSize = (rows * cols * 2 + 255) / 256 * 256;
}

// A cell off the screen is silently ignored, which lets DrawFrame pass corners it has not clipped.
void Screen::writeCell(int row, int col, std::uint8_t ch, int attr) {
  if (!m_.video.inside(row, col)) return;
  Cell& c = m_.video.at(row, col);
  c.ch = ch;
  if ((attr & 0xFF) != kKeep) c.attr = static_cast<std::uint8_t>(attr);
}

// Only the first cell goes through at(), and nothing checks the count: callers clip first and stay
// within one row. Attributes are left as they are.
void Screen::blankChars(int row, int col, int count) {
  Cell* cell = &m_.video.at(row, col);
  for (int i = 0; i < count; ++i) cell[i].ch = ' ';
}

// Narrows the caller's own coordinates to the screen. False means nothing is left, and the
// coordinates must then not be used as indexes.
bool Screen::clipBox(int& ulRow, int& ulCol, int& lrRow, int& lrCol) const {
  ulRow = std::max(ulRow, 1);
  ulCol = std::max(ulCol, 1);
  lrRow = std::min(lrRow, m_.video.rows());
  lrCol = std::min(lrCol, m_.video.cols());
  return ulRow <= lrRow && ulCol <= lrCol;
}

void Screen::PutText(std::string_view text, int row, int col, int attr) {
  DisplayType();
  const long cols = m_.video.cols();
  const long cells = m_.video.rows() * cols;
  // Cells are addressed as one run from the top left, so text past the last
  // column continues on the next row. Characters that would land left of
  // column 1 are dropped rather than wrapped back onto the row above, and
  // the run stops at the last cell of the screen.
  const long start = (row - 1L) * cols + (col - 1L);
  // Skips characters left of column 1 or before the first cell. At row 2, column -1, start is 78
  // and first is 2, so the third character lands on cell 80, which is row 2, column 1.
  const long first = std::max({0L, 1L - col, -start});
  // With 25 rows, text at row 25, column 78 starts at cell 1997 of 2000, so at most three
  // characters are written.
  const long end = std::min(static_cast<long>(text.size()), cells - start);
  // Catches empty text and positions wholly off the screen before any pointer is formed from them.
  if (first >= end) return;
  Cell* cell = m_.video.data() + (start + first);
  const char* ch = text.data() + first;
  const long n = end - first;
  if ((attr & 0xFF) == kKeep) {
    for (long i = 0; i < n; ++i) cell[i].ch = static_cast<std::uint8_t>(ch[i]);
  } else {
    // Cells are character then attribute: built as 16-bit words, which
    // the compiler does many at a time, and copied in one go.
    static_assert(sizeof(Cell) == 2 && offsetof(Cell, attr) == 1 && std::endian::native == std::endian::little);
    // In little-endian order the low byte comes first in memory: attribute 0x1F with 'A' (0x41)
    // gives the word 0x1F41, stored as 41 1F, just as a Cell lies.
    const auto high = static_cast<std::uint16_t>((attr & 0xFF) << 8);
    std::uint16_t words[VideoMemory::kCols];
    // The buffer holds 80 words, so longer text goes in pieces: 100 characters are copied as 80
    // and then 20. A piece may cross a row end, since rows follow each other without gaps.
    for (long done = 0; done < n; done += VideoMemory::kCols) {
      const long k = std::min(n - done, static_cast<long>(VideoMemory::kCols));
      const char* from = ch + done;
      long i = 0;
      // Blocks of a fixed size, so that the compiler turns them into vector
      // operations, then the rest one by one.
      for (; i + 16 <= k; i += 16)
        for (int j = 0; j < 16; ++j) words[i + j] = static_cast<std::uint16_t>(high | static_cast<std::uint8_t>(from[i + j]));
      for (; i < k; ++i) words[i] = static_cast<std::uint16_t>(high | static_cast<std::uint8_t>(from[i]));
      std::memcpy(cell + done, words, static_cast<std::size_t>(k) * sizeof(Cell));
    }
  }
}

// The cursor only gives the position and does not move, unlike in Print.
void Screen::PutTextAtCursor(std::string_view text, int attr) {
  PutText(text, m_.video.cursorRow, m_.video.cursorCol, attr);
}

void Screen::SetBoxAttr(int ulRow, int ulCol, int lrRow, int lrCol, int attr) {
  DisplayType();
  if ((attr & 0xFF) == kKeep || !clipBox(ulRow, ulCol, lrRow, lrCol)) return;
  for (int r = ulRow; r <= lrRow; ++r)
    for (int c = ulCol; c <= lrCol; ++c) m_.video.at(r, c).attr = static_cast<std::uint8_t>(attr);
}

// With attribute 255 only the characters are blanked, and the colours stay.
void Screen::ClearBox(int ulRow, int ulCol, int lrRow, int lrCol, int attr) {
  DisplayType();
  if (!clipBox(ulRow, ulCol, lrRow, lrCol)) return;
  for (int r = ulRow; r <= lrRow; ++r)
    for (int c = ulCol; c <= lrCol; ++c) writeCell(r, c, ' ', attr);
}

// Counts the whole rectangle, including any part off the screen, to match the size SaveBox gives
// its image. A single reversed side gives zero or less: rows 5 to 3 by 80 columns is -80.
int Screen::BoxCells(int ulRow, int ulCol, int lrRow, int lrCol) {
  const long cells = (static_cast<long>(lrRow) - ulRow + 1) * (static_cast<long>(lrCol) - ulCol + 1);
  return static_cast<int>(std::clamp(cells, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

void Screen::SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, ScreenImage& buffer) {
  DisplayType();
  const long h = static_cast<long>(lrRow) - ulRow + 1;
  const long w = static_cast<long>(lrCol) - ulCol + 1;
  // The image keeps the unclipped size, so positions in it still match when it is restored with
  // the same corners. For rows 0 to 2 and columns 1 to 10 it has 30 cells: the first ten stay
  // blank and screen row 1 starts at index 10.
  buffer.assign(h > 0 && w > 0 ? static_cast<std::size_t>(h * w) : 0, Cell{});
  if (h <= 0 || w <= 0) return;
  // Only the part on the screen is copied; the rest stays blank.
  for (int r = std::max(ulRow, 1); r <= std::min(lrRow, m_.video.rows()); ++r)
    for (int c = std::max(ulCol, 1); c <= std::min(lrCol, m_.video.cols()); ++c)
      buffer[static_cast<std::size_t>((r - static_cast<long>(ulRow)) * w + (c - static_cast<long>(ulCol)))] =
          m_.video.at(r, c);
}

ScreenImage Screen::SaveBox(int ulRow, int ulCol, int lrRow, int lrCol) {
  ScreenImage image;
  SaveBox(ulRow, ulCol, lrRow, lrCol, image);
  return image;
}

void Screen::RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const ScreenImage& buffer) {
  const long w = static_cast<long>(lrCol) - ulCol + 1;
  // The width becomes an int stride below, so one that is empty or does not fit is turned away
  // first.
  if (w <= 0 || w > INT_MAX) return;
  RestoreBoxPart(ulRow, ulCol, lrRow, lrCol, static_cast<int>(w), buffer, 0);
}

// The offset is the image index of the box's upper left cell, and the stride is the image's own
// row width. In an image 20 wide, a box taken from its second row, fifth column has offset 24; the
// box's third row, second column is then 24 + 2 * 20 + 1 = 65.
void Screen::RestoreBoxPart(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const ScreenImage& image,
                            std::size_t offset) {
  DisplayType();
  // Only the part on the screen is put back.
  for (int r = std::max(ulRow, 1); r <= std::min(lrRow, m_.video.rows()); ++r) {
    for (int c = std::max(ulCol, 1); c <= std::min(lrCol, m_.video.cols()); ++c) {
      const long at = static_cast<long>(offset) + (r - static_cast<long>(ulRow)) * stride + (c - static_cast<long>(ulCol));
      // Where the image is too short, the screen keeps what it shows.
      if (at < 0 || at >= static_cast<long>(image.size())) continue;
      m_.video.at(r, c) = image[static_cast<std::size_t>(at)];
    }
  }
}

void Screen::DrawFrame(int ulRow, int ulCol, int lrRow, int lrCol, int style, int attr, int /*page*/) {
  DisplayType();
  const FrameChars f = frameChars(style);
  // Edges run only over the part of the rectangle on the screen.
  const int edgeFirstCol = std::max(ulCol + 1, 1), edgeLastCol = std::min(lrCol - 1, m_.video.cols());
  // Corners are left out of the edge ranges. Clamping also keeps the loops short when coordinates
  // lie far off the screen.
  const int edgeFirstRow = std::max(ulRow + 1, 1), edgeLastRow = std::min(lrRow - 1, m_.video.rows());
  writeCell(ulRow, ulCol, f.upperLeft, attr);
  for (int c = edgeFirstCol; c <= edgeLastCol; ++c) writeCell(ulRow, c, f.horizontal, attr);
  writeCell(ulRow, lrCol, f.upperRight, attr);
  for (int r = edgeFirstRow; r <= edgeLastRow; ++r) {
    writeCell(r, ulCol, f.vertical, attr);
    writeCell(r, lrCol, f.vertical, attr);
  }
  // The bottom is drawn last, so in a frame one row high the lower corners replace the upper ones.
  writeCell(lrRow, ulCol, f.lowerLeft, attr);
  for (int c = edgeFirstCol; c <= edgeLastCol; ++c) writeCell(lrRow, c, f.horizontal, attr);
  writeCell(lrRow, lrCol, f.lowerRight, attr);
}

void Screen::ScrollBoxUp(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  DisplayType();
  if (count <= 0 || !clipBox(ulRow, ulCol, lrRow, lrCol)) return;
  // A count of the full height or more moves nothing and just blanks the box.
  count = std::min(count, lrRow - ulRow + 1);
  const int width = lrCol - ulCol + 1;
  // Goes from the top down so that each row is read before it is overwritten. For rows 1 to 5 and
  // count 2, row 3 goes to 1, 4 to 2 and 5 to 3; rows 4 and 5 are then blanked but keep their old
  // attributes.
  for (int r = ulRow; r + count <= lrRow; ++r) std::copy_n(&m_.video.at(r + count, ulCol), width, &m_.video.at(r, ulCol));
  for (int r = lrRow - count + 1; r <= lrRow; ++r) blankChars(r, ulCol, width);
}

void Screen::ScrollBoxDown(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  DisplayType();
  if (count <= 0 || !clipBox(ulRow, ulCol, lrRow, lrCol)) return;
  count = std::min(count, lrRow - ulRow + 1);
  const int width = lrCol - ulCol + 1;
  // From the bottom up here, because the rows move towards higher numbers and a top-down pass
  // would copy rows already replaced.
  for (int r = lrRow; r - count >= ulRow; --r) std::copy_n(&m_.video.at(r - count, ulCol), width, &m_.video.at(r, ulCol));
  for (int r = ulRow; r < ulRow + count; ++r) blankChars(r, ulCol, width);
}

void Screen::ScrollBoxLeft(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  DisplayType();
  if (count <= 0 || !clipBox(ulRow, ulCol, lrRow, lrCol)) return;
  count = std::min(count, lrCol - ulCol + 1);
  const int kept = lrCol - ulCol + 1 - count;
  for (int r = ulRow; r <= lrRow; ++r) {
    Cell* row = &m_.video.at(r, ulCol);
    // The target lies before the source, so copying forwards reads each cell before it is
    // overwritten.
    std::copy_n(row + count, kept, row);
    blankChars(r, lrCol - count + 1, count);
  }
}

void Screen::ScrollBoxRight(int ulRow, int ulCol, int lrRow, int lrCol, int count, int /*page*/) {
  DisplayType();
  if (count <= 0 || !clipBox(ulRow, ulCol, lrRow, lrCol)) return;
  count = std::min(count, lrCol - ulCol + 1);
  const int kept = lrCol - ulCol + 1 - count;
  for (int r = ulRow; r <= lrRow; ++r) {
    Cell* row = &m_.video.at(r, ulCol);
    // The target overlaps the end of the source, so the copy has to run from the last cell back.
    std::copy_backward(row, row + kept, row + kept + count);
    blankChars(r, ulCol, count);
  }
}

// The block's upper left corner is the cursor, which stays put. `first` is an index from 0 but
// `firstChar` counts from 1; elements outside the array show as blank rows.
void Screen::ShowLines(const LineArray& lines, int first, int rows, int firstChar, int width, int attr) {
  DisplayType();
  const int top = m_.video.cursorRow;
  const int left = m_.video.cursorCol;
  rows = std::min(rows, m_.video.rows() - top + 1);
  width = std::min(width, m_.video.cols() - left + 1);
  for (int i = 0; i < rows; ++i) {
    const long element = static_cast<long>(first) + i;
    const std::string_view line = element >= 0 && element < static_cast<long>(lines.size())
                                      ? std::string_view(lines[static_cast<std::size_t>(element)])
                                      : std::string_view();
    // Short lines are padded with blanks to the full width, which wipes out longer text shown
    // there before.
    for (int k = 0; k < width; ++k) writeCell(top + i, left + k, charAt(line, static_cast<long>(firstChar) + k), attr);
  }
}

void Screen::ShowRecords(std::string_view table, int recordLength, int rows, int firstChar, int width, int attr) {
  DisplayType();
  const int top = m_.video.cursorRow;
  const int left = m_.video.cursorCol;
  // A length of zero or less makes every record empty, so the block is filled with blanks.
  const std::size_t length = recordLength > 0 ? static_cast<std::size_t>(recordLength) : 0;
  rows = std::min(rows, m_.video.rows() - top + 1);
  width = std::min(width, m_.video.cols() - left + 1);
  for (int i = 0; i < rows; ++i) {
    // Records lie end to end without separators: with length 40, the third row starts at character
    // 80.
    const std::size_t start = static_cast<std::size_t>(i) * length;
    const std::string_view record = start < table.size() ? table.substr(start, length) : std::string_view();
    for (int k = 0; k < width; ++k)
      writeCell(top + i, left + k, charAt(record, static_cast<long>(firstChar) + k), attr);
  }
}

// Blink is reported as 16 added to the foreground, the form SetColour takes: 158 (0x9E) splits
// into foreground 30 and background 1.
void Screen::SplitColour(int attr, int& fg, int& bg) {
  fg = (attr & 15) + ((attr & 128) ? 16 : 0);
  bg = (attr & 112) / 16;
}

int Screen::SetTextRows(int rows) {
  if (rows != 43 && rows != 50) rows = 25;
  const int largest = m_.backend().largestRows();
  // The order matters, as 50 may fall to 43 and then on to 25: a request for 50 with a largest of
  // 30 ends at 25. The caller gets the count really set.
  if (rows == 50 && largest < 50) rows = 43;
  if (rows == 43 && largest < 43) rows = 25;
  m_.setRows(rows);
  // The old cursor row may not exist on a smaller screen.
  m_.video.cursorRow = 1;
  m_.video.cursorCol = 1;
  return rows;
}

void Screen::Locate(int row, int col) {
  m_.video.cursorRow = std::clamp(row, 1, m_.video.rows());
  m_.video.cursorCol = std::clamp(col, 1, m_.video.cols());
}

void Screen::SetCursorShape(int start, int end) {
  // The mask drops the bit that would hide the cursor, so this call leaves it visible.
  m_.video.cursorStart = start & 0x1F;
  m_.video.cursorEnd = end & 0x1F;
  m_.video.cursorVisible = true;
}

void Screen::SetColour(int fg, int bg) {
  currentAttr_ = (fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 128 : 0);
}

void Screen::putCell(int row, int col, std::uint8_t ch) {
  if (m_.video.inside(row, col)) m_.video.at(row, col) = Cell{ch, static_cast<std::uint8_t>(currentAttr_)};
}

// The current colours are a real attribute even when they come to 255
// (blinking bright white on light grey): the keep-what-is-there meaning of
// 255 belongs to the cell primitives, not to clearing and printing.
void Screen::ClearScreen() {
  DisplayType();
  for (int r = 1; r <= m_.video.rows(); ++r)
    for (int c = 1; c <= m_.video.cols(); ++c) putCell(r, c, ' ');
  m_.video.cursorRow = 1;
  m_.video.cursorCol = 1;
}

void Screen::newLine() {
  m_.video.cursorCol = 1;
  if (m_.video.cursorRow < m_.video.rows()) {
    ++m_.video.cursorRow;
    return;
  }
  // The last row scrolls the screen; the new row takes the current colours.
  ScrollBoxUp(1, 1, m_.video.rows(), m_.video.cols(), 1);
  // Scrolling blanks only the characters, so the whole row is written again to give it the current
  // attribute.
  for (int c = 1; c <= m_.video.cols(); ++c) putCell(m_.video.rows(), c, ' ');
}

void Screen::Print(std::string_view text) {
  DisplayType();
  for (char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c == 7) {
      Beep();
    } else if (c == 13) {
      m_.video.cursorCol = 1;
    } else if (c == 10) {
      // A line feed moves down but keeps the column, which newLine sets to 1; a carriage return
      // before it is what starts a fresh line.
      const int col = m_.video.cursorCol;
      newLine();
      m_.video.cursorCol = col;
    } else {
      putCell(m_.video.cursorRow, m_.video.cursorCol, c);
      if (m_.video.cursorCol < m_.video.cols()) {
        ++m_.video.cursorCol;
      } else {
        // Wraps as soon as the last column is filled, not at the next character. PrintLine with
        // exactly 80 characters from column 1 therefore leaves an empty row below, and filling the
        // last cell of the screen scrolls it.
        newLine();
      }
    }
  }
}

void Screen::PrintLine(std::string_view text) {
  Print(text);
  newLine();
}

void Screen::ResetTextMode() {
  // The colours come first because ClearScreen fills with them.
  SetColour(7, 0);
  ClearScreen();
  SetCursorShape(6, 7);
}

}  // namespace ks
