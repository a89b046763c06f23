// The call protocol: opening geometry and clamping, the action codes, the
// key string on return, and the fields the engine reports.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace ks::test {
namespace {

using ProtocolTest = EngineTest;

// The cursor cell is the frame's corner when framed, so the text starts one row and one column
// further on; unframed, the text starts on the cell itself.
struct OpeningCase {
  int screenRows;
  int cursorRow, cursorCol;
  bool framed;
  int rows, cols;  // asked for
  int top, left, wantRows, wantCols;
};

class OpeningGeometry : public EngineTest, public ::testing::WithParamInterface<OpeningCase> {};

// The size limit depends on the origin. Framed at (10, 30) on 43 rows, the text starts at (11,
// 31), and keeping a row and a column for the frame leaves 43 - 11 = 32 rows and 80 - 31 = 49
// columns.
TEST_P(OpeningGeometry, OriginAndClampedSize) {
  const OpeningCase& c = GetParam();
  // The console and the record each hold the screen height, so both are set to agree.
  if (c.screenRows != 25) vc.machine().setRows(c.screenRows);
  rec.ScreenRows = static_cast<std::int16_t>(c.screenRows);
  rec.Framed = c.framed ? -1 : 0;
  rec.Rows = static_cast<std::int16_t>(c.rows);
  rec.Cols = static_cast<std::int16_t>(c.cols);
  Load({"x"});
  Open(c.cursorRow, c.cursorCol);
  EXPECT_EQ(rec.Top, c.top);
  EXPECT_EQ(rec.Left, c.left);
  EXPECT_EQ(rec.Rows, c.wantRows);
  EXPECT_EQ(rec.Cols, c.wantCols);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningGeometry,
    ::testing::Values(
        // Framed from row 2, column 1: at most 22 rows and 78 columns.
        OpeningCase{25, 2, 1, true, 100, 100, 3, 2, 22, 78},
        OpeningCase{25, 2, 1, true, 10, 40, 3, 2, 10, 40},
        // Too small: at least 3 rows and 11 columns.
        OpeningCase{25, 2, 1, true, 1, 5, 3, 2, 3, 11},
        OpeningCase{25, 2, 1, true, -7, 0, 3, 2, 3, 11},
        // Bare text area: the cursor cell is the first text cell.
        OpeningCase{25, 1, 1, false, 100, 100, 1, 1, 25, 80},
        OpeningCase{25, 5, 10, false, 100, 100, 5, 10, 21, 71},
        OpeningCase{50, 2, 1, true, 100, 100, 3, 2, 47, 78},
        OpeningCase{43, 10, 30, true, 100, 100, 11, 31, 32, 49}));

// On return the field is -1 for insert and 1 for overtype, and Ins switches between the two.
TEST_F(ProtocolTest, InsertModeZeroOpensInInsertAndComesBackAsMinusOne) {
  Load({"abc"});
  rec.InsertMode = 0;
  Open();
  EXPECT_EQ(rec.InsertMode, -1);
  Press(ExtendedKey(scan::kIns));
  EXPECT_EQ(rec.InsertMode, 1);
  Press(ExtendedKey(scan::kIns));
  EXPECT_EQ(rec.InsertMode, -1);
}

// The fixture's own -1 is an exception to the name: with it, later tests open and insert. Here 7
// stands for the remaining values.
TEST_F(ProtocolTest, AnyOtherInsertModeOpensInOvertype) {
  Load({"abc"});
  rec.InsertMode = 7;
  Open();
  EXPECT_EQ(rec.InsertMode, 1);
  Type("X");
  EXPECT_EQ(Line(1), "Xbc");
}

struct ClampCase {
  int margin, wantMargin;
};

// A margin of 0 is kept as it is, while other values are brought into 10-255. So 5 and -4 both
// become 10, and 300 becomes 255.
class MarginClamp : public EngineTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(MarginClamp, OnOpeningAndRefresh) {
  Load({"a"});
  rec.RightMargin = static_cast<std::int16_t>(GetParam().margin);
  Open();
  EXPECT_EQ(rec.RightMargin, GetParam().wantMargin);
  // Opening wrote the clamped value back, so the raw one is set again to give the refresh
  // something to clamp.
  rec.RightMargin = static_cast<std::int16_t>(GetParam().margin);
  Refresh(2);
  EXPECT_EQ(rec.RightMargin, GetParam().wantMargin);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarginClamp,
                         ::testing::Values(ClampCase{0, 0}, ClampCase{5, 10}, ClampCase{10, 10}, ClampCase{65, 65},
                                           ClampCase{255, 255}, ClampCase{300, 255}, ClampCase{-4, 10}));

TEST_F(ProtocolTest, OpeningRaisesTabSizeAndCursorFields) {
  Load({"abc"});
  rec.TabSize = 0;
  rec.CurLine = 0;
  rec.CurCol = -3;
  rec.TopLine = 0;
  rec.LeftCol = 0;
  Open();
  EXPECT_EQ(rec.TabSize, 1);
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 1);
  EXPECT_EQ(rec.TopLine, 1);
  EXPECT_EQ(rec.LeftCol, 1);
}

