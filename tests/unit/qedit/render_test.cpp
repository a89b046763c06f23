// The window on screen: frame, ruler, icons, scroll bars and their thumbs,
// the line and column fields, the bare text area, shrinking windows, the
// cursor shape, and the text area after scrolling.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace ks::test {
namespace {

class RenderTest : public EngineTest {
 protected:
  // A 5 x 20 window: text at rows 3-7, columns 2-21.
  void OpenSmall(std::initializer_list<std::string> text = {"hello"}) {
    rec.Rows = 5;
    rec.Cols = 20;
    Load(text);
    Open(2, 1);
  }
};

TEST_F(RenderTest, FrameCellsOfASmallWindow) {
  OpenSmall();
  const int fa = 0x1E;  // yellow on blue is already bright
  // Top frame row: diamond, ruler (plain: no margin), icon.
  EXPECT_EQ(vc.ch(2, 1), 4);
  EXPECT_EQ(vc.attr(2, 1), fa);
  EXPECT_EQ(vc.text(2, 2, 20),
            "\xC2\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2" "1" "\xC2\xC2\xC2\xC2\xC5\xC2\xC2\xC2\xC2" "2");
  for (int c = 2; c <= 21; ++c) EXPECT_EQ(vc.attr(2, c), 112) << c;
  EXPECT_EQ(vc.ch(2, 22), 24);  // mouse present, window not at its largest
  // Text rows: left edge, text, scroll bar with arrows and the thumb.
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(vc.ch(r, 1), 179) << r;
    EXPECT_EQ(vc.attr(r, 1), fa);
    EXPECT_EQ(vc.attr(r, 22), 112);
  }
  EXPECT_EQ(vc.text(3, 2, 20), "hello               ");
  EXPECT_EQ(vc.attr(3, 2), 0x1E);
  EXPECT_EQ(vc.ch(3, 22), 24);
  EXPECT_EQ(vc.ch(4, 22), 8);  // short text: the thumb on the first track cell
  EXPECT_EQ(vc.ch(5, 22), 176);
  EXPECT_EQ(vc.ch(6, 22), 176);
  EXPECT_EQ(vc.ch(7, 22), 25);
  // Bottom frame row.
  EXPECT_EQ(vc.ch(8, 1), 192);
  EXPECT_EQ(vc.attr(8, 1), fa);
  EXPECT_EQ(vc.text(8, 2, 8), "   1:  1");
  EXPECT_EQ(vc.ch(8, 10), 27);
  EXPECT_EQ(vc.ch(8, 11), 8);  // column 1: thumb on the first cell
  EXPECT_EQ(vc.text(8, 12, 9), std::string(9, '\xB0'));
  EXPECT_EQ(vc.ch(8, 21), 26);
  for (int c = 2; c <= 21; ++c) EXPECT_EQ(vc.attr(8, c), 112) << c;
  EXPECT_EQ(vc.ch(8, 22), 4);
  EXPECT_EQ(vc.attr(8, 22), fa);
  // The cursor on the first text cell.
  EXPECT_EQ(vc.machine().video.cursorRow, 3);
  EXPECT_EQ(vc.machine().video.cursorCol, 2);
  EXPECT_TRUE(vc.machine().video.cursorVisible);
}

TEST_F(RenderTest, MarkedRulerShowsTheMargins) {
  rec.RightMargin = 15;
  OpenSmall();
  EXPECT_EQ(vc.ch(2, 2), 16);   // column 1: the left margin mark
  EXPECT_EQ(vc.ch(2, 16), 17);  // column 15: the right margin mark
  EXPECT_EQ(vc.ch(2, 11), '1');
  // Scrolled right to column 10 the ruler follows.
  rec.LeftCol = 10;
  rec.CurCol = 10;
  Press("");
  EXPECT_EQ(vc.ch(2, 2), '1');
  EXPECT_EQ(vc.ch(2, 7), 17);
}

