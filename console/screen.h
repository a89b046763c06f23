#pragma once
// Text screen primitives: cell-level drawing on the machine's video memory,
// and the ordinary console output beside them (cursor, current colours,
// printing at the cursor, row count, bell).
//
// Rows and columns count from 1. Every operation is clipped to the screen:
// nothing is ever written outside it, whatever rectangle the caller passes.
// An attribute of 255 (callers pass -1) keeps the attribute already on
// screen and writes characters only.
//
// The drawing operations leave the mouse pointer alone: the pointer is drawn
// by the back end when the machine presents the screen, never into video
// memory, so there is nothing to hide while cells change.
#include <string>
#include <string_view>
#include <vector>

#include "console/line_array.h"
#include "console/platform/machine.h"

namespace ks {

// A saved rectangle: its cells row after row, left to right, no gaps.
using ScreenImage = std::vector<Cell>;

class Screen {
 public:
  explicit Screen(Machine& m) : m_(m) {}

  // 7 on a colour display, 6 on a monochrome one; found once and kept.
  int DisplayType();

  // What the video BIOS would report: mode 3 (colour) or 7 (monochrome),
  // page 0, the page size in bytes, rows and columns.
  void VideoState(int& mode, int& page, int& pageSize, int& rows, int& cols);

  // Writes text from (row, col); past column 80 it continues on the next row.
  void PutText(std::string_view text, int row, int col, int attr);
  // As PutText, from the cursor. The cursor does not move.
  void PutTextAtCursor(std::string_view text, int attr);

  void SetBoxAttr(int ulRow, int ulCol, int lrRow, int lrCol, int attr);
  void ClearBox(int ulRow, int ulCol, int lrRow, int lrCol, int attr);
  static int BoxCells(int ulRow, int ulCol, int lrRow, int lrCol);

  // Copies the rectangle into buffer (resized to BoxCells). Cells of the
  // rectangle that lie off the screen are saved as blanks on attribute 7.
  void SaveBox(int ulRow, int ulCol, int lrRow, int lrCol, ScreenImage& buffer);
  ScreenImage SaveBox(int ulRow, int ulCol, int lrRow, int lrCol);
  // Puts back an image SaveBox made for the same rectangle.
  void RestoreBox(int ulRow, int ulCol, int lrRow, int lrCol, const ScreenImage& buffer);
  // Puts back the rectangle from a larger image whose rows are `stride`
  // cells apart; `offset` is the index of the cell for (ulRow, ulCol) in it.
  // Cells the image does not hold are left alone.
  void RestoreBoxPart(int ulRow, int ulCol, int lrRow, int lrCol, int stride, const ScreenImage& image,
                      std::size_t offset);

  // Styles: 1 single, 2 double, 3 double horizontal / single vertical,
  // 4 single horizontal / double vertical; any other value v draws the
  // whole frame with character v. The inside is not touched. The page is
  // accepted for the callers' sake: there is only one screen.
  void DrawFrame(int ulRow, int ulCol, int lrRow, int lrCol, int style, int attr, int page = 0);

  // Scrolls the rectangle by count rows or columns. Vacated cells get blank
  // characters and keep their attributes; a count beyond the rectangle
  // blanks all of it; 0 (or less) changes nothing.
  void ScrollBoxUp(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page = 0);
  void ScrollBoxDown(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page = 0);
  void ScrollBoxLeft(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page = 0);
  void ScrollBoxRight(int ulRow, int ulCol, int lrRow, int lrCol, int count, int page = 0);

  // Shows lines[first] ... lines[first + rows - 1] on consecutive rows from
  // the cursor, characters firstChar ... firstChar + width - 1 of each
  // (counted from 1), blank-padded. Elements past the array's end show as
  // blank rows.
  void ShowLines(const LineArray& lines, int first, int rows, int firstChar, int width, int attr);
  // As ShowLines, the rows coming from consecutive fixed-length records of
  // `table`, starting with its first record.
  void ShowRecords(std::string_view table, int recordLength, int rows, int firstChar, int width, int attr);

  // fg = attr AND 15, plus 16 when blinking; bg = (attr AND 112) / 16.
  static void SplitColour(int attr, int& fg, int& bg);

  // --- Ordinary console output ---

  // Sets 80 columns by 25, 43 or 50 rows (any other value counts as 25),
  // falling back to the largest the display can show. Clears the screen.
  // Returns the rows set.
  int SetTextRows(int rows);
  int Rows() const { return m_.video.rows(); }
  int Cols() const { return m_.video.cols(); }

  void Locate(int row, int col);
  int CursorRow() const { return m_.video.cursorRow; }
  int CursorCol() const { return m_.video.cursorCol; }
  void ShowCursor(bool on) { m_.video.cursorVisible = on; }
  bool CursorVisible() const { return m_.video.cursorVisible; }
  // Start and end scan lines; the cursor is shown.
  void SetCursorShape(int start, int end);
  int CursorStart() const { return m_.video.cursorStart; }
  int CursorEnd() const { return m_.video.cursorEnd; }

  // Current colours of ClearScreen and Print: fg 0-15 (16-31 blinking),
  // bg 0-7.
  void SetColour(int fg, int bg);
  int CurrentAttr() const { return currentAttr_; }
  // Blanks the whole screen in the current colours; cursor to (1, 1).
  void ClearScreen();
  // Prints at the cursor in the current colours and moves the cursor on;
  // wraps at column 80 and scrolls the screen up past the last row.
  // Character 13 returns to column 1, 10 goes down a row, 7 sounds the bell.
  void Print(std::string_view text);
  // Print followed by a new line.
  void PrintLine(std::string_view text);
  void Beep() { m_.backend().beep(); }
  // The text mode both programs leave behind: 25 rows kept as they are,
  // colour 7 on 0, a cleared screen, the cursor shown at the top left.
  void ResetTextMode();

 private:
  bool clipBox(int& ulRow, int& ulCol, int& lrRow, int& lrCol) const;
  void writeCell(int row, int col, std::uint8_t ch, int attr);
  // Blanks the characters of `count` cells from (row, col); colours stay.
  void blankChars(int row, int col, int count);
  // Writes ch in the current colours, 255 included.
  void putCell(int row, int col, std::uint8_t ch);
  void newLine();

  Machine& m_;
  int displayType_ = 0;  // 0 until first asked
  int currentAttr_ = 7;
};

}  // namespace ks
