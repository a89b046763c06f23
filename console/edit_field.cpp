/*
 * Runs a one-line input field on the text screen until a key or click ends it. EditField saves the
 * cursor, builds a Field from the text and copies the result back. Field::run loops over placing
 * the cursor, waiting in nextKey and applying the key in handle; a nonzero code from either ends
 * the loop. The cells keep their number throughout, and the cursor is a screen column that stays
 * between first_ and last_.
 */
#include "console/edit_field.h"

#include <algorithm>
#include <string_view>

#include "console/text_helpers.h"

namespace ks {

namespace {

// Judges one typed character by itself, not the form of the number: "1-+E" gets through, and the
// text the field starts with is not checked.
bool isNumberChar(std::uint8_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

std::uint8_t upper(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c; }

// Character 0 counts as blank, as it does for the End key in handle.
bool isBlank(char c) { return c == ' ' || c == '\0'; }

// One call of the field: its cells (kept here as well as on the screen, so
// that a field running off the screen still loses nothing) and its cursor.
class Field {
 public:
  // At column 10 a text of 5 characters covers columns 10 to 14. The text must not be empty: last_
  // would fall before first_ and the clamp in run would have no valid range. original_ keeps the
  // text as passed in, before any change to capitals.
  Field(Console& con, const std::string& text, bool numberOnly, bool upperCase, int editAttr, int row, int column)
      : con_(con),
        original_(text),
        cells_(text),
        numberOnly_(numberOnly),
        upperCase_(upperCase),
        editAttr_(editAttr),
        row_(row),
        first_(column),
        last_(column + static_cast<int>(text.size()) - 1) {
    if (upperCase_) UpperInPlace(cells_);
  }

  // Runs the loop; returns the exit code. clickRow/clickCol receive the
  // clicked cell when a click ends the call.
  int run(int& cursorColumn, int& clickRow, int& clickCol);
  const std::string& cells() const { return cells_; }
  void paint(int attr) {
    if (first_ > con_.screen.Cols()) return;
    // Cuts the text at the right edge: 10 cells from column 78 on an 80-column screen show only 3.
    const int visible = std::min(static_cast<int>(cells_.size()), con_.screen.Cols() - first_ + 1);
    con_.screen.PutText(std::string_view(cells_).substr(0, static_cast<std::size_t>(visible)), row_, first_, attr);
  }

 private:
  std::size_t index() const { return static_cast<std::size_t>(cursor_ - first_); }
  void deleteAtCursor() {
    // Closes the gap from the right and adds a blank, so the width stays the same.
    cells_.erase(index(), 1);
    cells_ += ' ';
  }
  void placeCursor() {
    const int type = con_.screen.DisplayType();
    const bool mono = type == 1 || type == 2;
    if (insert_) {
      con_.screen.SetCursorShape(mono ? 12 : 6, mono ? 13 : 7);
    } else {
      con_.screen.SetCursorShape(mono ? 6 : 3, mono ? 13 : 7);
    }
    con_.screen.Locate(row_, cursor_);
  }
  // Waits for a key or a click. Returns the key, or empty with `click` set
  // to the exit code of a click that ends the call.
  std::string nextKey(int& click, int& clickRow, int& clickCol);
  // Handles one key; returns the exit code, or 0 to go on.
  int handle(const std::string& key);

  Console& con_;
  const std::string original_;
  std::string cells_;
  const bool numberOnly_;
  const bool upperCase_;
  const int editAttr_;
  const int row_, first_, last_;
  int cursor_ = 0;
  bool insert_ = true;
};

int Field::run(int& cursorColumn, int& clickRow, int& clickCol) {
  // A shape of 6 to 7 gives 1 and starts in insert mode, 3 to 7 gives 4 and starts in overtype.
  // The shapes set by placeCursor fall on the matching sides of this limit.
  const int height = con_.screen.CursorEnd() - con_.screen.CursorStart();
  insert_ = height < 4;
  paint(editAttr_);
  cursor_ = std::clamp(cursorColumn, first_, last_);
  for (;;) {
    placeCursor();
    int click = 0;
    const std::string key = nextKey(click, clickRow, clickCol);
    if (click != 0) {
      cursorColumn = cursor_;
      return click;
    }
    if (const int code = handle(key); code != 0) {
      cursorColumn = cursor_;
      return code;
    }
  }
}

std::string Field::nextKey(int& click, int& clickRow, int& clickCol) {
  Mouse& mouse = con_.mouse;
  Keyboard& keyboard = con_.keyboard;
  // ReadKey returns at once when no key waits, so the loop repeats it. An empty key must not get
  // out, as handle reads its first character.
  if (!mouse.MousePresent()) {
    for (;;) {
      std::string key = keyboard.ReadKey();
      if (!key.empty()) return key;
    }
  }
  mouse.MouseShow();
  for (;;) {
    // One poll per round, through the mouse query, so that no mouse event
    // slips past between a key test and the button test.
    int col = 0, row = 0, buttons = 0;
    mouse.MouseState(col, row, buttons);
    if (!con_.machine.keyboard.empty()) {
      // Each way out of the loop takes back the MouseShow above, since hiding is counted. The
      // field is then repainted with the pointer off.
      mouse.MouseHide();
      return keyboard.TakeKey();
    }
    // Only a single button counts; combinations are ignored.
    if (buttons != button::kLeft && buttons != button::kRight && buttons != button::kMiddle) continue;
    // A left press inside the field only moves the cursor. The right and middle buttons end the
    // call wherever they are pressed.
    if (buttons == button::kLeft && row == row_ && col >= first_ && col <= last_) {
      if (col != cursor_) {
        cursor_ = col;
        placeCursor();
      }
      continue;
    }
    mouse.MouseHide();
    clickRow = row;
    clickCol = col;
    click = buttons == button::kLeft    ? field_exit::kLeftClick
            : buttons == button::kRight ? field_exit::kRightClick
                                        : field_exit::kMiddleClick;
    return {};
  }
}

int Field::handle(const std::string& key) {
  const auto c = static_cast<std::uint8_t>(key[0]);
  if (key.size() == 1) {
    if (c == 8) {
      // With nothing to the left to delete, Backspace leaves the field with its own code.
      if (cursor_ == first_) return 8;
      --cursor_;
      deleteAtCursor();
      paint(editAttr_);
      return 0;
    }
    if (c < 32) return c;
    if (numberOnly_ && !isNumberChar(c)) return 0;
    const std::uint8_t shown = upperCase_ ? upper(c) : c;
    if (insert_) {
      // The last cell drops out to keep the width: X typed on the B of "ABCDE" gives "AXBCD".
      cells_.insert(index(), 1, static_cast<char>(shown));
      cells_.pop_back();
    } else {
      cells_[index()] = static_cast<char>(shown);
    }
    paint(editAttr_);
    // The character is stored and painted before the call ends, and the code is the converted one:
    // "a" with upperCase gives 65.
    if (cursor_ == last_) return shown;
    ++cursor_;
    return 0;
  }
  const int scanCode = key.size() > 1 ? static_cast<std::uint8_t>(key[1]) : 0;
  switch (scanCode) {
    case scan::kLeft:
      if (cursor_ == first_) return -scan::kLeft;
      --cursor_;
      return 0;
    case scan::kRight:
      if (cursor_ == last_) return -scan::kRight;
      ++cursor_;
      return 0;
    case scan::kDel:
      deleteAtCursor();
      paint(editAttr_);
      return 0;
    case scan::kHome:
      cursor_ = first_;
      return 0;
    case scan::kEnd: {
      // The length 2 is needed because character 0 would otherwise end the search set. In a field
      // at column 10, "AB   " puts the cursor on column 12; a full field puts it on the last cell,
      // a blank one on the first.
      const std::size_t lastChar = cells_.find_last_not_of(std::string_view(" \0", 2));
      cursor_ = lastChar == std::string::npos ? first_ : std::min(first_ + static_cast<int>(lastChar) + 1, last_);
      return 0;
    }
    case scan::kAltC:
      cells_.assign(cells_.size(), ' ');
      cursor_ = first_;
      paint(editAttr_);
      return 0;
    case scan::kAltR:
      cells_ = original_;
      // original_ was saved unconverted, so the capitals have to be made again.
      if (upperCase_) UpperInPlace(cells_);
      paint(editAttr_);
      return 0;
    case scan::kIns:
      insert_ = !insert_;
      return 0;
    default:
      // No key produces (0, 0); it is ignored.
      return -scanCode;
  }
}

}  // namespace

void EditField(Console& con, std::string& text, int& outLength, int& outExitCode, int numberOnly, int upperCase,
               int doneAttr, int editAttr, int& row, int& column, int& cursorColumn) {
  Screen& screen = con.screen;
  // Read before the field opens, as placeCursor changes the shape at every round.
  const int shapeStart = screen.CursorStart();
  const int shapeEnd = screen.CursorEnd();
  const bool cursorVisible = screen.CursorVisible();
  // Paired with the MouseShow at the end. A pointer the caller has hidden goes from -1 to -2 here,
  // so the MouseShow in nextKey only brings it to -1 and it stays invisible.
  con.mouse.MouseHide();
  if (text.empty()) {
    outLength = 0;
    outExitCode = 0;
  } else {
    // Only the value 1 switches these on; any other, -1 included, leaves them off.
    Field field(con, text, numberOnly == 1, upperCase == 1, editAttr, row, column);
    int clickRow = row, clickCol = column;
    outExitCode = field.run(cursorColumn, clickRow, clickCol);
    text = field.cells();
    std::size_t length = text.size();
    while (length > 0 && isBlank(text[length - 1])) --length;
    outLength = static_cast<int>(length);
    field.paint(doneAttr);
    // The click codes start at 1000, above every key code, so row and column stay as they were
    // after a key.
    if (outExitCode >= field_exit::kLeftClick) {
      row = clickRow;
      column = clickCol;
    }
  }
  con.mouse.MouseShow();
  screen.SetCursorShape(shapeStart, shapeEnd);
  screen.ShowCursor(cursorVisible);
}

}  // namespace ks