struct AttrCase {
  int textAttr, frameAttr;
};

class FrameAttr : public EngineTest, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(FrameAttr, BrightenedWhenTheForegroundIsDark) {
  rec.TextAttr = static_cast<std::int16_t>(GetParam().textAttr);
  Load({"x"});
  Open();
  EXPECT_EQ(vc.attr(2, 1), GetParam().frameAttr);
  EXPECT_EQ(engine.frameAttr(), GetParam().frameAttr);
  EXPECT_EQ(engine.blockAttr(), GetParam().textAttr == 112 ? 7 : 112);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameAttr,
                         ::testing::Values(AttrCase{0x17, 0x1F}, AttrCase{0x1E, 0x1E}, AttrCase{112, 120},
                                           AttrCase{0x87, 0x87}, AttrCase{7, 15}));

struct IconCase {
  int mouse, rows, cols;
  int icon;
};

class TopRightIcon : public EngineTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(TopRightIcon, ArrowOnlyWithAMouseAndRoomToGrow) {
  const IconCase& c = GetParam();
  rec.MousePresent = static_cast<std::int16_t>(c.mouse);
  rec.Rows = static_cast<std::int16_t>(c.rows);
  rec.Cols = static_cast<std::int16_t>(c.cols);
  Load({"x"});
  Open(2, 1);
  EXPECT_EQ(vc.ch(rec.Top - 1, rec.Left + rec.Cols), c.icon);
}

INSTANTIATE_TEST_SUITE_P(Cases, TopRightIcon,
                         ::testing::Values(IconCase{-1, 21, 78, 191}, IconCase{-1, 22, 78, 191},
                                           IconCase{-1, 20, 78, 24}, IconCase{-1, 21, 77, 24},
                                           IconCase{0, 10, 40, 191}, IconCase{0, 21, 78, 191}));

struct HThumbCase {
  int margin, col, offset;
};

class HorizontalThumb : public EngineTest, public ::testing::WithParamInterface<HThumbCase> {};

TEST_P(HorizontalThumb, OffsetFollowsTheColumn) {
  const HThumbCase& c = GetParam();
  rec.RightMargin = static_cast<std::int16_t>(c.margin);
  rec.Cols = 78;
  Load({"x"});
  Open(2, 1);
  ASSERT_EQ(rec.Cols, 78);
  rec.CurCol = static_cast<std::int16_t>(c.col);
  rec.LeftCol = static_cast<std::int16_t>(std::max(1, c.col - 77));
  Press("");
  const int row = rec.Top + rec.Rows;
  for (int h = 0; h <= 67; ++h) EXPECT_EQ(vc.ch(row, rec.Left + 9 + h), h == c.offset ? 8 : 176) << h;
}

INSTANTIATE_TEST_SUITE_P(Cases, HorizontalThumb,
                         ::testing::Values(HThumbCase{0, 1, 0}, HThumbCase{0, 252, 66}, HThumbCase{0, 253, 67},
                                           HThumbCase{0, 255, 67}, HThumbCase{65, 65, 66}, HThumbCase{65, 66, 67},
                                           HThumbCase{65, 30, 30}));

TEST_F(RenderTest, VerticalThumbFollowsTheCursorLine) {
  Load({}, 200);
  for (int n = 1; n <= 100; ++n) lines[static_cast<std::size_t>(n)] = "line " + std::to_string(n);
  rec.Rows = 20;
  Open(2, 1);
  const int col = rec.Left + rec.Cols;
  auto thumbRow = [&]() {
    int found = 0;
    for (int r = rec.Top + 1; r <= rec.Top + rec.Rows - 2; ++r)
      if (vc.ch(r, col) == 8) found = found ? -1 : r;
    return found;
  };
  EXPECT_EQ(thumbRow(), rec.Top + 1 + 17 / 100);
  Press(ExtendedKey(scan::kCtrlEnd));
  EXPECT_EQ(rec.CurLine, 100);
  EXPECT_EQ(thumbRow(), rec.Top + 1 + 17);
  rec.CurLine = 50;
  rec.TopLine = 45;
  Press("");
  EXPECT_EQ(thumbRow(), rec.Top + 1 + 50 * 17 / 100);
  EXPECT_EQ(vc.text(rec.Top + rec.Rows, rec.Left, 4), "  50");
}

