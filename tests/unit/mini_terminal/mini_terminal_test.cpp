/*
 * Feeds bytes to a small terminal emulator and compares the cells, cursor and modes that result.
 * Most tests walk a table and build a new MiniTerminal for each row, so nothing carries over from
 * one case to the next. The checks count rows and columns from 0, while the escape sequences count
 * from 1. The emulator is strict: input it does not know throws an error that names the bytes. The
 * last tests feed it the strings that terminfo holds for xterm-256color.
 */
#include "support/mini_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminfo_strings.h"

namespace ks::test {
namespace {

// Rows without trailing blanks, for compact expectations.
std::vector<std::string> screenRows(const MiniTerminal& t) {
  std::vector<std::string> rows;
  for (int r = 0; r < t.rows(); ++r) rows.push_back(t.rowTextTrimmed(r));
  return rows;
}

// Counted from 0: after "\x1b[3;4H" it is {2, 3}.
struct Cursor {
  int row, col;
};

// ---- printing and the pending wrap ------------------------------------------

struct PrintCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // 3 x 5 screen, trimmed
  Cursor cursor;
  // Set when a character has filled the last column: the cursor stays on that column, and the next
  // printed character moves to a new line first.
  bool pending;
};

TEST(MiniTerminalPrint, WritesAndWrapsLikeXterm) {
  // On five columns "abcde" leaves the cursor at column 4 with the wrap pending, and "f" then
  // lands at {1, 0}. A backspace drops the wrap and steps to column 3, so X replaces the "d". With
  // auto-wrap off, "e", "f" and "g" all go to column 4 and the last one stays. In insert mode X
  // pushes "abc" right; Y, with the mode off again, overwrites the "a".
  const PrintCase cases[] = {
      {"plain", "abc", {"abc", "", ""}, {0, 3}, false},
      {"last column leaves the cursor there", "abcde", {"abcde", "", ""}, {0, 4}, true},
      {"next character wraps first", "abcdef", {"abcde", "f", ""}, {1, 1}, false},
      {"bottom-right cell does not scroll", "\x1b[3;5HX", {"", "", "    X"}, {2, 4}, true},
      {"wrap on the bottom line scrolls", "top\x1b[3;1Habcdef", {"", "abcde", "f"}, {2, 1}, false},
      {"CR clears the pending wrap", "abcde\rX", {"Xbcde", "", ""}, {0, 1}, false},
      {"BS clears the pending wrap", "abcde\bX", {"abcXe", "", ""}, {0, 4}, false},
      {"CUP clears the pending wrap", "abcde\x1b[1;1HZ", {"Zbcde", "", ""}, {0, 1}, false},
      {"EL clears the pending wrap", "abcde\x1b[KZ", {"abcdZ", "", ""}, {0, 4}, true},
      {"SGR keeps the pending wrap", "abcde\x1b[1mZ", {"abcde", "Z", ""}, {1, 1}, false},
      {"LF keeps the column", "ab\ncd", {"ab", "  cd", ""}, {1, 4}, false},
      {"LF on the bottom line scrolls", "x\x1b[3;1Hy\nz", {"", "y", " z"}, {2, 2}, false},
      {"BS stops at column 0", "\b\bq", {"q", "", ""}, {0, 1}, false},
      {"UTF-8, one column each", "\xc3\xa9\xe2\x86\x92\xf0\x9f\x98\x80", {"\xc3\xa9\xe2\x86\x92\xf0\x9f\x98\x80", "", ""}, {0, 3}, false},
      {"no auto-wrap overwrites the last column", "\x1b[?7labcdefg", {"abcdg", "", ""}, {0, 4}, false},
      {"insert mode shifts right", "abc\x1b[1G\x1b[4hX\x1b[4lY", {"XYbc", "", ""}, {0, 2}, false},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    MiniTerminal t(3, 5);
    t.feed(c.bytes);
    EXPECT_EQ(screenRows(t), c.rows);
    EXPECT_EQ(t.cursorRow(), c.cursor.row);
    EXPECT_EQ(t.cursorCol(), c.cursor.col);
    EXPECT_EQ(t.pendingWrap(), c.pending);
  }
}

TEST(MiniTerminalPrint, CellsTakeTheCurrentRendition) {
  MiniTerminal t(2, 4);
  // In order: bold, inverse, foreground 3 and background 4. The cell lists character, foreground,
  // background, bold and inverse, and the bare reset before B brings back the defaults.
  t.feed("\x1b[1;7;33;44mA\x1b[mB");
  EXPECT_EQ(t.at(0, 0), (EmuCell{U'A', 3, 4, true, true}));
  EXPECT_EQ(t.at(0, 1), (EmuCell{U'B'}));
  EXPECT_EQ(t.rowText(0), "AB  ");
}

TEST(MiniTerminalPrint, SequencesMaySpanFeeds) {
  MiniTerminal t(3, 5);
  // Cut once inside the escape sequence and once inside the three bytes of an arrow character. The
  // parser must keep both halves between calls and print nothing until the character is complete.
  t.feed("\x1b[");
  EXPECT_TRUE(t.inSequence());
  t.feed("2;3H\xe2\x86");
  EXPECT_TRUE(t.inSequence());
  t.feed("\x92");
  EXPECT_FALSE(t.inSequence());
  // rowText keeps the trailing blanks, so all five columns are compared.
  EXPECT_EQ(t.rowText(1), "  \xe2\x86\x92  ");
  EXPECT_EQ(t.cursorCol(), 3);
}

// ---- cursor movement -------------------------------------------------------

struct MoveCase {
  std::string bytes;
  Cursor cursor;  // on a 5 x 10 screen
};

TEST(MiniTerminalCursor, MovesAndClamps) {
  // A missing or zero parameter counts as 1, so "\x1b[0B" still moves down one row and "\x1b[;5H"
  // means row 1. Targets beyond the screen stop at its edge: from {0, 0}, "\x1b[99C" ends at
  // column 9. E and F also return to column 0.
  const MoveCase cases[] = {
      {"\x1b[3;4H", {2, 3}},
      {"\x1b[3;4H\x1b[H", {0, 0}},
      {"\x1b[;5H", {0, 4}},
      {"\x1b[2;3f", {1, 2}},
      {"\x1b[0;0H", {0, 0}},
      {"\x1b[99;99H", {4, 9}},
      {"\x1b[3;4H\x1b[2A", {0, 3}},
      {"\x1b[3;4H\x1b[A", {1, 3}},
      {"\x1b[9A", {0, 0}},
      {"\x1b[3;4H\x1b[0B", {3, 3}},
      {"\x1b[9B", {4, 0}},
      {"\x1b[3;4H\x1b[3C", {2, 6}},
      {"\x1b[3;4H\x1b[C", {2, 4}},
      {"\x1b[99C", {0, 9}},
      {"\x1b[3;4H\x1b[2D", {2, 1}},
      {"\x1b[3;4H\x1b[9D", {2, 0}},
      {"\x1b[3;4H\x1b[7G", {2, 6}},
      {"\x1b[3;4H\x1b[G", {2, 0}},
      {"\x1b[3;4H\x1b[99G", {2, 9}},
      {"\x1b[3;4H\x1b[4d", {3, 3}},
      {"\x1b[3;4H\x1b[99d", {4, 3}},
      {"\x1b[3;4H\x1b[E", {3, 0}},
      {"\x1b[3;4H\x1b[2F", {0, 0}},
      {"\x1b[3;4H\r", {2, 0}},
      {"\x1b[3;4H\b", {2, 2}},
      {"\x1b[3;4H\x1bM", {1, 3}},
      // A scroll region stops up and down moves that start inside it ...
      {"\x1b[2;4r\x1b[3;1H\x1b[9A", {1, 0}},
      {"\x1b[2;4r\x1b[3;1H\x1b[9B", {3, 0}},
      // ... or that start beyond the margin they move towards,
      {"\x1b[2;4r\x1b[5;1H\x1b[9A", {1, 0}},
      {"\x1b[2;4r\x1b[1;1H\x1b[9B", {3, 0}},
      // but not those that start on the far side of it.
      {"\x1b[2;4r\x1b[1;1H\x1b[9A", {0, 0}},
      {"\x1b[2;4r\x1b[5;1H\x1b[9B", {4, 0}},
      // Positions stay absolute; setting a region homes the cursor.
      {"\x1b[2;4r\x1b[5;2H", {4, 1}},
      {"\x1b[3;3H\x1b[2;4r", {0, 0}},
      // Saved and restored, in both spellings.
      {"\x1b[2;3H\x1b" "7\x1b[H\x1b" "8", {1, 2}},
      {"\x1b[4;6H\x1b[s\x1b[H\x1b[u", {3, 5}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    MiniTerminal t(5, 10);
    t.feed(c.bytes);
    EXPECT_EQ(t.cursorRow(), c.cursor.row);
    EXPECT_EQ(t.cursorCol(), c.cursor.col);
  }
}

// ---- erasing and editing within a line or the screen ------------------------

struct EditCase {
  std::string bytes;              // sent with the cursor at row 1, column 2
  std::vector<std::string> rows;  // untrimmed, 3 x 8
  Cursor cursor;
};

// The parameter says whether erased cells take the current background colour.
class MiniTerminalEdit : public ::testing::TestWithParam<bool> {};

TEST_P(MiniTerminalEdit, ShiftsAndErasesCells) {
  const bool bce = GetParam();
  // From column 2, "\x1b[2@" pushes "cdef" two cells right, and "gh" falls off the end. "\x1b[2P"
  // removes "cd" and pulls the rest left, while X blanks cells without moving any. Erasing towards
  // the start includes the cursor's own cell, so "\x1b[1K" clears three cells. "\x1b[3J" leaves
  // the visible screen alone.
  const EditCase cases[] = {
      {"\x1b[2@", {"abcdefgh", "ab  cdef", "abcdefgh"}, {1, 2}},
      {"\x1b[@", {"abcdefgh", "ab cdefg", "abcdefgh"}, {1, 2}},
      {"\x1b[99@", {"abcdefgh", "ab      ", "abcdefgh"}, {1, 2}},
      {"\x1b[2P", {"abcdefgh", "abefgh  ", "abcdefgh"}, {1, 2}},
      {"\x1b[P", {"abcdefgh", "abdefgh ", "abcdefgh"}, {1, 2}},
      {"\x1b[99P", {"abcdefgh", "ab      ", "abcdefgh"}, {1, 2}},
      {"\x1b[3X", {"abcdefgh", "ab   fgh", "abcdefgh"}, {1, 2}},
      {"\x1b[X", {"abcdefgh", "ab defgh", "abcdefgh"}, {1, 2}},
      {"\x1b[99X", {"abcdefgh", "ab      ", "abcdefgh"}, {1, 2}},
      {"\x1b[K", {"abcdefgh", "ab      ", "abcdefgh"}, {1, 2}},
      {"\x1b[1K", {"abcdefgh", "   defgh", "abcdefgh"}, {1, 2}},
      {"\x1b[2K", {"abcdefgh", "        ", "abcdefgh"}, {1, 2}},
      {"\x1b[J", {"abcdefgh", "ab      ", "        "}, {1, 2}},
      {"\x1b[1J", {"        ", "   defgh", "abcdefgh"}, {1, 2}},
      {"\x1b[2J", {"        ", "        ", "        "}, {1, 2}},
      {"\x1b[3J", {"abcdefgh", "abcdefgh", "abcdefgh"}, {1, 2}},
      {"\x1b[8G\x1b[2@", {"abcdefgh", "abcdefg ", "abcdefgh"}, {1, 7}},
      {"\x1b[8G\x1b[P", {"abcdefgh", "abcdefg ", "abcdefgh"}, {1, 7}},
  };
  // Every starting cell is a letter, so every blank afterwards was erased and
  // must carry the background colour (with bce) and nothing else of the pen.
  const EmuCell erased = bce ? EmuCell{U' ', -1, 4} : EmuCell{};
  for (const EditCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    MiniTerminal t(3, 8, bce);
    // The 24 letters fill the 3 x 8 screen exactly; the wrap after the last one is only pending,
    // so nothing scrolls. The pen is changed after the letters are written, so they keep the
    // default rendition and any attribute that leaks into them shows.
    t.feed("abcdefghabcdefghabcdefgh\x1b[2;3H\x1b[1;7;31;44m");
    t.feed(c.bytes);
    // A row count other than 3 would make the comparison below meaningless.
    EXPECT_EQ(screenRows(t).size(), 3u);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(t.rowText(r), c.rows[r]) << "row " << r;
      for (int col = 0; col < 8; ++col) {
        // A blank must equal the erased cell in full; a letter must still have default colours and
        // no attributes, even after it was shifted.
        if (t.at(r, col).ch == U' ') EXPECT_EQ(t.at(r, col), erased) << "row " << r << " col " << col;
        else EXPECT_EQ(t.at(r, col), EmuCell{t.at(r, col).ch}) << "row " << r << " col " << col;
      }
    }
    EXPECT_EQ(t.cursorRow(), c.cursor.row);
    EXPECT_EQ(t.cursorCol(), c.cursor.col);
  }
}

// Runs the whole table twice, without and with background colour erase.
INSTANTIATE_TEST_SUITE_P(Bce, MiniTerminalEdit, ::testing::Bool());

// ---- scroll regions and line insertion -------------------------------------

struct ScrollCase {
  std::string bytes;              // after rows A..E are written
  std::vector<std::string> rows;  // trimmed, 5 x 3
  Cursor cursor;
};

TEST(MiniTerminalScroll, MovesLinesWithinTheRegion) {
  // "\x1b[2;4r" makes rows 1 to 3 the region. An LF on row 3 scrolls only those, so B is lost
  // while A and E stay; an LF on row 4, below the region, neither scrolls nor moves. S and T leave
  // the cursor where it is, while L and M put it in column 0 and do nothing outside the region. In
  // the "xyzw" case the wrap on the bottom margin scrolls the region in the same way.
  const ScrollCase cases[] = {
      {"\x1b[2;4r\x1b[4;1H\n", {"A", "C", "D", "", "E"}, {3, 0}},
      {"\x1b[2;4r\x1b[5;1H\n", {"A", "B", "C", "D", "E"}, {4, 0}},
      {"\x1b[2;4r\x1b[3;1H\n", {"A", "B", "C", "D", "E"}, {3, 0}},
      {"\x1b[2;4r\x1b[2;1H\x1bM", {"A", "", "B", "C", "E"}, {1, 0}},
      {"\x1b[2;4r\x1b[1;1H\x1bM", {"A", "B", "C", "D", "E"}, {0, 0}},
      {"\x1b[H\x1bM", {"", "A", "B", "C", "D"}, {0, 0}},
      {"\x1b[2;4r\x1b[4;1Hxyzw", {"A", "C", "xyz", "w", "E"}, {3, 1}},
      {"\x1b[2;4r\x1b[2S", {"A", "D", "", "", "E"}, {0, 0}},
      {"\x1b[2;4r\x1b[T", {"A", "", "B", "C", "E"}, {0, 0}},
      {"\x1b[2;4r\x1b[99S", {"A", "", "", "", "E"}, {0, 0}},
      {"\x1b[S", {"B", "C", "D", "E", ""}, {4, 1}},
      {"\x1b[2T", {"", "", "A", "B", "C"}, {4, 1}},
      {"\x1b[2;4r\x1b[3;2H\x1b[L", {"A", "B", "", "C", "E"}, {2, 0}},
      {"\x1b[2;4r\x1b[3;2H\x1b[M", {"A", "B", "D", "", "E"}, {2, 0}},
      {"\x1b[2;4r\x1b[3;2H\x1b[9M", {"A", "B", "", "", "E"}, {2, 0}},
      {"\x1b[2;4r\x1b[2;2H\x1b[2L", {"A", "", "", "B", "E"}, {1, 0}},
      {"\x1b[2;4r\x1b[5;2H\x1b[L", {"A", "B", "C", "D", "E"}, {4, 1}},
      {"\x1b[2;4r\x1b[1;2H\x1b[M", {"A", "B", "C", "D", "E"}, {0, 1}},
      {"\x1b[2;4r\x1b[r\x1b[5;1H\n", {"B", "C", "D", "E", ""}, {4, 0}},
      {"\x1b[4;2r\x1b[4;1H\n", {"A", "B", "C", "D", "E"}, {4, 0}},  // an empty region is ignored
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    MiniTerminal t(5, 3);
    // No line end follows E, since it would scroll A away. The cursor is left at {4, 1}, the
    // position that cases without a cursor movement expect.
    t.feed("A\r\nB\r\nC\r\nD\r\nE");
    t.feed(c.bytes);
    EXPECT_EQ(screenRows(t), c.rows);
    EXPECT_EQ(t.cursorRow(), c.cursor.row);
    EXPECT_EQ(t.cursorCol(), c.cursor.col);
  }
}

TEST(MiniTerminalScroll, NewLinesTakeTheBackgroundOnlyWithBce) {
  for (bool bce : {true, false}) {
    SCOPED_TRACE(bce);
    MiniTerminal t(3, 2, bce);
    // Bold is on as well, but a blank takes only the background.
    const EmuCell blank = bce ? EmuCell{U' ', -1, 2} : EmuCell{};
    t.feed("\x1b[1;42m\x1b[3;1H\n");
    EXPECT_EQ(t.at(2, 1), blank);
    // The scroll moved old row 1 up to row 0, and that row was never erased with the colour.
    EXPECT_EQ(t.at(0, 0), EmuCell{});
    // Inserting a line at the top is the second way to get a new line, and it must follow the same
    // rule.
    t.feed("\x1b[H\x1b[L");
    EXPECT_EQ(t.at(0, 0), blank);
  }
}

// ---- select graphic rendition ------------------------------------------------

struct SgrCase {
  std::string bytes;  // followed by "X" at the home position
  EmuCell cell;
};

TEST(MiniTerminalSgr, SetsTheRendition) {
  // Codes 30 to 37 give colours 0 to 7, and 90 to 97 give 8 to 15; 40 and 100 do the same for the
  // background. "38;5;n" and "48;5;n" take n directly, and parameters after them still count, as
  // the bold in "38;5;196;1" shows. Codes 22, 27, 39 and 49 each undo one thing. Codes 2 to 5 are
  // accepted without a trace in the cell.
  const SgrCase cases[] = {
      {"", {U'X'}},
      {"\x1b[1m", {U'X', -1, -1, true}},
      {"\x1b[7m", {U'X', -1, -1, false, true}},
      {"\x1b[31m", {U'X', 1}},
      {"\x1b[37m", {U'X', 7}},
      {"\x1b[90m", {U'X', 8}},
      {"\x1b[97m", {U'X', 15}},
      {"\x1b[40m", {U'X', -1, 0}},
      {"\x1b[100m", {U'X', -1, 8}},
      {"\x1b[107m", {U'X', -1, 15}},
      {"\x1b[38;5;200m", {U'X', 200}},
      {"\x1b[48;5;17m", {U'X', -1, 17}},
      {"\x1b[38;5;0;48;5;255m", {U'X', 0, 255}},
      {"\x1b[1;7;38;5;9;48;5;232m", {U'X', 9, 232, true, true}},
      {"\x1b[38;5;196;1m", {U'X', 196, -1, true}},
      {"\x1b[1;7;31;41m\x1b[m", {U'X'}},
      {"\x1b[1;7;31;41m\x1b[0m", {U'X'}},
      {"\x1b[1;7m\x1b[22m", {U'X', -1, -1, false, true}},
      {"\x1b[1;7m\x1b[27m", {U'X', -1, -1, true}},
      {"\x1b[31;41m\x1b[39m", {U'X', -1, 1}},
      {"\x1b[31;41m\x1b[49m", {U'X', 1}},
      {"\x1b[31;41m\x1b[39;49m", {U'X'}},
      {"\x1b[1;;31m", {U'X', 1}},  // an empty parameter is a reset
      {"\x1b[4;5;2;3;31m", {U'X', 1}},
      {"\x1b[1;31m\x1b" "7\x1b[m\x1b" "8", {U'X', 1, -1, true}},  // the saved cursor keeps the rendition
  };
  for (const SgrCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    MiniTerminal t(1, 3);
    t.feed(c.bytes + "X");
    EXPECT_EQ(t.at(0, 0), c.cell);
  }
}

// ---- modes -------------------------------------------------------------------

TEST(MiniTerminalModes, CursorVisibilityAndShape) {
  MiniTerminal t(2, 2);
  EXPECT_TRUE(t.cursorVisible());
  // -1 stands until a sequence sets the shape.
  EXPECT_EQ(t.cursorShape(), -1);
  t.feed("\x1b[?25l");
  EXPECT_FALSE(t.cursorVisible());
  // Two modes in one sequence: the one not tracked here must not stop the other from taking
  // effect.
  t.feed("\x1b[?12;25h");
  EXPECT_TRUE(t.cursorVisible());
  t.feed("\x1b[5 q");
  EXPECT_EQ(t.cursorShape(), 5);
  // Without a parameter the shape becomes 0, not the -1 of the start.
  t.feed("\x1b[ q");
  EXPECT_EQ(t.cursorShape(), 0);
}

TEST(MiniTerminalModes, HarmlessModesAreAcceptedAndLeaveTheCells) {
  MiniTerminal t(2, 4);
  t.feed("ab\x1b[?1h\x1b=\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h\x1b[?47h\x1b[?1047h\x1b[?1048h"
         "\x1b[?1l\x1b>\x1b[>4;1m\x1b[=1c\x1b[>c\x1b[<u\x1b(B\x0e\x0f\x07\x07\x1b]0;title\x07\x1b]2;t\x1b\\"
         "\x1b[6n\x1b[?6l\x1b[?5l\x1b[20l");
  EXPECT_EQ(t.rowText(0), "ab  ");
  EXPECT_EQ(t.cursorCol(), 2);
  // Three BEL bytes were sent, but the one that ends the window title is part of that sequence and
  // does not ring.
  EXPECT_EQ(t.bells(), 2);
}

TEST(MiniTerminalModes, AlternateScreenStartsBlankAndRestoresTheCursor) {
  MiniTerminal t(2, 4);
  // The new screen is blank in the pen's background without its bold, and the cursor stays where
  // "ab" left it.
  t.feed("\x1b[1;44mab\x1b[?1049h");
  EXPECT_EQ(t.at(0, 0), (EmuCell{U' ', -1, 4}));
  EXPECT_EQ(t.cursorCol(), 2);
  // The cursor moves to {1, 3} on the alternate screen, so its return to {0, 2} must come from the
  // position saved on entry.
  t.feed("\x1b[2;4H\x1b[m\x1b[?1049l");
  EXPECT_EQ(t.cursorRow(), 0);
  EXPECT_EQ(t.cursorCol(), 2);
}

// ---- what the emulator refuses -------------------------------------------------

struct RejectCase {
  std::string bytes;
  // The message spells the bytes with blanks between them, so the number 20 reads "2 0".
  const char* named;  // the message must contain this
};

TEST(MiniTerminalReject, UnknownBytesThrowAndNameThemselves) {
  // The high bytes near the end are broken UTF-8: a lead byte without its continuation, an
  // overlong form, a surrogate and a value above U+10FFFF. "\xc2\x85" is well formed but encodes a
  // C1 control, which is refused too.
  const RejectCase cases[] = {
      {"\x1b[5Z", "ESC [ 5 Z"},
      {"\x1bZ", "ESC Z"},
      {"\x1b(0", "ESC ( 0"},
      {"\x1b#8", "ESC #"},
      {"\x1bP1$r\x1b\\", "ESC P"},
      {"\x1b[38;2;1;2;3m", "ESC [ 3 8 ; 2"},
      {"\x1b[99m", "SGR parameter 99"},
      {"\x1b[1:2m", "ESC [ 1 :"},
      {"\x1b[?6h", "ESC [ ? 6 h"},
      {"\x1b[?3h", "ESC [ ? 3 h"},
      {"\x1b[?1J", "ESC [ ? 1 J"},
      {"\x1b[20h", "ESC [ 2 0 h"},
      {"\x1b[8;10;10t", "window"},
      {"\x1b[1$p", "ESC [ 1 $ p"},
      {"\x1b[1\rH", "\\x0d"},
      {"\x1b[1\x1b[H", "ESC [ 1 ESC"},
      {"\x1b[5K", "ESC [ 5 K"},
      {"\t", "\\x09"},
      {"\x7f", "\\x7f"},
      {"\xff", "\\xff"},
      {"\xc3(", "\\xc3 ("},
      {"\xc0\x80", "\\xc0"},
      {"\xed\xa0\x80", "\\xed \\xa0 \\x80"},
      {"\xf4\x90\x80\x80", "\\xf4 \\x90"},
      {"\xc2\x85", "C1"},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    MiniTerminal t(2, 4);
    try {
      t.feed(c.bytes);
      // Reached only if feed did not throw; ADD_FAILURE records that and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    // The terminal can go on after the error.
    t.feed("\x1b[2;1Hok");
    // The broken sequence must be forgotten, or the first bytes of the next one would be taken as
    // its continuation.
    EXPECT_EQ(t.rowText(1), "ok  ");
  }
}

// ---- the strings terminfo sends for xterm-256color ---------------------------

struct CapCase {
  const char* cap;
  // Passed to the capability; 0 where it takes fewer than two parameters.
  int p1, p2;
  Cursor cursor;  // from row 2, column 3 of a 6 x 10 screen
};

TEST(MiniTerminalTerminfo, XtermStringsAreUnderstood) {
  if (!loadXtermTerminfo()) GTEST_SKIP() << "no xterm-256color terminfo entry";
  // terminfo counts positions from 0, so cup with 1 and 2 leads to {1, 2}. ind is a line feed and
  // moves the cursor down, while indn scrolls the text and leaves it in place. rc and rmcup lead
  // home because no cursor was saved before them. csr goes home as well, since setting a region
  // always does.
  const CapCase cases[] = {
      {"cup", 1, 2, {1, 2}},    {"hpa", 5, 0, {2, 5}},    {"vpa", 4, 0, {4, 3}},    {"cuf", 2, 0, {2, 5}},
      {"cuf1", 0, 0, {2, 4}},   {"cub", 2, 0, {2, 1}},    {"cub1", 0, 0, {2, 2}},   {"cuu", 2, 0, {0, 3}},
      {"cuu1", 0, 0, {1, 3}},   {"cud", 2, 0, {4, 3}},    {"cud1", 0, 0, {3, 3}},   {"ich", 2, 0, {2, 3}},
      {"dch", 2, 0, {2, 3}},    {"dch1", 0, 0, {2, 3}},   {"ech", 2, 0, {2, 3}},    {"el", 0, 0, {2, 3}},
      {"el1", 0, 0, {2, 3}},    {"ed", 0, 0, {2, 3}},     {"clear", 0, 0, {0, 0}},  {"csr", 1, 4, {0, 0}},
      {"ind", 0, 0, {3, 3}},    {"indn", 2, 0, {2, 3}},   {"ri", 0, 0, {1, 3}},     {"rin", 2, 0, {2, 3}},
      {"il", 2, 0, {2, 0}},     {"il1", 0, 0, {2, 0}},    {"dl", 2, 0, {2, 0}},     {"dl1", 0, 0, {2, 0}},
      {"sgr0", 0, 0, {2, 3}},   {"setaf", 9, 0, {2, 3}},  {"setab", 200, 0, {2, 3}}, {"bold", 0, 0, {2, 3}},
      {"rev", 0, 0, {2, 3}},    {"smso", 0, 0, {2, 3}},   {"rmso", 0, 0, {2, 3}},   {"op", 0, 0, {2, 3}},
      {"civis", 0, 0, {2, 3}},  {"cnorm", 0, 0, {2, 3}},  {"cvvis", 0, 0, {2, 3}},  {"smcup", 0, 0, {2, 3}},
      {"rmcup", 0, 0, {0, 0}},  {"smkx", 0, 0, {2, 3}},   {"rmkx", 0, 0, {2, 3}},   {"Ss", 3, 0, {2, 3}},
      {"Se", 0, 0, {2, 3}},     {"home", 0, 0, {0, 0}},   {"cr", 0, 0, {2, 0}},     {"bel", 0, 0, {2, 3}},
      {"sc", 0, 0, {2, 3}},     {"rc", 0, 0, {0, 0}},     {"smir", 0, 0, {2, 3}},   {"rmir", 0, 0, {2, 3}},
  };
  for (const CapCase& c : cases) {
    const std::string bytes = terminfoString(c.cap, c.p1, c.p2);
    SCOPED_TRACE(std::string(c.cap) + " = " + ::testing::PrintToString(bytes));
    MiniTerminal t(6, 10);
    t.feed("\x1b[3;4H");
    EXPECT_NO_THROW(t.feed(bytes));
    // A string that ends in the middle of a sequence would swallow the text printed after it.
    EXPECT_FALSE(t.inSequence());
    EXPECT_EQ(t.cursorRow(), c.cursor.row);
    EXPECT_EQ(t.cursorCol(), c.cursor.col);
  }
}

TEST(MiniTerminalTerminfo, XtermStringsHaveTheirEffect) {
  if (!loadXtermTerminfo()) GTEST_SKIP() << "no xterm-256color terminfo entry";
  MiniTerminal t(6, 10);
  // The xterm entry uses a different form for colours below 8, from 8 to 15 and above, so one of
  // each is tried. The carriage return brings every "x" back to the same cell.
  for (int colour : {3, 12, 100}) {
    t.feed(terminfoString("setaf", colour) + terminfoString("setab", colour + 1) + terminfoString("cr") + "x");
    EXPECT_EQ(t.at(0, 0), (EmuCell{U'x', colour, colour + 1})) << colour;
  }
  // Leaving standout ends inverse but not bold, so "z" stays bold; only sgr0 clears both, for "w".
  t.feed(terminfoString("sgr0") + terminfoString("bold") + terminfoString("rev") + "y" + terminfoString("rmso") + "z" +
         terminfoString("sgr0") + "w");
  EXPECT_EQ(t.at(0, 1), (EmuCell{U'y', -1, -1, true, true}));
  EXPECT_EQ(t.at(0, 2), (EmuCell{U'z', -1, -1, true, false}));
  EXPECT_EQ(t.at(0, 3), (EmuCell{U'w'}));

  t.feed(terminfoString("civis"));
  EXPECT_FALSE(t.cursorVisible());
  t.feed(terminfoString("cnorm"));
  EXPECT_TRUE(t.cursorVisible());
  t.feed(terminfoString("Ss", 4));
  EXPECT_EQ(t.cursorShape(), 4);
  t.feed(terminfoString("Se"));
  // Se does not bring back the -1 of the start; the terminfo string sets shape 2.
  EXPECT_EQ(t.cursorShape(), 2);
  t.feed(terminfoString("bel"));
  EXPECT_EQ(t.bells(), 1);

  t.feed(terminfoString("csr", 1, 4));
  EXPECT_EQ(t.scrollTop(), 1);
  EXPECT_EQ(t.scrollBottom(), 4);
  // Row 4 is the bottom margin, so ind scrolls the region and carries the L up to row 3. The
  // region is then set back to all six rows.
  t.feed(terminfoString("cup", 4, 0) + "L" + terminfoString("ind") + terminfoString("csr", 0, 5));
  EXPECT_EQ(t.rowTextTrimmed(3), "L");

  t.feed(terminfoString("clear"));
  // A blank row gives just its line end, so six of them stand for the empty screen.
  EXPECT_EQ(t.dump(), "\n\n\n\n\n\n");
}

}  // namespace
}  // namespace ks::test