// The view moves just far enough to put the cursor in the last row and column: with 20 rows and 60
// columns, TopLine is 131 and LeftCol is 41.
TEST_F(ProtocolTest, OpeningMovesTheViewToTheCursor) {
  Load({"abc"}, 200);
  rec.CurLine = 150;
  rec.CurCol = 100;
  Open();
  EXPECT_EQ(rec.TopLine, 150 - rec.Rows + 1);
  EXPECT_EQ(rec.LeftCol, 100 - rec.Cols + 1);
}

// A key read during a call is only returned; it takes effect when the caller passes it in on the
// next one. The second call here drops F2 by passing an empty key, and finds nothing more to read.
TEST_F(ProtocolTest, ContinueWithNoKeyReturnsTheNextKeystroke) {
  Load({"abc"});
  Open();
  const std::vector<std::string> before = Text();
  vc.backend.pushExtended(scan::kF2);
  Press("");
  EXPECT_EQ(action, 3);
  EXPECT_EQ(key, ExtendedKey(scan::kF2));
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 1);
  EXPECT_EQ(rec.Changed, 0);
  Press("");
  EXPECT_EQ(key, "");
}

// With nothing typed, a continue call rests (each rest ends at the clock's
// next second) and returns with no key: it does not wait on for one.
TEST_F(ProtocolTest, ContinueWithNothingTypedRestsOnceThenReturns) {
  Load({"abc"});
  Open();
  vc.backend.setIdleAdvancesTime(true);
  vc.backend.setTime(100.5);
  Press("");
  EXPECT_EQ(key, "");
  EXPECT_EQ(action, 3);
  // From 100.5 the first rest ends at 101. The upper bound leaves room for rests ending at 102,
  // 103 and 104, but not for an open-ended wait.
  EXPECT_GE(vc.backend.timeOfDay(), 101.0);
  EXPECT_LE(vc.backend.timeOfDay(), 104.0);
}

// With action 3, Esc is reported back through KeyUnused and closing is left to the caller; in the
// modal loop below, Esc ends the call.
TEST_F(ProtocolTest, EscWithContinueIsUnusedAndLeavesTheWindowOpen) {
  Load({"abc"});
  Open();
  Press("\x1b");
  EXPECT_EQ(rec.KeyUnused, -1);
  EXPECT_EQ(action, 3);
  EXPECT_TRUE(engine.isOpen());
  Press("x");
  EXPECT_EQ(rec.KeyUnused, 0);
}

TEST_F(ProtocolTest, KeysWithoutACommandAreUnused) {
  Load({"abc"});
  Open();
  // Extended codes 3 and 4 are ones the engine itself returns after mouse presses, so a caller
  // passing them back must change nothing. The last key needs its explicit length, since a plain
  // literal would end at the first NUL.
  for (const std::string& k : {std::string("\x01"), std::string("\x1a"), ExtendedKey(scan::kF2), ExtendedKey(1),
                               ExtendedKey(3), ExtendedKey(4), std::string("\0\0\0", 3)}) {
    Press(k);
    EXPECT_EQ(rec.KeyUnused, -1);
    EXPECT_EQ(Line(1), "abc");
    EXPECT_EQ(rec.Changed, 0);
  }
}

TEST_F(ProtocolTest, CloseRestoresTheScreenAndAsksForAReopen) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) vc.machine().video.at(r, c) = Cell{static_cast<std::uint8_t>('a' + (r * 3 + c) % 26), 0x47};
  const std::vector<Cell> before = vc.machine().video.cells();
  Load({"abc"});
  Open();
  // Without this, the restore check below would also pass if opening had drawn nothing.
  EXPECT_NE(vc.machine().video.cells(), before);
  action = 5;
  engine.QEdit(lines, key, action, rec);
  // Action 1 is the opening code, so a caller that passes the value straight back opens the window
  // again.
  EXPECT_EQ(action, 1);
  EXPECT_EQ(vc.machine().video.cells(), before);
  EXPECT_FALSE(engine.isOpen());
  // Thin cursor after closing.
  EXPECT_EQ(vc.machine().video.cursorStart, 11);
  EXPECT_EQ(vc.machine().video.cursorEnd, 12);
}

TEST_F(ProtocolTest, ContinueAfterCloseReopensAndHandlesTheKey) {
  Load({"abc"});
  Open();
  action = 5;
  engine.QEdit(lines, key, action, rec);
  // The window opens at the console's cursor, so the cursor is placed before the call that reopens
  // it.
  vc.con.screen.Locate(2, 1);
  Press("x");
  EXPECT_TRUE(engine.isOpen());
  EXPECT_EQ(Line(1), "xabc");
  EXPECT_EQ(action, 3);
  EXPECT_EQ(vc.text(rec.Top, rec.Left, 4), "xabc");
}

