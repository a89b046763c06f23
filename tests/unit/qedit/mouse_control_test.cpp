// Mouse control of the window, every drag mode from press to release, on the
// virtual clock. The window opens framed with its corner at (2, 1): text rows
// 3-22, text columns 2-61, the frame on rows 2 and 23 and columns 1 and 62.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_fixture.h"

namespace ks::test {
namespace {

class MouseTest : public BlockTest {
 protected:
  // A text of n numbered lines.
  void LoadNumbered(int n, int size = 200) {
    lines.assign(static_cast<std::size_t>(size), std::string());
    for (int i = 1; i <= n; ++i) lines[static_cast<std::size_t>(i)] = "line " + std::to_string(i);
  }
  // One mouse event (pointer at a cell, buttons down), then one call.
  void Mouse(int row, int col, int buttons = 1) {
    vc.backend.pushMouseCell(row, col, static_cast<std::uint8_t>(buttons));
    Cycle();
  }
  void Release(int row, int col) { Mouse(row, col, 0); }
  // A call with the button still held and the pointer resting, `seconds` later.
  void Hold(double seconds) {
    vc.backend.advance(seconds);
    Cycle();
  }
  bool WholeScreenRange() const {
    const MouseDriver& m = vc.con.machine.mouse;
    return m.minX == 0 && m.minY == 0 && m.maxX == 79 * 8 && m.maxY == 24 * 8;
  }
  DragMode mode() const { return engine.drag.mode; }
};

TEST_F(MouseTest, PressPlacesTheCursorAndDragMarks) {
  LoadNumbered(30);
  Open();
  Mouse(5, 10);
  EXPECT_EQ(key, ExtendedKey(3));
  EXPECT_EQ(mode(), DragMode::kText);
  EXPECT_EQ(rec.CurLine, 3);
  EXPECT_EQ(rec.CurCol, 9);
  EXPECT_EQ(rec.MouseRow, 5);
  EXPECT_EQ(rec.MouseCol, 10);
  EXPECT_EQ(rec.MouseClicks, 0);
  EXPECT_FALSE(engine.blocks.Marking());
  // Moving down first: a stream block from the pressed cell.
  Mouse(7, 10);
  EXPECT_TRUE(engine.blocks.Marking());
  EXPECT_EQ(key, ExtendedKey(3));
  Mouse(7, 13);
  Settle();
  EXPECT_FALSE(engine.blocks.column);
  EXPECT_EQ(engine.blocks.bounds, (BlockBounds{3, 9, 5, 11, false}));
  EXPECT_EQ(AttrAt(4, 1), engine.blockAttr());
  Release(7, 13);
  EXPECT_TRUE(WholeScreenRange());
  EXPECT_EQ(mode(), DragMode::kNone);
  // Marking stays after the release; a new press in the text captures it.
  EXPECT_TRUE(engine.blocks.Marking());
  Mouse(10, 4);
  EXPECT_EQ(key, ExtendedKey(4));
  EXPECT_FALSE(engine.blocks.Marking());
  EXPECT_EQ(PasteSource(), (BlockBounds{3, 9, 5, 11, false}));
  Settle();
  EXPECT_EQ(rec.KeyUnused, -1);
  // Moving sideways first: a column block from the new press.
  Mouse(10, 8);
  Mouse(11, 8);
  Settle();
  EXPECT_TRUE(engine.blocks.column);
  EXPECT_EQ(engine.blocks.bounds, (BlockBounds{8, 3, 9, 6, true}));
}

TEST_F(MouseTest, PointerIsConfinedToTheTextAndFrame) {
  LoadNumbered(30);
  Open();
  Mouse(5, 10);
  const MouseDriver& m = vc.machine().mouse;
  EXPECT_EQ(m.minY, (3 - 1 - 1) * 8);
  EXPECT_EQ(m.maxY, (22 + 1 - 1) * 8);
  EXPECT_EQ(m.minX, (2 - 1 - 1) * 8);
  EXPECT_EQ(m.maxX, (61 + 1 - 1) * 8);
  // A drag far below the window stops on the bottom frame row.
  Mouse(25, 70);
  EXPECT_EQ(rec.MouseRow, 23);
  EXPECT_EQ(rec.MouseCol, 62);
}

TEST_F(MouseTest, DraggingOntoTheTopFrameScrollsUpEvery50ms) {
  LoadNumbered(150);
  rec.TopLine = 100;
  rec.CurLine = 105;
  Open();
  Mouse(8, 10);
  EXPECT_EQ(rec.CurLine, 105);
  Mouse(2, 10);  // onto the top frame row: marking, and a first step at once
  EXPECT_TRUE(engine.blocks.Marking());
  EXPECT_EQ(rec.TopLine, 99);
  EXPECT_EQ(rec.CurLine, 99);
  Hold(0.03);
  EXPECT_EQ(rec.TopLine, 99);
  Hold(0.03);
  EXPECT_EQ(rec.TopLine, 98);
  for (int i = 0; i < 20; ++i) Hold(0.051);
  EXPECT_EQ(rec.TopLine, 78);  // twenty lines a second
  EXPECT_EQ(rec.CurLine, 78);
  Mouse(5, 10);  // off the frame: scrolling stops
  Hold(0.2);
  EXPECT_EQ(rec.TopLine, 78);
  Settle();
  EXPECT_EQ(engine.blocks.bounds, (BlockBounds{80, 9, 105, 9, false}));
}

TEST_F(MouseTest, DownArrowRepeatsAtOnceThenAfter300msThenEvery50ms) {
  LoadNumbered(100);
  Open();
  Mouse(22, 62);  // the down arrow
  EXPECT_EQ(mode(), DragMode::kScrollArrow);
  EXPECT_EQ(rec.TopLine, 2);
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(key, ExtendedKey(3));
  const struct {
    double after;
    int topLine;
  } steps[] = {{0.1, 2}, {0.1, 2}, {0.11, 3}, {0.03, 3}, {0.03, 4}, {0.051, 5}, {0.051, 6}};
  for (const auto& s : steps) {
    Hold(s.after);
    EXPECT_EQ(rec.TopLine, s.topLine);
  }
  // The pointer is held on the arrow.
  Mouse(10, 30);
  EXPECT_EQ(rec.MouseRow, 22);
  EXPECT_EQ(rec.MouseCol, 62);
  Release(10, 30);
  EXPECT_TRUE(WholeScreenRange());
  Hold(1);
  EXPECT_EQ(rec.TopLine, 6);
}

TEST_F(MouseTest, ArrowsStepTheView) {
  struct Case {
    const char* name;
    int row, col;
    int topLine, curLine, leftCol, curCol;
  };
  const Case cases[] = {
      {"up arrow", 3, 62, 9, 28, 5, 64},
      {"down arrow", 22, 62, 11, 29, 5, 64},
      {"left arrow", 23, 10, 10, 29, 4, 63},
      {"right arrow", 23, 61, 10, 29, 6, 64},
  };
  for (const Case& c : cases) {
    LoadNumbered(100);
    rec.TopLine = 10;
    rec.CurLine = 29;  // the last row of the window
    rec.LeftCol = 5;
    rec.CurCol = 64;  // its last column
    Open();
    Mouse(c.row, c.col);
    Release(c.row, c.col);
    Settle();
    EXPECT_EQ(rec.TopLine, c.topLine) << c.name;
    EXPECT_EQ(rec.CurLine, c.curLine) << c.name;
    EXPECT_EQ(rec.LeftCol, c.leftCol) << c.name;
    EXPECT_EQ(rec.CurCol, c.curCol) << c.name;
    Refresh(5);
  }
}

TEST_F(MouseTest, TrackBelowTheThumbPagesDownWhileHeld) {
  LoadNumbered(150);
  Open();
  Mouse(15, 62);  // the vertical track, below the thumb
  EXPECT_EQ(mode(), DragMode::kNone);
  EXPECT_EQ(key, ExtendedKey(scan::kPgDn));
  Hold(0.02);  // the shell passes PgDn back: one page
  EXPECT_EQ(rec.TopLine, 21);
  EXPECT_EQ(key, "");
  Hold(0.04);
  EXPECT_EQ(key, ExtendedKey(scan::kPgDn));
  Release(15, 62);
  EXPECT_EQ(rec.TopLine, 41);
  // Above the thumb: PgUp.
  Mouse(4, 62);
  EXPECT_EQ(key, ExtendedKey(scan::kPgUp));
  Release(4, 62);
  EXPECT_EQ(rec.TopLine, 21);
}

TEST_F(MouseTest, HorizontalTrackPagesSideways) {
  LoadNumbered(10);
  Open();
  Mouse(23, 40);  // right of the thumb
  Release(23, 40);
  EXPECT_EQ(rec.LeftCol, 61);
  EXPECT_EQ(rec.CurCol, 61);
  Settle();
  const int thumb = 2 + 9 + 50 * 61 / 256;
  Mouse(23, thumb - 1);  // left of it
  Release(23, thumb - 1);
  EXPECT_EQ(rec.LeftCol, 1);
  EXPECT_EQ(rec.CurCol, 1);
}

// Everything of the bottom frame row left of the thumb but the arrow pages
// left: the line and column fields and the corner too.
TEST_F(MouseTest, BottomRowLeftOfTheThumbPagesLeft) {
  const struct {
    const char* name;
    int col;
  } cases[] = {{"corner", 1}, {"line field", 4}, {"column field", 9}, {"track", 11}};
  for (const auto& c : cases) {
    lines.assign(50, std::string(200, 'x'));
    rec.LeftCol = 101;
    rec.CurCol = 110;
    Open();
    Mouse(23, c.col);
    Release(23, c.col);
    EXPECT_EQ(rec.LeftCol, 41) << c.name;
    EXPECT_EQ(rec.CurCol, 50) << c.name;
    Settle();
    Refresh(5);
  }
}

TEST_F(MouseTest, VerticalThumbDrag) {
  LoadNumbered(100);
  Open();
  Mouse(4, 62);  // the thumb, on the first track cell
  EXPECT_EQ(mode(), DragMode::kVerticalThumb);
  Mouse(13, 62);
  EXPECT_EQ(rec.CurLine, 9 * 100 / 17 + 1);
  EXPECT_EQ(rec.TopLine, 53);
  Mouse(30, 62);  // confined to the track
  EXPECT_EQ(rec.MouseRow, 21);
  EXPECT_EQ(rec.CurLine, 100);
  EXPECT_EQ(rec.TopLine, 82);
  Mouse(6, 62);  // back up
  EXPECT_EQ(rec.CurLine, 2 * 100 / 17 + 1);
  EXPECT_EQ(rec.TopLine, 1);
  Release(6, 62);
  Settle();
  EXPECT_EQ(vc.ch(3 + 1 + 12 * 17 / 100, 62), 8);  // the thumb follows
}

TEST_F(MouseTest, NoVerticalThumbModeForAShortText) {
  LoadNumbered(5);
  Open();
  Mouse(4, 62);
  EXPECT_EQ(mode(), DragMode::kNone);
}

TEST_F(MouseTest, HorizontalThumbDrag) {
  LoadNumbered(10);
  Open();
  Mouse(23, 11);
  EXPECT_EQ(mode(), DragMode::kHorizontalThumb);
  Mouse(23, 36);
  EXPECT_EQ(rec.CurCol, 25 * 256 / 50 + 1);
  EXPECT_EQ(rec.LeftCol, 129);
  Mouse(23, 20);
  EXPECT_EQ(rec.CurCol, 9 * 256 / 50 + 1);
  EXPECT_EQ(rec.LeftCol, 1);
}

TEST_F(MouseTest, ResizeFromTheLowerRight) {
  struct Case {
    const char* name;
    int openCol;
    int toRow, toCol;
    int top, left, rows, cols;
  };
  const Case cases[] = {
      {"smaller", 1, 15, 40, 3, 2, 12, 38},
      {"narrower than 11 pushes left", 30, 10, 35, 3, 24, 7, 11},
      {"never left of column 2", 1, 10, 5, 3, 2, 7, 11},
      {"never above row 3", 1, 2, 40, 3, 2, 3, 38},
  };
  for (const Case& c : cases) {
    LoadNumbered(10);
    rec.Rows = 20;
    rec.Cols = 40;
    Open(2, c.openCol);
    Mouse(rec.Top + rec.Rows, rec.Left + rec.Cols);
    EXPECT_EQ(mode(), DragMode::kResizeLowerRight) << c.name;
    Mouse(c.toRow, c.toCol);
    EXPECT_EQ(rec.Top, c.top) << c.name;
    EXPECT_EQ(rec.Left, c.left) << c.name;
    EXPECT_EQ(rec.Rows, c.rows) << c.name;
    EXPECT_EQ(rec.Cols, c.cols) << c.name;
    EXPECT_EQ(vc.ch(rec.Top + rec.Rows, rec.Left + rec.Cols), 4) << c.name;
    Release(c.toRow, c.toCol);
    Refresh(5);
  }
}

// A window widened while the view shows the last columns reaches past
// column 256; a press or a drag there puts the cursor on column 256.
TEST_F(MouseTest, PressesPastTheLastColumnStopAtIt) {
  lines.assign(20, std::string());
  lines[1] = std::string(255, 'a');
  lines[2] = std::string(255, 'b');
  rec.Rows = 10;
  rec.Cols = 16;
  Open(2, 1);
  Press(ExtendedKey(scan::kEnd));
  ASSERT_EQ(rec.CurCol, 256);
  Mouse(rec.Top + rec.Rows, rec.Left + rec.Cols);
  ASSERT_EQ(mode(), DragMode::kResizeLowerRight);
  Mouse(13, 75);
  Release(13, 75);
  ASSERT_GT(rec.LeftCol + rec.Cols - 1, 256);
  Mouse(3, 70);
  EXPECT_EQ(rec.CurCol, 256);
  Mouse(4, 72);  // dragging marks, still within the line limit
  EXPECT_EQ(rec.CurCol, 256);
  Release(4, 72);
}

TEST_F(MouseTest, ResizeFromTheUpperLeftKeepsTheLowerRightCorner) {
  LoadNumbered(10);
  Open();
  Mouse(2, 1);
  EXPECT_EQ(mode(), DragMode::kResizeUpperLeft);
  Mouse(5, 10);
  EXPECT_EQ(rec.Top, 6);
  EXPECT_EQ(rec.Left, 11);
  EXPECT_EQ(rec.Rows, 17);
  EXPECT_EQ(rec.Cols, 51);
  EXPECT_EQ(rec.Top + rec.Rows, 23);
  EXPECT_EQ(rec.Left + rec.Cols, 62);
  // The uncovered strips get the background back.
  EXPECT_EQ(vc.ch(3, 2), ' ');
  EXPECT_EQ(vc.ch(5, 10), 4);
}

TEST_F(MouseTest, MoveFollowsThePointer) {
  LoadNumbered(10);
  rec.Rows = 10;
  rec.Cols = 30;
  Open();
  Mouse(2, 20);  // top frame row
  EXPECT_EQ(mode(), DragMode::kMove);
  Mouse(5, 25);
  EXPECT_EQ(rec.Top, 6);
  EXPECT_EQ(rec.Left, 7);
  // The frame stays on the screen: rows 2 .. 24, columns 1 .. 80.
  Mouse(25, 80);
  EXPECT_EQ(rec.Top + rec.Rows, 24);
  EXPECT_EQ(rec.Left + rec.Cols, 80);
  Mouse(1, 1);
  EXPECT_EQ(rec.Top - 1, 2);
  EXPECT_EQ(rec.Left - 1, 1);
  Release(1, 1);
  // The left frame column moves it too.
  Mouse(8, 1);
  EXPECT_EQ(mode(), DragMode::kMove);
}

TEST_F(MouseTest, TopRightIconMaximises) {
  LoadNumbered(10);
  rec.Rows = 10;
  rec.Cols = 30;
  Open(5, 10);
  Mouse(5, 10 + 1 + 30);
  EXPECT_EQ(rec.Top, 3);
  EXPECT_EQ(rec.Rows, 21);
  EXPECT_EQ(rec.Left, 2);
  EXPECT_EQ(rec.Cols, 78);
  EXPECT_EQ(key, ExtendedKey(3));
  Release(5, 41);
  Settle();
  EXPECT_EQ(vc.ch(2, 80), 191);  // at its largest the icon is a corner
}

TEST_F(MouseTest, DraggingTheMarginIconRewraps) {
  Load({"one two three four five six seven eight nine ten"});
  rec.RightMargin = 40;
  Open();
  EXPECT_EQ(vc.ch(2, 2 + 40 - 1), 17);
  Mouse(2, 41);
  EXPECT_EQ(mode(), DragMode::kRightMargin);
  Mouse(2, 21);
  EXPECT_EQ(rec.RightMargin, 20);
  EXPECT_EQ(Text(), (std::vector<std::string>{"one two three four", "five six seven eight", "nine ten"}));
  EXPECT_EQ(rec.Changed, -1);
  EXPECT_EQ(vc.ch(2, 21), 17);
  Mouse(2, 5);  // the margin stays at 10 or more
  EXPECT_EQ(rec.RightMargin, 10);
}

TEST_F(MouseTest, UnframedWindowHasOnlyTheTextMode) {
  LoadNumbered(10);
  rec.Framed = 0;
  Open(3, 2);
  for (auto [row, col] : {std::pair{2, 1}, {2, 62}, {23, 62}, {23, 10}, {10, 1}}) {
    Mouse(row, col);
    EXPECT_EQ(mode(), DragMode::kNone) << row << "," << col;
    Release(row, col);
  }
  EXPECT_EQ(rec.Top, 3);
  EXPECT_EQ(rec.Left, 2);
  Mouse(4, 3);
  EXPECT_EQ(mode(), DragMode::kText);
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 2);
}

TEST_F(MouseTest, HelpHotSpotOnTheBottomRow) {
  LoadNumbered(10);
  Open();
  Settle();
  const std::vector<Cell> before = vc.machine().video.cells();
  for (int col : {1, 2, 8, 9}) {
    vc.backend.pushMouseCell(25, col, 1);
    vc.backend.pushKey(27);
    Cycle();
    const bool helpShown = vc.machine().keyboard.empty() && !vc.backend.pendingInput();
    EXPECT_EQ(helpShown, col >= 2 && col <= 8) << col;
    if (helpShown) {
      EXPECT_EQ(key, ExtendedKey(3));
    }
    Release(25, col);
    Settle();
    EXPECT_EQ(vc.machine().video.cells(), before) << col;
  }
}

// Where a press lands chooses the mode and the rectangle the pointer is held
// in until the release. Window text rows 3-22, columns 2-61; 100 lines, the
// margin at 40 (its icon at column 41), the cursor at (1, 1): the vertical
// thumb on row 4, the horizontal thumb on column 2 + 9 + 50 / 41 = 12.
TEST_F(MouseTest, EachPressChoosesItsModeAndConfinement) {
  struct Case {
    const char* name;
    int row, col;
    DragMode mode;
    int top, left, bottom, right;  // the pointer's rectangle in cells; 0: not confined
  };
  const Case cases[] = {
      {"text", 10, 10, DragMode::kText, 2, 1, 23, 62},
      {"vertical thumb", 4, 62, DragMode::kVerticalThumb, 4, 62, 21, 62},
      {"horizontal thumb", 23, 12, DragMode::kHorizontalThumb, 23, 11, 23, 60},
      {"lower right corner", 23, 62, DragMode::kResizeLowerRight, 2, 1, 24, 80},
      {"upper left corner", 2, 1, DragMode::kResizeUpperLeft, 2, 1, 24, 80},
      {"margin icon", 2, 41, DragMode::kRightMargin, 2, 2, 2, 61},
      {"up arrow", 3, 62, DragMode::kScrollArrow, 3, 62, 3, 62},
      {"down arrow", 22, 62, DragMode::kScrollArrow, 22, 62, 22, 62},
      {"left arrow", 23, 10, DragMode::kScrollArrow, 23, 10, 23, 10},
      {"right arrow", 23, 61, DragMode::kScrollArrow, 23, 61, 23, 61},
      // The frame may go up 0 rows, down 1, left 0 and right 18 columns.
      {"top frame row", 2, 20, DragMode::kMove, 2, 20, 3, 38},
      {"left frame column", 10, 1, DragMode::kMove, 10, 1, 11, 19},
      {"top right icon", 2, 62, DragMode::kMaximise, 0, 0, 0, 0},
      {"vertical track", 15, 62, DragMode::kNone, 0, 0, 0, 0},
      {"line field", 23, 4, DragMode::kNone, 0, 0, 0, 0},
      {"outside the window", 24, 70, DragMode::kNone, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    LoadNumbered(100);
    rec.Rows = 20;
    rec.Cols = 60;
    rec.RightMargin = 40;
    rec.CurLine = 1;
    rec.CurCol = 1;
    rec.TopLine = 1;
    rec.LeftCol = 1;
    Open();
    Mouse(c.row, c.col);
    EXPECT_EQ(mode(), c.mode) << c.name;
    const MouseDriver& m = vc.machine().mouse;
    if (c.top == 0) {
      EXPECT_TRUE(WholeScreenRange()) << c.name;
    } else {
      EXPECT_EQ(m.minY, (c.top - 1) * 8) << c.name;
      EXPECT_EQ(m.minX, (c.left - 1) * 8) << c.name;
      EXPECT_EQ(m.maxY, (c.bottom - 1) * 8) << c.name;
      EXPECT_EQ(m.maxX, (c.right - 1) * 8) << c.name;
    }
    Release(c.row, c.col);
    EXPECT_EQ(mode(), DragMode::kNone) << c.name;
    EXPECT_TRUE(WholeScreenRange()) << c.name;
    Refresh(5);
  }
}

// A click takes the cursor off a changed line: that line loses its blanks
// at the next key, not the line clicked on.
TEST_F(MouseTest, AClickAwayTrimsTheChangedLineOnly) {
  LoadNumbered(10);
  lines[5] = "SET A=b   ";
  Open();
  Press(ExtendedKey(scan::kEnd));
  Type("  ");
  Mouse(7, 4);
  Release(7, 4);
  ASSERT_EQ(rec.CurLine, 5);
  Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(Line(5), "SET A=b   ");
  EXPECT_EQ(Line(1), "line 1");
}

TEST_F(MouseTest, AKeyReadWithThePressGoesFirst) {
  LoadNumbered(10);
  Open();
  vc.backend.pushKey('x');
  vc.backend.pushMouseCell(6, 10, 1);
  Cycle();
  EXPECT_EQ(key, "x");
  Cycle();  // types x; the press is seen now
  EXPECT_EQ(Line(1), "xline 1");
  EXPECT_EQ(key, ExtendedKey(3));
  EXPECT_EQ(rec.CurLine, 4);
}

}  // namespace
}  // namespace ks::test