TEST_F(RenderTest, BareTextAreaDrawsOnlyTheText) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) vc.machine().video.at(r, c) = Cell{'.', 0x07};
  rec.Framed = 0;
  rec.Rows = 4;
  rec.Cols = 12;
  Load({"abc", "defgh"});
  Open(5, 10);
  EXPECT_EQ(rec.Top, 5);
  EXPECT_EQ(rec.Left, 10);
  EXPECT_EQ(vc.text(5, 9, 14), ".abc         .");
  EXPECT_EQ(vc.text(6, 10, 12), "defgh       ");
  EXPECT_EQ(vc.text(4, 1), std::string(80, '.'));
  EXPECT_EQ(vc.text(9, 1), std::string(80, '.'));
  EXPECT_EQ(TextAreaMismatch(), 0);
  Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(vc.text(9, 1), std::string(80, '.'));  // no line or column field
}

TEST_F(RenderTest, ShrinkingRestoresTheBackgroundAndPullsTheCursorIn) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) vc.machine().video.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), 0x30};
  const std::vector<Cell> before = vc.machine().video.cells();
  Load({}, 100);
  for (int n = 1; n <= 60; ++n) lines[static_cast<std::size_t>(n)] = std::string(100, static_cast<char>('a' + n % 26));
  Open(2, 1);  // 22 x 78
  rec.CurLine = 20;
  rec.CurCol = 60;
  Press("");
  rec.Rows = 10;
  rec.Cols = 30;
  Refresh(2);
  EXPECT_EQ(rec.CurLine, 10);
  EXPECT_EQ(rec.CurCol, 30);
  // Everything outside the new frame (rows 2-13, columns 1-32) is the old screen.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r >= 2 && r <= 13 && c <= 32) continue;
      EXPECT_EQ(vc.machine().video.at(r, c), before[static_cast<std::size_t>((r - 1) * 80 + c - 1)]) << r << "," << c;
    }
  }
  EXPECT_EQ(vc.ch(13, 32), 4);
  EXPECT_EQ(vc.ch(2, 32), 24);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

TEST_F(RenderTest, CursorShapeFollowsTheTypingMode) {
  Load({"x"});
  Open();
  EXPECT_EQ(vc.machine().video.cursorStart, 11);
  EXPECT_EQ(vc.machine().video.cursorEnd, 12);
  Press(ExtendedKey(scan::kIns));
  EXPECT_EQ(vc.machine().video.cursorStart, 6);
  EXPECT_EQ(vc.machine().video.cursorEnd, 12);
}

TEST_F(RenderTest, ALongLineShowsOnlyTheWindowsColumns) {
  std::string s;
  for (int i = 0; i < 100; ++i) s += static_cast<char>('0' + i % 10);
  rec.Rows = 5;
  rec.Cols = 20;
  Load({s});
  Open(2, 1);
  EXPECT_EQ(vc.text(3, 2, 20), s.substr(0, 20));
  EXPECT_EQ(vc.ch(3, 22), 24);  // the scroll bar, nothing marks the hidden part
}

