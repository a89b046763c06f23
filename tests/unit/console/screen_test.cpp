/*
 * Checks the text screen calls: writing, clearing, saving, restoring, framing, scrolling and
 * printing, cell by cell on a virtual display. Rows and columns count from 1, while saved images
 * are flat arrays counted from 0, row after row, so many checks turn one into the other. Most
 * tests fill the screen or place markers first, make one call, and then look at the cells outside
 * its target as well as those inside. Two rules return throughout: an attribute whose low byte is
 * 255 keeps the colours already there, and whatever lies off the screen is clipped.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/virtual_console.h"

namespace ks {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  test::VirtualConsole vc;
  Screen& screen = vc.con.screen;

  // Fills the whole screen with distinct characters and attributes so that
  // any cell moved or touched by mistake shows.
  void fillPattern() {
    // The row sets the background and the column the foreground, so neighbouring cells differ even
    // where their letters repeat. The attributes stay at or below 127, so none equals the keep
    // value 255.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        vc.machine().video.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26),
                                           static_cast<std::uint8_t>(16 * (r % 8) + c % 16)};
  }
};

TEST_F(ScreenTest, DisplayTypeFollowsTheColourOfTheDisplayAndIsKept) {
  EXPECT_EQ(screen.DisplayType(), 7);
  vc.backend.setColour(false);
  // The type found by the first call is kept, so a later change of the display does not alter it.
  EXPECT_EQ(screen.DisplayType(), 7);

  // A new console is needed to see the other type, with the display changed before its first
  // DisplayType call.
  test::VirtualConsole mono;
  mono.backend.setColour(false);
  EXPECT_EQ(mono.con.screen.DisplayType(), 6);
}

TEST_F(ScreenTest, VideoStateReportsTheRowsAndColumns) {
  int mode, page, pageSize, rows, cols;
  screen.VideoState(mode, page, pageSize, rows, cols);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(pageSize, 4096);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(cols, 80);
  screen.SetTextRows(50);
  screen.VideoState(mode, page, pageSize, rows, cols);
  EXPECT_EQ(rows, 50);
}

TEST_F(ScreenTest, PutTextWithKeepAttributeChangesOnlyCharacters) {
  fillPattern();
  const ScreenImage before = screen.SaveBox(3, 1, 3, 80);
  // Both values have the low byte 255, and either one means that the colours stay.
  for (int keep : {-1, 255}) {
    screen.PutText("hello", 3, 10, keep);
    EXPECT_EQ(vc.text(3, 10, 5), "hello");
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(vc.attr(3, c), before[c - 1].attr) << "column " << c;
  }
}

TEST_F(ScreenTest, PutTextWritesAttributeAndWrapsToTheNextRow) {
  // Columns 79 and 80 take "ab"; "cd" goes on at column 1 of row 3, and the cell after it keeps
  // attribute 7.
  screen.PutText("abcd", 2, 79, 0x1E);
  EXPECT_EQ(vc.text(2, 79, 2), "ab");
  EXPECT_EQ(vc.text(3, 1, 2), "cd");
  EXPECT_EQ(vc.attr(3, 2), 0x1E);
  EXPECT_EQ(vc.attr(3, 3), 7);
  EXPECT_EQ(vc.machine().video.cursorRow, 1);  // the cursor does not move
}

TEST_F(ScreenTest, PutTextNeverWritesPastTheLastCellOrBeforeTheFirst) {
  // The z would fall after the last cell; it is dropped and must not reappear at the top left.
  screen.PutText("xyz", 25, 79, 0x70);
  EXPECT_EQ(vc.text(25, 79, 2), "xy");
  EXPECT_EQ(vc.ch(1, 1), ' ');
  // The 1 and the 2 fall on columns -1 and 0 and are lost, so only the 3 lands, in column 1.
  screen.PutText("123", 1, -1, 0x70);  // columns -1 and 0 are off the screen
  EXPECT_EQ(vc.text(1, 1, 2), "3 ");
  screen.PutText("off", 30, 1, 0x70);
  screen.PutText("", 1, 1, 0x70);
  EXPECT_EQ(vc.attr(1, 2), 7);
}

// Long runs are written in blocks: every cell of the run, and no other,
// must come out as if written one at a time.
TEST_F(ScreenTest, LongTextRunsLandCellByCellAcrossRows) {
  struct Case {
    // The runs cover a full row, starts left of and above the screen, an end past the last cell,
    // and both keep values. With column -20, 21 characters are lost and the remaining 96 fill row
    // 1 and 16 cells of row 2. With row -1, the first 160 characters are lost and row 1 starts at
    // index 160.
    int row, col, length, attr;
  } cases[] = {{2, 1, 80, 0x1F}, {2, 50, 200, 0x2E}, {1, -20, 117, 0x30}, {24, 70, 300, 0x4F}, {3, 7, 33, 255},
               {5, 79, 161, -1}, {-1, 1, 250, 0x51}};
  for (const Case& t : cases) {
    fillPattern();
    const ScreenImage before = screen.SaveBox(1, 1, 25, 80);
    std::string text;
    // Letters alternate with bytes above 127, which would come out wrong if characters were
    // widened with their sign.
    for (int i = 0; i < t.length; ++i) text += static_cast<char>(i % 2 ? 0xB0 + i % 16 : 'a' + i % 26);
    screen.PutText(text, t.row, t.col, t.attr);
    const bool keep = (t.attr & 0xFF) == 255;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        // Works backwards from the cell to its character. For text starting at row 2, column 50,
        // cell (3, 1) gives 80 - 49 = 31, right after the 31 characters that fit in columns 50 to
        // 80.
        const long i = (r - t.row) * 80L + (c - t.col);  // index into the text of this cell
        const bool written = i >= 0 && i < t.length && t.col + i >= 1;
        const Cell was = before[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
        const std::uint8_t ch = written ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) : was.ch;
        const std::uint8_t attr = written && !keep ? static_cast<std::uint8_t>(t.attr) : was.attr;
        ASSERT_EQ(vc.ch(r, c), ch) << "row " << r << " col " << c << " of case at " << t.row << "," << t.col;
        ASSERT_EQ(vc.attr(r, c), attr) << "row " << r << " col " << c << " of case at " << t.row << "," << t.col;
      }
  }
}

TEST_F(ScreenTest, PutTextAtCursorStartsAtTheCursorAndLeavesIt) {
  screen.Locate(4, 6);
  screen.PutTextAtCursor("at", 0x21);
  EXPECT_EQ(vc.text(4, 6, 2), "at");
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorCol(), 6);
}

TEST_F(ScreenTest, SetBoxAttrChangesOnlyColoursInsideTheRectangle) {
  fillPattern();
  const ScreenImage before = screen.SaveBox(1, 1, 25, 80);
  screen.SetBoxAttr(2, 3, 4, 6, 0x4F);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const Cell& was = before[(r - 1) * 80 + (c - 1)];
      const bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 6;
      EXPECT_EQ(vc.ch(r, c), was.ch);
      EXPECT_EQ(vc.attr(r, c), inside ? 0x4F : was.attr) << r << "," << c;
    }
}

TEST_F(ScreenTest, ClearBoxBlanksAndKeepsAttributesWhenAskedAndClipsToTheScreen) {
  fillPattern();
  // Noted before clearing, because attribute -1 must blank the characters and leave this colour.
  const std::uint8_t kept = vc.attr(5, 5);
  screen.ClearBox(5, 5, 5, 6, -1);
  EXPECT_EQ(vc.text(5, 5, 2), "  ");
  EXPECT_EQ(vc.attr(5, 5), kept);
  screen.ClearBox(24, 79, 30, 90, 0x17);  // leaves the screen: clipped
  EXPECT_EQ(vc.text(25, 79, 2), "  ");
  EXPECT_EQ(vc.attr(25, 80), 0x17);
  // The row just above the clipped rectangle still has its pattern letter.
  EXPECT_NE(vc.ch(23, 80), ' ');
}

TEST_F(ScreenTest, BoxCellsCountsTheRectangle) {
  EXPECT_EQ(Screen::BoxCells(1, 1, 25, 80), 2000);
  EXPECT_EQ(Screen::BoxCells(3, 4, 3, 4), 1);
  // The product is 10,000,000,000, too large for an int, so the count stops at INT_MAX.
  EXPECT_EQ(Screen::BoxCells(1, 1, 100000, 100000), INT_MAX) << "no overflow";
}

// A rectangle that runs far off the screen: only its part on the screen is
// read or written, and the loops end.
TEST_F(ScreenTest, SaveAndRestoreReachingFarOffTheScreen) {
  fillPattern();
  const Cell corner = vc.machine().video.at(1, 80);
  // Rows -3 to 2 and columns 80 to 82 make 6 * 3 = 18 cells, counting those off the screen. Row 1
  // is the fifth row of the image, so column 80 of it sits at index 12.
  const ScreenImage saved = screen.SaveBox(-3, 80, 2, 82);
  ASSERT_EQ(saved.size(), 18u);
  EXPECT_EQ(saved[4 * 3], corner);
  EXPECT_EQ(saved[4 * 3 + 1], Cell{}) << "off the screen: blank";
  const ScreenImage two(2, Cell{'#', 0x30});
  // The image has just two cells for a very wide rectangle, and they belong to columns 79 and 80,
  // the only ones on the screen.
  screen.RestoreBox(1, 79, 1, INT_MAX, two);
  EXPECT_EQ(vc.text(1, 79, 2), "##");
  // The last row is INT_MAX, where a plain loop counter would overflow when stepped past it; the
  // call has to return and write nothing.
  screen.RestoreBoxPart(INT_MAX - 1, 1, INT_MAX, 2, 2, two, 0);
}

TEST_F(ScreenTest, SaveAndRestoreGiveBackExactlyTheRectangle) {
  fillPattern();
  const ScreenImage whole = screen.SaveBox(1, 1, 25, 80);
  ScreenImage box;
  screen.SaveBox(5, 10, 12, 40, box);
  ASSERT_EQ(box.size(), static_cast<std::size_t>(Screen::BoxCells(5, 10, 12, 40)));
  // Clearing and then framing the same rectangle spoils both its characters and colours, so the
  // restore has to bring back both.
  screen.ClearBox(1, 1, 25, 80, 0x07);
  screen.DrawFrame(5, 10, 12, 40, 2, 0x1F);
  screen.RestoreBox(5, 10, 12, 40, box);
  for (int r = 5; r <= 12; ++r)
    for (int c = 10; c <= 40; ++c) EXPECT_EQ(vc.machine().video.at(r, c), whole[(r - 1) * 80 + (c - 1)]);
  EXPECT_EQ(vc.ch(4, 10), ' ');
}

TEST_F(ScreenTest, RestoreBoxPartWithStride80RestoresOnlyTheRectangleFromTheMatchingCells) {
  fillPattern();
  const ScreenImage whole = screen.SaveBox(1, 1, 25, 80);
  screen.ClearBox(1, 1, 25, 80, 0x07);
  // The stride of 80 says how far apart rows lie in the image, and the last argument is the index
  // of the first cell: 2 * 80 + 6 = 166. Row 4 then starts at 246, which is (4 - 1) * 80 + 6, the
  // same cell in the full screen image.
  screen.RestoreBoxPart(3, 7, 5, 9, 80, whole, (3 - 1) * 80 + (7 - 1));
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 3 && r <= 5 && c >= 7 && c <= 9;
      EXPECT_EQ(vc.machine().video.at(r, c), inside ? whole[(r - 1) * 80 + (c - 1)] : Cell{}) << r << "," << c;
    }
}

TEST_F(ScreenTest, RestoreFromATooSmallImageLeavesTheRestAlone) {
  // Two cells are enough for row 1 of the 2 x 2 rectangle; row 2 has none left and must stay as it
  // was.
  const ScreenImage tiny(2, Cell{'#', 0x30});
  screen.RestoreBox(1, 1, 2, 2, tiny);
  EXPECT_EQ(vc.text(1, 1, 3), "## ");
  EXPECT_EQ(vc.text(2, 1, 2), "  ");
}

// The character codes expected for one style: the two edges, then the corners at upper left, upper
// right, lower left and lower right.
struct FrameCase {
  int style;
  std::uint8_t horizontal, vertical, ul, ur, ll, lr;
};

class DrawFrameTest : public ScreenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DrawFrameTest, DrawsCornersAndEdgesAndLeavesTheInside) {
  const FrameCase f = GetParam();
  fillPattern();
  // Taken before drawing, so that the inside can be compared in both character and colour.
  const ScreenImage before = screen.SaveBox(1, 1, 25, 80);
  screen.DrawFrame(2, 3, 5, 7, f.style, 0x1F, 0);
  EXPECT_EQ(vc.ch(2, 3), f.ul);
  EXPECT_EQ(vc.ch(2, 7), f.ur);
  EXPECT_EQ(vc.ch(5, 3), f.ll);
  EXPECT_EQ(vc.ch(5, 7), f.lr);
  for (int c = 4; c <= 6; ++c) {
    EXPECT_EQ(vc.ch(2, c), f.horizontal);
    EXPECT_EQ(vc.ch(5, c), f.horizontal);
  }
  for (int r = 3; r <= 4; ++r) {
    EXPECT_EQ(vc.ch(r, 3), f.vertical);
    EXPECT_EQ(vc.ch(r, 7), f.vertical);
    EXPECT_EQ(vc.attr(r, 7), 0x1F);
    for (int c = 4; c <= 6; ++c) EXPECT_EQ(vc.machine().video.at(r, c), before[(r - 1) * 80 + (c - 1)]);
  }
}

// Styles 1 to 4 choose line-drawing sets, with 3 and 4 mixing single and double lines. Any other
// style tried here, 219 or 42, is itself the character used for the edges and corners.
INSTANTIATE_TEST_SUITE_P(Styles, DrawFrameTest,
                         ::testing::Values(FrameCase{1, 196, 179, 218, 191, 192, 217},
                                           FrameCase{2, 205, 186, 201, 187, 200, 188},
                                           FrameCase{3, 205, 179, 213, 184, 212, 190},
                                           FrameCase{4, 196, 186, 214, 183, 211, 189},
                                           FrameCase{219, 219, 219, 219, 219, 219, 219},
                                           FrameCase{42, '*', '*', '*', '*', '*', '*'}));

// The smallest frame with an inside: a single cell, whose letter and colour must both survive.
TEST_F(ScreenTest, DrawFrameStyle2OnThreeByThreeLeavesTheCentre) {
  screen.PutText("X", 11, 11, 0x05);
  screen.DrawFrame(10, 10, 12, 12, 2, -1, -1);
  EXPECT_EQ(vc.text(10, 10, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(vc.text(11, 10, 3), "\xBAX\xBA");
  EXPECT_EQ(vc.text(12, 10, 3), "\xC8\xCD\xBC");
  EXPECT_EQ(vc.attr(10, 10), 7);  // attribute -1 kept the colours
  EXPECT_EQ(vc.attr(11, 11), 0x05);
}

TEST_F(ScreenTest, DrawFrameOffTheScreenIsClipped) {
  // Only columns 78 to 80 of rows 24 and 25 are on the screen, so the top and left edges show
  // while the right and bottom ones fall outside. Clipping must not pull those edges in to the
  // border.
  screen.DrawFrame(24, 78, 27, 83, 1, 0x1F);
  EXPECT_EQ(vc.text(24, 78, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(vc.ch(25, 78), 179);
  // Far off the screen: clipped, and done at once.
  screen.DrawFrame(1, -2000000000, 2000000000, 2000000000, 2, 0x1F);
  // The top edge crosses row 1, but the left edge lies far off the screen, so row 2 starts blank.
  EXPECT_EQ(vc.text(1, 1, 2), "\xCD\xCD");
  EXPECT_EQ(vc.ch(2, 1), ' ');
  screen.Locate(25, 80);
  // The huge row and column counts leave a single cell at the cursor, which gets the first
  // character of element 1.
  screen.ShowLines({"", "abc"}, 1, 2000000000, 1, 2000000000, 0x1F);
  EXPECT_EQ(vc.ch(25, 80), 'a');
}

// Rows of a 5 x 3 rectangle, one letter per row, each row with its own colour.
class ScrollTest : public ScreenTest {
 protected:
  void SetUp() override {
    // Letters a to e fill rows 2 to 6, columns 2 to 4, in attributes 0x10 to 0x50. The bars in
    // columns 1 and 5 stand just outside, where a scroll that reaches too far would disturb them.
    for (int r = 1; r <= 5; ++r) screen.PutText(std::string(3, static_cast<char>('a' + r - 1)), r + 1, 2, 0x10 * r);
    for (int r = 1; r <= 7; ++r) {
      screen.PutText("|", r, 1, 7);
      screen.PutText("|", r, 5, 7);
    }
  }
  // Reads the five rows of the box in one column, so a vertical scroll shows as a shifted string.
  std::string column(int col) {
    std::string s;
    for (int r = 2; r <= 6; ++r) s += static_cast<char>(vc.ch(r, col));
    return s;
  }
  std::string rowText(int r) { return vc.text(r, 2, 3); }
};

TEST_F(ScrollTest, UpMovesRowsAndBlanksTheLastRowKeepingItsColours) {
  screen.ScrollBoxUp(2, 2, 6, 4, 1, 0);
  EXPECT_EQ(column(2), "bcde ");
  EXPECT_EQ(vc.attr(2, 2), 0x20);  // moved with its colour
  EXPECT_EQ(vc.attr(6, 2), 0x50);  // vacated: blank, colour stays
  EXPECT_EQ(vc.ch(1, 2), ' ');
  EXPECT_EQ(vc.ch(7, 2), ' ');
}

struct ScrollCase {
  const char* name;
  // A pointer to the scroll method, so that one test body serves the four directions.
  void (Screen::*op)(int, int, int, int, int, int);
  int count;
  std::vector<std::string> rows;  // rows 2-6, columns 2-4 afterwards
};

class ScrollTableTest : public ScrollTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTableTest, MovesCellsAndBlanksOnlyCharacters) {
  const ScrollCase& sc = GetParam();
  // Saved before the scroll; the cell at (r, c) has index (r - 2) * 3 + (c - 2) in this image of
  // three columns.
  ScreenImage colours = screen.SaveBox(2, 2, 6, 4);
  (screen.*sc.op)(2, 2, 6, 4, sc.count, -1);
  for (int r = 2; r <= 6; ++r) EXPECT_EQ(rowText(r), sc.rows[r - 2]) << sc.name << " row " << r;
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(vc.ch(r, 1), '|');
    EXPECT_EQ(vc.ch(r, 5), '|');
  }
  // Blank cells keep the colour they had before the scroll.
  for (int r = 2; r <= 6; ++r) {
    for (int c = 2; c <= 4; ++c) {
      // The box held only letters before, so a blank here is a cell the scroll vacated.
      if (vc.ch(r, c) == ' ' && sc.count != 0) {
        EXPECT_EQ(vc.attr(r, c), colours[(r - 2) * 3 + (c - 2)].attr) << sc.name;
      }
    }
  }
}

// With "up2", rows 4 to 6 move to 2 to 4 and the last two become blank. A count of 0 changes
// nothing, and a count beyond the size of the box, 9 for 5 rows or 4 for 3 columns, blanks it
// completely.
INSTANTIATE_TEST_SUITE_P(
    Directions, ScrollTableTest,
    ::testing::Values(ScrollCase{"up2", &Screen::ScrollBoxUp, 2, {"ccc", "ddd", "eee", "   ", "   "}},
                      ScrollCase{"down1", &Screen::ScrollBoxDown, 1, {"   ", "aaa", "bbb", "ccc", "ddd"}},
                      ScrollCase{"left1", &Screen::ScrollBoxLeft, 1, {"aa ", "bb ", "cc ", "dd ", "ee "}},
                      ScrollCase{"right2", &Screen::ScrollBoxRight, 2, {"  a", "  b", "  c", "  d", "  e"}},
                      ScrollCase{"zero", &Screen::ScrollBoxUp, 0, {"aaa", "bbb", "ccc", "ddd", "eee"}},
                      ScrollCase{"upTooFar", &Screen::ScrollBoxUp, 9, {"   ", "   ", "   ", "   ", "   "}},
                      ScrollCase{"rightTooFar", &Screen::ScrollBoxRight, 4, {"   ", "   ", "   ", "   ", "   "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ShowLinesShowsTheWindowOfEachElementBlankPadded) {
  // Elements are shown from index 1, so the empty element 0 is just a filler.
  const LineArray lines = {"", "abcdefghijklmno", "short", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  screen.Locate(3, 5);
  // Shows elements 1 to 4 from character 11 on, 20 cells wide. Element 1 has 15 characters, so
  // "klmno" and 15 blanks appear; the blanks also take the attribute, up to column 24.
  screen.ShowLines(lines, 1, 4, 11, 20, 0x1E);
  EXPECT_EQ(vc.text(3, 5, 20), "klmno" + std::string(15, ' '));
  EXPECT_EQ(vc.text(4, 5, 20), std::string(20, ' '));  // shorter than firstChar
  EXPECT_EQ(vc.text(5, 5, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(vc.text(6, 5, 20), std::string(20, ' '));  // past the array's end
  EXPECT_EQ(vc.attr(6, 24), 0x1E);
  EXPECT_EQ(vc.attr(6, 25), 7);
  EXPECT_EQ(vc.attr(7, 5), 7);
}

TEST_F(ScreenTest, ShowLinesWithKeepAttributeAndFirstChar1) {
  screen.SetBoxAttr(1, 1, 1, 80, 0x42);
  const LineArray lines = {"", "hello"};
  screen.Locate(1, 78);
  // Six cells are asked for at column 78 but three fit. Unlike PutText, the rest is dropped and
  // does not go on in the next row.
  screen.ShowLines(lines, 1, 1, 1, 6, -1);  // runs off the row: clipped
  EXPECT_EQ(vc.text(1, 78, 3), "hel");
  EXPECT_EQ(vc.ch(2, 1), ' ');
  EXPECT_EQ(vc.attr(1, 78), 0x42);
}

TEST_F(ScreenTest, ShowRecordsTakesConsecutiveFixedLengthRecords) {
  screen.Locate(2, 1);
  // Records of 5 characters, 4 rows, from character 2, in a window 5 wide. "AAAA1" gives "AAA1"
  // and a blank, the short last record "CC" gives "C", and the fourth row, past the data, is
  // blank.
  screen.ShowRecords("AAAA1BBBB2CC", 5, 4, 2, 5, 0x31);
  EXPECT_EQ(vc.text(2, 1, 5), "AAA1 ");
  EXPECT_EQ(vc.text(3, 1, 5), "BBB2 ");
  EXPECT_EQ(vc.text(4, 1, 5), "C    ");
  EXPECT_EQ(vc.text(5, 1, 5), "     ");
}

struct SplitCase {
  int attr, fg, bg;
};

TEST(SplitColour, SeparatesForegroundWithBlinkAndBackground) {
  // The background is bits 4 to 6, and bit 7 adds 16 to the foreground. 143 is 0x8F, so the
  // foreground is 15 + 16 = 31 and the background 0.
  for (const SplitCase& c : {SplitCase{143, 31, 0}, SplitCase{30, 14, 1}, SplitCase{0x70, 0, 7}, SplitCase{0xFF, 31, 7}}) {
    int fg = -9, bg = -9;
    Screen::SplitColour(c.attr, fg, bg);
    EXPECT_EQ(fg, c.fg) << c.attr;
    EXPECT_EQ(bg, c.bg) << c.attr;
  }
}

TEST_F(ScreenTest, SetTextRowsFallsBackToWhatTheDisplayCanShow) {
  vc.backend.setLargestRows(43);
  // The return value is the number of rows really set, which can be lower than asked; 17, which is
  // not a row count on offer, gives 25.
  EXPECT_EQ(screen.SetTextRows(50), 43);
  EXPECT_EQ(screen.Rows(), 43);
  vc.backend.setLargestRows(25);
  EXPECT_EQ(screen.SetTextRows(43), 25);
  EXPECT_EQ(screen.SetTextRows(17), 25);
}

TEST_F(ScreenTest, PrintAdvancesTheCursorWrapsAndScrollsInTheCurrentColours) {
  // Foreground 14 on background 1 makes 1 * 16 + 14 = 0x1E, which clearing spreads to the last
  // cell.
  screen.SetColour(14, 1);
  screen.ClearScreen();
  EXPECT_EQ(vc.attr(25, 80), 0x1E);
  screen.Print("Compiling ");
  screen.Print("X.BAT");
  EXPECT_EQ(vc.text(1, 1, 15), "Compiling X.BAT");
  EXPECT_EQ(screen.CursorCol(), 16);
  screen.Locate(25, 79);
  // The a and b fill the last two cells of the screen. The c needs a new row, so the screen
  // scrolls, "ab" moves to row 24, and the cursor ends after the c.
  screen.Print("abc");
  EXPECT_EQ(vc.text(24, 79, 2), "ab");  // the screen scrolled up one row
  EXPECT_EQ(vc.text(25, 1, 1), "c");
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 2);
  // The bell character sounds and takes no cell.
  screen.Print("\a");
  EXPECT_EQ(vc.backend.beeps(), 1);
  EXPECT_EQ(vc.text(25, 1, 2), "c ");
}

// Blinking bright white on light grey is attribute 255, the value the cell
// primitives take as "keep": clearing and printing still show those colours.
TEST_F(ScreenTest, ClearAndPrintInColoursThatMakeAttribute255) {
  // Foreground 31 is 15 with the blink bit, so the attribute is 128 + 7 * 16 + 15 = 255.
  screen.SetColour(31, 7);
  ASSERT_EQ(screen.CurrentAttr(), 255);
  screen.ClearScreen();
  EXPECT_EQ(vc.attr(1, 1), 255);
  EXPECT_EQ(vc.attr(25, 80), 255);
  // Back to attribute 7, so the row holds two colours and text that wrongly kept the old ones
  // would show at column 3.
  screen.SetColour(7, 0);
  screen.Locate(2, 1);
  screen.Print("ab");
  screen.SetColour(31, 7);
  screen.Print("cd");
  EXPECT_EQ(vc.text(2, 1, 4), "abcd");
  EXPECT_EQ(vc.attr(2, 2), 7);
  EXPECT_EQ(vc.attr(2, 3), 255);
  screen.SetColour(7, 0);
  screen.ClearScreen();
  screen.SetColour(31, 7);
  screen.Locate(25, 1);
  screen.PrintLine("x");  // scrolls: the new last row takes the current colours
  EXPECT_EQ(vc.attr(24, 1), 255);
  EXPECT_EQ(vc.attr(25, 80), 255);
  // This row was cleared in attribute 7 and only moved up, so the new colours must not reach it.
  EXPECT_EQ(vc.attr(23, 1), 7);
}

TEST_F(ScreenTest, ResetTextModeLeavesGreyOnBlackClearedWithTheCursorShown) {
  screen.SetColour(15, 4);
  screen.ClearScreen();
  screen.Print("x");
  // Hidden on purpose, so that the reset has a cursor to bring back as well as colours and text to
  // clear.
  screen.ShowCursor(false);
  screen.ResetTextMode();
  EXPECT_EQ(vc.ch(1, 1), ' ');
  EXPECT_EQ(vc.attr(1, 1), 7);
  EXPECT_TRUE(screen.CursorVisible());
}

}  // namespace
}  // namespace ks
