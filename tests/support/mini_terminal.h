#pragma once
// An in-memory terminal that interprets output bytes the way xterm
// (TERM=xterm-256color) does, so tests can check that what a renderer writes
// leaves exactly the wanted screen. It is strict on purpose: any byte sequence
// it does not know throws std::runtime_error naming it, so a test notices
// output a real terminal would misread or ignore.
//
// Parser state survives between feed() calls, so output may arrive in pieces.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/codepage437.h"

namespace ks::test {

struct EmuCell {
  char32_t ch = U' ';
  int fg = -1;  // -1 = terminal default, else 0..255
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const EmuCell&) const = default;
};

// Readable cells in test failure messages.
inline void PrintTo(const EmuCell& c, std::ostream* os) {
  *os << "{U+" << std::hex << static_cast<unsigned>(c.ch) << std::dec << " fg " << c.fg << " bg " << c.bg
      << (c.bold ? " bold" : "") << (c.reverse ? " reverse" : "") << "}";
}

class MiniTerminal {
 public:
  MiniTerminal(int rows, int cols, bool bce = true)
      : rows_(rows), cols_(cols), bce_(bce), bottom_(rows - 1), grid_(static_cast<size_t>(rows * cols)) {
    if (rows < 1 || cols < 1) throw std::invalid_argument("MiniTerminal: bad size");
  }

  void feed(std::string_view bytes) {
    for (char c : bytes) byte(static_cast<unsigned char>(c));
  }

