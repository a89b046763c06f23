/*
 * Shows a pop-up help box with four pages of fixed text over the current screen. Open saves what
 * lies beneath and draws the box with the first page, Step polls the keyboard and mouse once and
 * turns pages through ShowPage, and Close puts screen and cursor back. Run performs that sequence;
 * a caller driving the steps itself must keep the same order and call Close once Step returns
 * false.
 */
#include "editor/qedit/help_screen.h"

#include <string_view>

#include "console/keyboard.h"

namespace ks {
namespace {

constexpr char kVertical = '\xBA';
constexpr char kPageMark = '\x12';  // up-down arrow at the end of each page

// A line of a page: the border, 55 characters of text, and the right border
// or, on a page's last line, the page mark.
std::string PageLine(std::string_view text, bool lastOfPage = false) {
  std::string s(1, kVertical);
  s += text;
  // Pads or cuts to 56 characters, so that the closing character is the 57th. The lines are later
  // joined without separators and shown as fixed-width records, so a different length would shift
  // the rows after it.
  s.resize(56, ' ');
  s += lastOfPage ? kPageMark : kVertical;
  return s;
}

// A horizontal border with a caption in the middle.
std::string Border(char left, std::string_view caption, int before, char right) {
  std::string s(1, left);
  s.append(static_cast<std::size_t>(before), '\xCD');
  s += caption;
  // Fills up to the same 56 characters: the upper border has 1 + 23 + 8 = 32 before this, and 24
  // more are added.
  s.resize(56, '\xCD');
  s += right;
  return s;
}

// Page starts in paging order.
constexpr std::array<int, 4> kPageStarts = {2, 11, 19, 27};

}  // namespace

const std::array<std::string, 34>& HelpLines() {
  static const std::array<std::string, 34> lines = {
      Border('\xC9', "[ Help ]", 23, '\xBB'),
      PageLine("        Home/End - Move cursor to start/end of line"),
      PageLine("   Ctrl-Home/End - Display first/last page"),
      PageLine("       PgUp/PgDn - Display previous/next page"),
      PageLine("  Ctrl-PgUp/PgDn - Move cursor to top/bottom of screen"),
      PageLine(" Ctrl-Left/Right - Move cursor by whole words"),
      PageLine("          Ctrl-Y - Delete the current line"),
      PageLine("          Ctrl-N - Insert a new line above"),
      PageLine("             Esc - Exit edit window", true),
      Border('\xC8', " Use PgUp/PgDn keys to scroll ", 12, '\xBC'),
      PageLine(""),
      PageLine(" Use the Shift-Cursor keys to begin a block operation."),
      PageLine(" To mark a column use Shift-Right and then Shift-Down."),
      PageLine(" Once a block has been marked, any key except Escape"),
      PageLine(" will capture it into the Paste buffer.  If Delete is"),
      PageLine(" pressed, the block will be captured and then deleted."),
      PageLine(" Use Shift-Ins to paste the block at a new location."),
      PageLine("", true),
      PageLine(""),
      PageLine(" To mark a block with the mouse, simply position the"),
      PageLine(" mouse cursor at the beginning of the block and press"),
      PageLine(" the left button.  While the button is down the cursor"),
      PageLine(" may be moved in any direction.  If the mouse is first"),
      PageLine(" moved up or down, marking is in \"sentence\" mode.  To"),
      PageLine(" mark a block in column mode move left or right first."),
      PageLine("", true),
      PageLine(" The text may be scrolled either by sliding the scroll"),
      PageLine(" bar diamonds at the bottom and right, or by pressing"),
      PageLine(" on the arrow icons near the bottom right corner.  The"),
      PageLine(" window may be resized by pressing on the lower right"),
      PageLine(" or top left corners, and then moving the mouse.  The"),
      PageLine(" right margin may be changed by pressing on the right"),
      PageLine(" margin icon at the top of the screen, and then moving"),
      PageLine(" it to the desired new position.", true),
  };
  return lines;
}

void HelpScreen::Run() {
  Open();
  while (Step()) {
  }
  Close();
}

void HelpScreen::Open() {
  Screen& s = con_.screen;
  // The box with its shadow covers rows 2-12, columns 22-80.
  saved_ = s.SaveBox(kTop, kLeft, kTop + 10, 80);
  cursorWasVisible_ = s.CursorVisible();
  cursorRow_ = s.CursorRow();
  cursorCol_ = s.CursorCol();
  s.ShowCursor(false);
  con_.mouse.MouseHide();
  std::string table;
  // The first ten lines are the upper border, page one and the lower border in screen order, so a
  // single call draws the whole box.
  for (int i = 0; i < 10; ++i) table += HelpLines()[static_cast<std::size_t>(i)];
  s.Locate(kTop, kLeft);
  s.ShowRecords(table, kWidth, 10, 1, kWidth, kBoxAttr);
  con_.mouse.MouseShow();
  // The shadow is offset from the box: the columns to its right start one row down, and the row
  // below it starts two columns in.
  s.SetBoxAttr(kTop + 1, kLeft + kWidth, kTop + 9, 80, kShadowAttr);
  s.SetBoxAttr(kTop + 10, kLeft + 2, kTop + 10, 80, kShadowAttr);
  s.PutText(std::string(1, kPageMark), kTop + 8, kLeft + kWidth - 1, kIndicatorAttr);
  // Has to be a value from kPageStarts, because the search in Step has no other end.
  pageStart_ = 2;
  open_ = true;
}

void HelpScreen::ShowPage() {
  Screen& s = con_.screen;
  std::string table;
  // pageStart_ counts from 1 and the array from 0: page start 11 begins at index 10.
  for (int i = 0; i < kPageRows; ++i) table += HelpLines()[static_cast<std::size_t>(pageStart_ - 1 + i)];
  s.Locate(kTop + 1, kLeft);
  // 56 characters: the right border (and the blinking indicator) stay.
  s.ShowRecords(table, kWidth, kPageRows, 1, kWidth - 1, kBoxAttr);
}

bool HelpScreen::Step() {
  if (!open_) return false;
  // The key is looked at but not taken. Paging keys and Esc are read below; another key ends the
  // help and stays waiting for whoever reads the keyboard next.
  const int key = con_.keyboard.KeyWaiting();
  if (key != 0) {
    int step = 0;
    if (key == -scan::kPgDn || key == -scan::kDown) step = 1;
    // Three steps forward among four pages is one step back: from the first page (0 + 3) % 4 = 3
    // selects the last, and paging down from there wraps to the first.
    if (key == -scan::kPgUp || key == -scan::kUp) step = 3;
    if (step != 0) {
      con_.keyboard.ReadKey();
      int i = 0;
      while (kPageStarts[static_cast<std::size_t>(i)] != pageStart_) ++i;
      pageStart_ = kPageStarts[static_cast<std::size_t>((i + step) % 4)];
      ShowPage();
      return true;
    }
    if (key == 27) con_.keyboard.ReadKey();
    return false;
  }
  int status = 0, count = 0, x = 0, y = 0;
  con_.mouse.MousePresses(1, status, count, x, y);
  // With no key waiting, a counted mouse press ends the help.
  return count == 0;
}

void HelpScreen::Close() {
  // Makes a second Close harmless, since saved_ is emptied by the first.
  if (!open_) return;
  con_.screen.RestoreBox(kTop, kLeft, kTop + 10, 80, saved_);
  saved_.clear();
  // clear alone keeps the capacity; this asks for the memory of the saved screen to be released.
  saved_.shrink_to_fit();
  con_.screen.Locate(cursorRow_, cursorCol_);
  con_.screen.ShowCursor(cursorWasVisible_);
  open_ = false;
}

}  // namespace ks