TEST_F(ProtocolTest, OtherActionValuesCountAsContinue) {
  Load({"abc"});
  Open();
  key = "x";
  action = 9;
  engine.QEdit(lines, key, action, rec);
  EXPECT_EQ(action, 3);
  EXPECT_EQ(Line(1), "xabc");
}

// Action 0 handles the whole session in one call, so the input, including the final Esc, is queued
// first. The typed xy goes before abc, End moves past it, and the exclamation mark is appended.
TEST_F(ProtocolTest, ModalLoopRunsUntilEscAndCloses) {
  Load({"abc"});
  const std::vector<Cell> before = vc.machine().video.cells();
  vc.backend.pushText("xy");
  vc.backend.pushExtended(scan::kEnd);
  vc.backend.pushText("!\x1b");
  vc.con.screen.Locate(2, 1);
  action = 0;
  key.clear();
  engine.QEdit(lines, key, action, rec);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(Line(1), "xyabc!");
  EXPECT_FALSE(engine.isOpen());
  EXPECT_EQ(vc.machine().video.cells(), before);
}

TEST_F(ProtocolTest, RefreshRecountsLastLineAndRedraws) {
  Load({"abc"});
  Open();
  lines[7] = "seven";
  Refresh(2);
  EXPECT_EQ(rec.LastLine, 7);
  EXPECT_EQ(vc.text(rec.Top + 6, rec.Left, 5), "seven");
  EXPECT_EQ(action, 3);
}

TEST_F(ProtocolTest, RefreshAfterASmallerTextKeepsTheCursorInside) {
  Load({"abc"}, 200);
  Open();
  rec.CurLine = 150;
  rec.TopLine = 140;
  Press("");
  Load({"one", "two"}, 10);
  Refresh(2);
  EXPECT_LE(rec.CurLine, 9);
  EXPECT_LE(rec.TopLine, rec.CurLine);
  EXPECT_EQ(rec.LastLine, 2);
  EXPECT_EQ(TextAreaMismatch(), 0);
  Type("x");
  // Typing below the last text line extends the text down to the cursor's line.
  EXPECT_EQ(rec.LastLine, rec.CurLine);
}

// A size set between calls too small for the frame is raised on the
// refresh, as on the opening; with word wrap on, a width of 0 once divided
// by zero.
TEST_F(ProtocolTest, RefreshRaisesATooSmallWindow) {
  struct Case {
    int rows, cols, margin;
  };
  for (const Case c : {Case{10, 0, 20}, Case{1, 5, 0}, Case{-4, -9, 30}}) {
    Load({"aaaa bbbb cccc dddd eeee ffff gggg"});
    // The record is shared by the cases, so the margin left by the previous one is cleared before
    // opening.
    rec.RightMargin = 0;
    Open();
    // End puts the cursor at column 35 of the 34-character line, well beyond the 11 columns the
    // window is about to have.
    Press(ExtendedKey(scan::kEnd));
    rec.Rows = static_cast<std::int16_t>(c.rows);
    rec.Cols = static_cast<std::int16_t>(c.cols);
    rec.RightMargin = static_cast<std::int16_t>(c.margin);
    Refresh(2);
    EXPECT_EQ(rec.Rows, std::max(c.rows, 3)) << c.rows << "x" << c.cols;
    EXPECT_EQ(rec.Cols, 11) << c.rows << "x" << c.cols;
    EXPECT_EQ(TextAreaMismatch(), 0) << c.rows << "x" << c.cols;
  }
}

TEST_F(ProtocolTest, EngineErrorIsClearedOnEveryCall) {
  Load({"abc"});
  Open();
  rec.EngineError = 2;
  Press("");
  EXPECT_EQ(rec.EngineError, 0);
}

TEST_F(ProtocolTest, ShortStringSpaceAfterATypedKeyBeepsAndReports) {
  Load({"abc"});
  Open();
  // 50 elements at 4 each, the 3 characters of abc and 1280 make 1483. The typed x adds a fourth
  // character and goes one over.
  engine.stringSpaceLimit = 50 * 4 + 3 + 1280;  // just enough before the key
  Type("x");
  EXPECT_EQ(Line(1), "xabc");  // the key was carried out
  EXPECT_EQ(rec.EngineError, 1);
  EXPECT_EQ(vc.backend.beeps(), 1);
  Press(ExtendedKey(scan::kLeft));  // extended keys are not measured
  EXPECT_EQ(rec.EngineError, 0);
}

TEST_F(ProtocolTest, CursorAndScrollFieldsAreReadOnEveryCall) {
  Load({"abc", "def"});
  Open();
  // No refresh follows: the next key alone must pick up the new position. X goes in at column 3
  // and the cursor ends at column 4, which is screen column Left + 3.
  rec.CurLine = 2;
  rec.CurCol = 3;
  Type("X");
  EXPECT_EQ(Line(2), "deXf");
  EXPECT_EQ(vc.machine().video.cursorRow, rec.Top + 1);
  EXPECT_EQ(vc.machine().video.cursorCol, rec.Left + 3);
}

}  // namespace
}  // namespace ks::test