  const EmuCell& at(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
      throw std::out_of_range("MiniTerminal::at(" + std::to_string(row) + "," + std::to_string(col) + ")");
    return grid_[static_cast<size_t>(row * cols_ + col)];
  }
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }
  bool cursorBlink() const { return cursorBlink_; }
  int bells() const { return bells_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // True while the next printable character would first wrap to the next line.
  bool pendingWrap() const { return pendingWrap_; }
  int scrollTop() const { return top_; }        // 0-based, inclusive
  int scrollBottom() const { return bottom_; }  // 0-based, inclusive
  // True when the bytes fed so far end inside an escape sequence or a
  // UTF-8 character: a renderer's frame should never end that way.
  bool inSequence() const { return state_ != State::Ground || utf8Left_ > 0; }

  // The whole row, every column, as UTF-8.
  std::string rowText(int row) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) s += utf8Encode(at(row, c).ch);
    return s;
  }
  // The row without its trailing blanks.
  std::string rowTextTrimmed(int row) const {
    std::string s = rowText(row);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // Every row, trimmed, one per line: handy in failure messages.
  std::string dump() const {
    std::string s;
    for (int r = 0; r < rows_; ++r) s += rowTextTrimmed(r) + "\n";
    return s;
  }

 private:
  enum class State { Ground, Escape, EscapeCharset, Csi, Osc, OscEscape };

  // ---- byte level -------------------------------------------------------
  void byte(unsigned char b) {
    if (utf8Left_ > 0) return utf8Continue(b);
    switch (state_) {
      case State::Ground: return ground(b);
      case State::Escape: return escape(b);
      case State::EscapeCharset: return charset(b);
      case State::Csi: return csiByte(b);
      case State::Osc: return oscByte(b);
      case State::OscEscape:
        if (b != '\\') fail("OSC string ended by ESC without \\", seq_ + static_cast<char>(b));
        state_ = State::Ground;
        return;
    }
  }

  void ground(unsigned char b) {
    if (b == 0x1b) {
      state_ = State::Escape;
      seq_ = "\x1b";
      return;
    }
    if (b < 0x20 || b == 0x7f) return control(b);
    if (b < 0x80) return print(b);
    utf8Start(b);
  }

  void control(unsigned char b) {
    switch (b) {
      case '\r': col_ = 0; pendingWrap_ = false; return;
      case '\n': index(); return;
      case '\b': if (col_ > 0) --col_; pendingWrap_ = false; return;
      case 0x07: ++bells_; return;
      case 0x0e: case 0x0f: return;  // shift out / in: the charsets stay ASCII
      default: fail("unknown control character", std::string(1, static_cast<char>(b)));
    }
  }

  void utf8Start(unsigned char b) {
    if (b >= 0xc2 && b <= 0xdf) { utf8Left_ = 1; utf8Cp_ = b & 0x1f; utf8Min_ = 0x80; }
    else if (b >= 0xe0 && b <= 0xef) { utf8Left_ = 2; utf8Cp_ = b & 0x0f; utf8Min_ = 0x800; }
    else if (b >= 0xf0 && b <= 0xf4) { utf8Left_ = 3; utf8Cp_ = b & 0x07; utf8Min_ = 0x10000; }
    else fail("invalid UTF-8 lead byte", std::string(1, static_cast<char>(b)));
    utf8Bytes_ = std::string(1, static_cast<char>(b));
  }

  void utf8Continue(unsigned char b) {
    utf8Bytes_ += static_cast<char>(b);
    if ((b & 0xc0) != 0x80) fail("invalid UTF-8 sequence", utf8Bytes_);
    utf8Cp_ = (utf8Cp_ << 6) | (b & 0x3f);
    if (--utf8Left_ > 0) return;
    if (utf8Cp_ < utf8Min_ || utf8Cp_ > 0x10ffff || (utf8Cp_ >= 0xd800 && utf8Cp_ <= 0xdfff))
      fail("invalid UTF-8 sequence", utf8Bytes_);
    if (utf8Cp_ < 0xa0) fail("C1 control character", utf8Bytes_);
    print(utf8Cp_);
  }

  // ---- printing ---------------------------------------------------------
  void print(char32_t ch) {
    if (pendingWrap_) {
      pendingWrap_ = false;
      col_ = 0;
      index();
    }
    if (insertMode_) insertCells(1);
    cell(row_, col_) = EmuCell{ch, pen_.fg, pen_.bg, pen_.bold, pen_.reverse};
    if (col_ < cols_ - 1) ++col_;
    else if (autowrap_) pendingWrap_ = true;
  }

  // ---- ESC sequences ------------------------------------------------------
  void escape(unsigned char b) {
    seq_ += static_cast<char>(b);
    state_ = State::Ground;
    switch (b) {
      case '[': state_ = State::Csi; params_.clear(); prefix_ = 0; intermediate_.clear(); digits_ = false; return;
      case ']': state_ = State::Osc; return;
      case '(': state_ = State::EscapeCharset; return;
      case 'M': reverseIndex(); return;
      case 'D': index(); return;
      case 'E': col_ = 0; index(); return;
      case '7': saveCursor(); return;
      case '8': restoreCursor(); return;
      case '=': case '>': return;  // keypad modes
      default: fail("unknown escape sequence", seq_);
    }
  }

  void charset(unsigned char b) {
    seq_ += static_cast<char>(b);
    state_ = State::Ground;
    if (b != 'B') fail("unsupported character set", seq_);  // only US ASCII is modelled
  }

  void oscByte(unsigned char b) {
    // Operating system commands (titles, colour queries) leave the cells alone.
    if (b == 0x07) state_ = State::Ground;
    else if (b == 0x1b) state_ = State::OscEscape;
    else if (seq_.size() < 256) seq_ += static_cast<char>(b);
  }

  // ---- CSI sequences ------------------------------------------------------
  void csiByte(unsigned char b) {
    seq_ += static_cast<char>(b);
    if (seq_.size() > 64) fail("overlong control sequence", seq_);
    if (b >= '0' && b <= '9' && intermediate_.empty()) {
      if (!digits_) params_.push_back(0);
      digits_ = true;
      params_.back() = std::min(params_.back() * 10 + (b - '0'), 99999);
    } else if (b == ';' && intermediate_.empty()) {
      if (!digits_) params_.push_back(-1);  // an empty parameter takes its default
      digits_ = false;
    } else if ((b == '?' || b == '>' || b == '=' || b == '<') && seq_.size() == 3) {
      prefix_ = static_cast<char>(b);
    } else if (b >= 0x20 && b <= 0x2f) {
      intermediate_ += static_cast<char>(b);
    } else if (b >= 0x40 && b <= 0x7e) {
      // A trailing ';' leaves one more, empty parameter.
      if (!digits_ && !params_.empty()) params_.push_back(-1);
      state_ = State::Ground;
      csiDispatch(static_cast<char>(b));
    } else {
      fail("malformed control sequence", seq_);
    }
  }

  int param(size_t i, int dflt) const { return i < params_.size() && params_[i] >= 0 ? params_[i] : dflt; }
  // Counts: missing or 0 means 1.
  int count(size_t i = 0) const { return std::max(param(i, 1), 1); }

  void csiDispatch(char final) {
    if (prefix_ == '>' || prefix_ == '=' || prefix_ == '<') return;  // queries and keyboard settings
    if (prefix_ == '?') {
      if (final == 'c') return;  // linux console cursor size
      if (!intermediate_.empty() || (final != 'h' && final != 'l')) fail("unknown control sequence", seq_);
      for (size_t i = 0; i < std::max<size_t>(params_.size(), 1); ++i) privateMode(param(i, 0), final == 'h');
      return;
    }
    if (intermediate_ == " " && final == 'q') {
      cursorShape_ = param(0, 0);
      cursorBlink_ = cursorShape_ == 0 || (cursorShape_ % 2) == 1;
      return;
    }
    if (!intermediate_.empty()) fail("unknown control sequence", seq_);
    switch (final) {
      case 'm': sgr(); return;
      case 'h': case 'l': for (size_t i = 0; i < std::max<size_t>(params_.size(), 1); ++i) ansiMode(param(i, 0), final == 'h'); return;
      case 'n': case 'c': return;  // status and attribute reports: no reply is modelled
      case 't': windowOp(); return;
      default: break;
    }
    pendingWrap_ = false;
    switch (final) {
      case 'H': case 'f': moveTo(param(0, 1) - 1, param(1, 1) - 1); return;
      case 'A': cursorUp(count()); return;
      case 'B': cursorDown(count()); return;
      case 'C': moveTo(row_, col_ + count()); return;
      case 'D': moveTo(row_, col_ - count()); return;
      case 'E': cursorDown(count()); col_ = 0; return;
      case 'F': cursorUp(count()); col_ = 0; return;
      case 'G': case '`': moveTo(row_, param(0, 1) - 1); return;
      case 'd': moveTo(param(0, 1) - 1, col_); return;
      case '@': insertCells(count()); return;
      case 'P': deleteCells(count()); return;
      case 'X': fillCells(row_, col_, std::min(col_ + count(), cols_)); return;
      case 'K': eraseLine(param(0, 0)); return;
      case 'J': eraseDisplay(param(0, 0)); return;
      case 'r': setRegion(); return;
      case 'S': scrollUp(top_, count()); return;
      case 'T': scrollDown(top_, count()); return;
      case 'L': if (inRegion()) { scrollDown(row_, count()); col_ = 0; } return;
      case 'M': if (inRegion()) { scrollUp(row_, count()); col_ = 0; } return;
      case 's': saveCursor(); return;
      case 'u': restoreCursor(); return;
      default: fail("unknown control sequence", seq_);
    }
  }

  void privateMode(int mode, bool on) {
    switch (mode) {
      case 25: cursorVisible_ = on; return;
      case 12: cursorBlink_ = on; return;
      case 7: autowrap_ = on; if (!on) pendingWrap_ = false; return;
      case 1049:
        // The alternate screen is cleared on the way in, like any erase; leaving
        // it would show the saved normal screen, which is not modelled: the
        // cells stay as they are.
        if (on) { saveCursor(); fillRows(0, rows_ - 1, blank()); }
        else restoreCursor();
        return;
      // Column switching, reverse screen, origin mode and left/right margins
      // change how everything else is read; none is modelled.
      case 3: case 5: case 6: case 69:
        if (on) fail("unsupported private mode", seq_);
        return;
      default: return;  // keypad, mouse, focus, paste, cursor blink ...: no effect on cells
    }
  }

  void ansiMode(int mode, bool on) {
    if (mode == 4) insertMode_ = on;
    else if (mode == 34) return;
    else if (mode == 20 && !on) return;  // line feed stays a plain line feed
    else fail("unsupported mode", seq_);
  }

  void windowOp() {
    // 22/23: push and pop the window title (sent by the alternate-screen strings).
    const int op = param(0, 0);
    if (op != 22 && op != 23) fail("unsupported window operation", seq_);
  }

  void sgr() {
    if (params_.empty()) params_.push_back(0);
    for (size_t i = 0; i < params_.size(); ++i) {
      const int p = param(i, 0);
      if (p == 0) pen_ = EmuCell{};
      else if (p == 1) pen_.bold = true;
      else if (p == 22) pen_.bold = false;
      else if (p == 7) pen_.reverse = true;
      else if (p == 27) pen_.reverse = false;
      else if (p >= 30 && p <= 37) pen_.fg = p - 30;
      else if (p >= 90 && p <= 97) pen_.fg = p - 90 + 8;
      else if (p == 39) pen_.fg = -1;
      else if (p >= 40 && p <= 47) pen_.bg = p - 40;
      else if (p >= 100 && p <= 107) pen_.bg = p - 100 + 8;
      else if (p == 49) pen_.bg = -1;
      else if (p == 38 || p == 48) {
        const int colour = param(i + 2, -1);
        if (param(i + 1, -1) != 5 || colour < 0 || colour > 255) fail("unsupported colour in SGR", seq_);
        (p == 38 ? pen_.fg : pen_.bg) = colour;
        i += 2;
      } else if ((p >= 2 && p <= 9) || (p >= 21 && p <= 29) || p == 53 || p == 55) {
        // Dim, italic, underline, blink, hidden, struck, overline: not modelled.
      } else {
        fail("unknown SGR parameter " + std::to_string(p), seq_);
      }
    }
  }

  // ---- cursor -----------------------------------------------------------
  void moveTo(int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    pendingWrap_ = false;
  }
  // Up and down stop at the scroll margin when they start inside it.
  void cursorUp(int n) { moveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), col_); }
  void cursorDown(int n) { moveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1), col_); }

  void index() {
    pendingWrap_ = false;
    if (row_ == bottom_) scrollUp(top_, 1);
    else if (row_ < rows_ - 1) ++row_;
  }
  void reverseIndex() {
    pendingWrap_ = false;
    if (row_ == top_) scrollDown(top_, 1);
    else if (row_ > 0) --row_;
  }

  void saveCursor() { saved_ = Saved{row_, col_, pen_}; }
  void restoreCursor() {
    row_ = saved_.row;
    col_ = saved_.col;
    pen_ = saved_.pen;
    pendingWrap_ = false;
  }

  bool inRegion() const { return row_ >= top_ && row_ <= bottom_; }

  void setRegion() {
    const int top = param(0, 1) - 1;
    const int bottom = std::min(param(1, rows_), rows_) - 1;
    if (top < 0 || top >= bottom) return;  // xterm ignores a region of fewer than two lines
    top_ = top;
    bottom_ = bottom;
    moveTo(0, 0);
  }

  // ---- cells --------------------------------------------------------------
  EmuCell& cell(int row, int col) { return grid_[static_cast<size_t>(row * cols_ + col)]; }
  // What erasing leaves: with background colour erase it keeps the current
  // background colour and nothing else.
  EmuCell blank() const { return bce_ ? EmuCell{U' ', -1, pen_.bg, false, false} : EmuCell{}; }

  void fillCells(int row, int from, int to) {  // [from, to)
    for (int c = from; c < to; ++c) cell(row, c) = blank();
  }
  void fillRows(int from, int to, const EmuCell& with) {  // [from, to], whole rows
    for (int r = from; r <= to; ++r)
      for (int c = 0; c < cols_; ++c) cell(r, c) = with;
  }

  void insertCells(int n) {
    n = std::min(n, cols_ - col_);
    auto rowStart = grid_.begin() + row_ * cols_;
    std::copy_backward(rowStart + col_, rowStart + cols_ - n, rowStart + cols_);
    fillCells(row_, col_, col_ + n);
  }
  void deleteCells(int n) {
    n = std::min(n, cols_ - col_);
    auto rowStart = grid_.begin() + row_ * cols_;
    std::copy(rowStart + col_ + n, rowStart + cols_, rowStart + col_);
    fillCells(row_, cols_ - n, cols_);
  }

  void eraseLine(int mode) {
    if (mode == 0) fillCells(row_, col_, cols_);
    else if (mode == 1) fillCells(row_, 0, col_ + 1);
    else if (mode == 2) fillCells(row_, 0, cols_);
    else fail("unknown erase mode", seq_);
  }
  void eraseDisplay(int mode) {
    if (mode == 0) {
      fillCells(row_, col_, cols_);
      fillRows(row_ + 1, rows_ - 1, blank());
    } else if (mode == 1) {
      fillRows(0, row_ - 1, blank());
      fillCells(row_, 0, col_ + 1);
    } else if (mode == 2) {
      fillRows(0, rows_ - 1, blank());
    } else if (mode != 3) {  // 3 clears the scrollback, which is not modelled
      fail("unknown erase mode", seq_);
    }
  }

  // Rows from..bottom_ move up n; blank rows come in at the bottom margin.
  void scrollUp(int from, int n) {
    n = std::min(n, bottom_ - from + 1);
    auto first = grid_.begin() + from * cols_;
    std::copy(first + n * cols_, grid_.begin() + (bottom_ + 1) * cols_, first);
    fillRows(bottom_ - n + 1, bottom_, blank());
  }
  // Rows from..bottom_ move down n; blank rows come in at `from`.
  void scrollDown(int from, int n) {
    n = std::min(n, bottom_ - from + 1);
    auto last = grid_.begin() + (bottom_ + 1) * cols_;
    std::copy_backward(grid_.begin() + from * cols_, last - n * cols_, last);
    fillRows(from, from + n - 1, blank());
  }

  // ---- errors -------------------------------------------------------------
  // "ESC [ 5 Z"-style spelling of raw bytes.
  static std::string spell(std::string_view bytes) {
    std::string s;
    for (unsigned char b : bytes) {
      if (!s.empty()) s += ' ';
      if (b == 0x1b) s += "ESC";
      else if (b > 0x20 && b < 0x7f) s += static_cast<char>(b);
      else if (b == 0x20) s += "SP";
      else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        s += hex;
      }
    }
    return s;
  }
  [[noreturn]] void fail(const std::string& what, std::string_view bytes) {
    // Start afresh so a test that catches the error can go on feeding.
    state_ = State::Ground;
    utf8Left_ = 0;
    throw std::runtime_error("MiniTerminal: " + what + ": " + spell(bytes));
  }

  struct Saved {
    int row = 0, col = 0;
    EmuCell pen;
  };

  int rows_, cols_;
  bool bce_;
  int row_ = 0, col_ = 0;
  bool pendingWrap_ = false;  // the last column was written; the next character wraps first
  int top_ = 0, bottom_;      // scroll region, 0-based inclusive
  EmuCell pen_;               // rendition for new characters (ch unused)
  bool autowrap_ = true;
  bool insertMode_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = -1;
  bool cursorBlink_ = true;
  int bells_ = 0;
  Saved saved_;
  std::vector<EmuCell> grid_;  // rows_ * cols_, row-major

  State state_ = State::Ground;
  std::string seq_;            // bytes of the escape sequence being read, for messages
  std::vector<int> params_;    // -1 = empty parameter
  char prefix_ = 0;            // '?', '>', '=' or '<' after CSI
  std::string intermediate_;   // 0x20-0x2f bytes before the final byte
  bool digits_ = false;        // the current parameter has digits
  int utf8Left_ = 0;
  char32_t utf8Cp_ = 0, utf8Min_ = 0;
  std::string utf8Bytes_;
};

}  // namespace ks::test
