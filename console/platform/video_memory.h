#pragma once
// The PC text screen as the programs see it: 80 columns of character/attribute
// cells, 25, 43 or 50 rows, and the hardware text cursor.
#include <cstdint>
#include <vector>

namespace ks {

struct Cell {
  std::uint8_t ch = ' ';   // code page 437
  std::uint8_t attr = 7;   // fg bits 0-3, bg bits 4-6, blink bit 7
  bool operator==(const Cell&) const = default;
};

class VideoMemory {
 public:
  static constexpr int kCols = 80;

  VideoMemory() { setRows(25); }

  int rows() const { return rows_; }
  int cols() const { return kCols; }

  // Switching the row count clears the screen to blanks on attribute 7,
  // as a BIOS mode set does.
  void setRows(int rows) {
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(rows_) * kCols, Cell{});
  }

  // Rows and columns count from 1. Callers check inside() first; at() on a
  // cell off the screen is a programming error.
  bool inside(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= kCols;
  }
  Cell& at(int row, int col) { return cells_[index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }

  const std::vector<Cell>& cells() const { return cells_; }
  // All cells, row after row, for code that writes runs of them.
  Cell* data() { return cells_.data(); }

  // Hardware cursor. Shape is the start and end scan line as the BIOS
  // takes them; a start line with bit 5 set (0x20) hides the cursor.
  int cursorRow = 1;
  int cursorCol = 1;
  int cursorStart = 6;
  int cursorEnd = 7;
  bool cursorVisible = true;

 private:
  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>(row - 1) * kCols + static_cast<std::size_t>(col - 1);
  }
  int rows_ = 25;
  std::vector<Cell> cells_;
};

}  // namespace ks