// Stepwise scrolling moves the screen contents; the result must equal a
// full repaint.
TEST_F(RenderTest, StepwiseScrollingMatchesAFullRepaint) {
  Load({}, 300);
  for (int n = 1; n <= 250; ++n) {
    std::string s;
    for (int i = 0; i < 120; ++i) s += static_cast<char>('!' + (n * 7 + i) % 90);
    lines[static_cast<std::size_t>(n)] = s;
  }
  rec.Rows = 8;
  rec.Cols = 20;
  Open(2, 1);
  const int moves[] = {scan::kDown, scan::kRight, scan::kUp, scan::kLeft};
  const int counts[] = {30, 45, 12, 30};
  for (int m = 0; m < 4; ++m) {
    for (int i = 0; i < counts[m]; ++i) {
      Press(ExtendedKey(moves[m]));
      ASSERT_EQ(TextAreaMismatch(), 0) << m << " " << i;
    }
  }
  // Key repeat: two waiting arrows move two lines in one call.
  vc.backend.pushExtended(scan::kDown);
  const int line = rec.CurLine;
  Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(rec.CurLine, line + 2);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

// Moves inside the window and typing leave the rest of the text area alone;
// only a scroll, an edit of several lines or a jump repaints it.
TEST_F(RenderTest, OnlyWhatChangedIsRepainted) {
  Load({"first line", "second line", "third line", "fourth line"});
  Open();
  const int row = rec.Top + 3;
  vc.machine().video.at(row, rec.Left).attr = 0x4F;  // a mark no repaint would keep
  const std::vector<std::string> keys = {ExtendedKey(scan::kDown), ExtendedKey(scan::kRight), ExtendedKey(scan::kEnd),
                                         "x", "y", "z", "\x08", ExtendedKey(scan::kLeft), ExtendedKey(scan::kDel),
                                         ExtendedKey(scan::kHome), "\x09"};
  for (const std::string& k : keys) {
    Press(k);
    EXPECT_EQ(vc.attr(row, rec.Left), 0x4F) << static_cast<int>(k.back());
  }
  EXPECT_EQ(Line(2), "        second linex");
  EXPECT_EQ(TextAreaMismatch(), rec.Top + 3);  // only the marked cell differs
  Press("\x0d");  // Enter repaints the window
  EXPECT_EQ(vc.attr(row, rec.Left), 0x1E);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

TEST_F(RenderTest, WindowPartlyOffTheScreenDrawsOnlyWhatFits) {
  rec.Rows = 10;
  rec.Cols = 10;
  Load({"abcdefghijklmnop", "b", "c", "d", "e"});
  Open(24, 70);
  EXPECT_EQ(rec.Top, 25);
  EXPECT_EQ(rec.Left, 71);
  EXPECT_EQ(rec.Rows, 3);
  EXPECT_EQ(rec.Cols, 11);
  EXPECT_EQ(vc.text(25, 71, 10), "abcdefghij");
  for (int k : {scan::kDown, scan::kDown, scan::kDown, scan::kEnd, scan::kRight, scan::kPgDn, scan::kCtrlHome})
    Press(ExtendedKey(k));
  Type("typed text");
  EXPECT_EQ(Line(1), "typed textabcdefghijklmnop");
  EXPECT_EQ(vc.machine().video.cursorRow, 25);
}

// A window reaching past column 80: a sideways step shows in column 80
// the text column that belongs there.
TEST_F(RenderTest, ASidewaysStepInAWindowPastColumn80) {
  rec.Rows = 5;
  rec.Cols = 11;
  Load({"abcdefghijklmnopqrstuvwxyz"});
  Open(2, 75);
  ASSERT_EQ(rec.Left, 76);
  for (int i = 0; i < 11; ++i) Press(ExtendedKey(scan::kRight));
  ASSERT_EQ(rec.LeftCol, 2);
  EXPECT_EQ(vc.text(3, 76, 5), "bcdef");
  EXPECT_EQ(TextAreaMismatch(), 0);
}

TEST_F(RenderTest, AnArrayWithoutLinesIsLeftAlone) {
  lines.assign(1, std::string());
  Open();
  EXPECT_EQ(rec.LastLine, 0);
  Type("x");
  Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(rec.KeyUnused, -1);
  lines.clear();
  Refresh(2);
  Press("\x0d");
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace ks::test
