// The editing keys on the text and the cursor: every example of joining,
// splitting, Home, Tab and Shift-Tab as a table, then the limits, the
// literal switch, Ctrl-Y, Ctrl-N and trailing-blank removal.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace ks::test {
namespace {

// Ordinary keys travel as one-character strings and extended keys as the two-character strings
// ExtendedKey builds, so one vector of strings can mix both, and each element goes to Press as a
// single keystroke.
const std::string kBs = "\x08";
const std::string kTab = "\x09";
const std::string kEnter = "\x0d";
const std::string kCtrlN = "\x0e";
const std::string kCtrlP = "\x10";
const std::string kCtrlY = "\x19";
// Lets the tables below give a raw scan code: 15 is Shift-Tab, 71 Home, 79 End, 83 Del, and 115
// and 116 are Ctrl-Left and Ctrl-Right.
std::string Ext(int scan) { return ExtendedKey(scan); }

// Lines and columns count from 1. The result is compared with Text(), in which a wholly empty text
// is an empty list: the cases that start from one empty line and leave it empty expect {}, not
// {""}.
struct EditCase {
  const char* name;
  std::vector<std::string> text;
  int line, col;
  bool overtype;
  int tabSize;
  std::vector<std::string> keys;
  std::vector<std::string> want;
  int wantLine, wantCol;
};

class EditExamples : public EngineTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditExamples, TextAndCursor) {
  const EditCase& c = GetParam();
  lines.assign(30, std::string());
  // Element 0 of the array holds no text, so entry i of the table goes to line i + 1. The 30
  // elements leave room for the keys that add a line, so no case here meets a full array.
  for (std::size_t i = 0; i < c.text.size(); ++i) lines[i + 1] = c.text[i];
  rec.TabSize = static_cast<std::int16_t>(c.tabSize);
  // -1 is insert and 1 is overtype. Mode, tab size and cursor are all in the record before Open,
  // so the first key already acts on them.
  rec.InsertMode = c.overtype ? 1 : -1;
  rec.CurLine = static_cast<std::int16_t>(c.line);
  rec.CurCol = static_cast<std::int16_t>(c.col);
  Open();
  // One call per key, so state such as the literal switch of Ctrl-P has to last from one Press to
  // the next, and then for one character only.
  for (const std::string& k : c.keys) Press(k);
  EXPECT_EQ(Text(), c.want);
  EXPECT_EQ(rec.CurLine, c.wantLine);
  EXPECT_EQ(rec.CurCol, c.wantCol);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

// Some results worked out. Backspace joining "abc" and "def" puts a blank in column 4, so the
// cursor lands on the d in column 5; an upper line already ending in a blank gets no second one.
// Del in column 6 of "abc" first pads to column 5, so "def" starts at the cursor. With stops every
// 4 columns, Shift-Tab from 9 goes to 5, and from 5 on to 1. Word moves treat punctuation as a
// gap: from column 5 of "foo bar(baz) qux" the next word starts at 9.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditExamples,
    ::testing::Values(
        EditCase{"TypeAtColumn10OfEmptyLine", {}, 1, 10, false, 8, {"x"}, {"         x"}, 1, 11},
        EditCase{"InsertInside", {"abc"}, 1, 2, false, 8, {"X"}, {"aXbc"}, 1, 3},
        EditCase{"OvertypeInside", {"abc"}, 1, 2, true, 8, {"X"}, {"aXc"}, 1, 3},
        EditCase{"BackspaceJoinsWithBlank", {"abc", "def"}, 2, 1, false, 8, {kBs}, {"abc def"}, 1, 5},
        EditCase{"BackspaceJoinNoSecondBlank", {"abc ", "def"}, 2, 1, false, 8, {kBs}, {"abc def"}, 1, 5},
        EditCase{"BackspaceJoinEmptyUpper", {"", "def"}, 2, 1, false, 8, {kBs}, {"def"}, 1, 1},
        EditCase{"BackspaceAtLine1Col1", {"abc"}, 1, 1, false, 8, {kBs}, {"abc"}, 1, 1},
        EditCase{"BackspaceInsert", {"abcd"}, 1, 3, false, 8, {kBs}, {"acd"}, 1, 2},
        EditCase{"BackspaceBeyondEnd", {"ab"}, 1, 6, false, 8, {kBs}, {"ab"}, 1, 5},
        EditCase{"BackspaceOvertypeBlanks", {"abcd"}, 1, 3, true, 8, {kBs}, {"a cd"}, 1, 2},
        EditCase{"BackspaceOvertypeLastChar", {"abcd"}, 1, 5, true, 8, {kBs}, {"abc"}, 1, 4},
        EditCase{"DelJoinDropsLeadingBlanks", {"abc", "   def"}, 1, 4, false, 8, {Ext(83)}, {"abcdef"}, 1, 4},
        EditCase{"DelBeyondEndPads", {"abc", "def"}, 1, 6, false, 8, {Ext(83)}, {"abc  def"}, 1, 6},
        EditCase{"DelInside", {"abc"}, 1, 2, false, 8, {Ext(83)}, {"ac"}, 1, 2},
        EditCase{"EnterSplitsWithIndent", {"    foo bar"}, 1, 9, false, 8, {kEnter}, {"    foo", "    bar"}, 2, 5},
        EditCase{"EnterAtColumn1", {"abc"}, 1, 1, false, 8, {kEnter}, {"", "abc"}, 2, 1},
        EditCase{"EnterAtEnd", {"  abc", "next"}, 1, 6, false, 8, {kEnter}, {"  abc", "", "next"}, 2, 3},
        EditCase{"EnterOvertypeMovesOnly", {"  abc", "x"}, 1, 4, true, 8, {kEnter}, {"  abc", "x"}, 2, 3},
        EditCase{"HomeAlternates", {"   x"}, 1, 1, false, 8, {Ext(71)}, {"   x"}, 1, 4},
        EditCase{"HomeTwice", {"   x"}, 1, 1, false, 8, {Ext(71), Ext(71)}, {"   x"}, 1, 1},
        EditCase{"HomeFromInside", {"   xyz"}, 1, 6, false, 8, {Ext(71)}, {"   xyz"}, 1, 4},
        EditCase{"ShiftTabFrom3", {""}, 1, 3, false, 4, {Ext(15)}, {}, 1, 1},
        EditCase{"ShiftTabFrom9", {""}, 1, 9, false, 4, {Ext(15)}, {}, 1, 5},
        EditCase{"ShiftTabFrom5", {""}, 1, 5, false, 4, {Ext(15)}, {}, 1, 1},
        EditCase{"ShiftTabDeletes", {"abcdefghij"}, 1, 9, false, 4, {Ext(15)}, {"abcdij"}, 1, 5},
        EditCase{"ShiftTabOvertypeMovesOnly", {"abcdefghij"}, 1, 9, true, 4, {Ext(15)}, {"abcdefghij"}, 1, 5},
        EditCase{"TabOnLastCharMovesOnly", {"abc"}, 1, 3, false, 8, {kTab}, {"abc"}, 1, 9},
        EditCase{"TabInsideInsertsBlanks", {"abc"}, 1, 2, false, 8, {kTab}, {"a       bc"}, 1, 9},
        EditCase{"TabOvertypeMovesOnly", {"abc"}, 1, 2, true, 8, {kTab}, {"abc"}, 1, 9},
        EditCase{"TabFromStop", {""}, 1, 9, false, 8, {kTab}, {}, 1, 17},
        EditCase{"EndOneBeyond", {"abc"}, 1, 1, false, 8, {Ext(79)}, {"abc"}, 1, 4},
        EditCase{"EndOnTrailingBlank", {"abc "}, 1, 1, false, 8, {Ext(79)}, {"abc "}, 1, 4},
        EditCase{"EndOfEmptyLine", {""}, 1, 7, false, 8, {Ext(79)}, {}, 1, 1},
        EditCase{"CtrlPTypesControlChar", {"ab"}, 1, 2, false, 8, {kCtrlP, "\x14"}, {"a\x14" "b"}, 1, 3},
        EditCase{"CtrlPOnlyOnce", {"ab"}, 1, 2, false, 8, {kCtrlP, "\x14", "\x14"}, {"a\x14" "b"}, 1, 3},
        EditCase{"WordRight", {"foo bar(baz) qux"}, 1, 1, false, 8, {Ext(116)}, {"foo bar(baz) qux"}, 1, 5},
        EditCase{"WordRightPunct", {"foo bar(baz) qux"}, 1, 5, false, 8, {Ext(116)}, {"foo bar(baz) qux"}, 1, 9},
        EditCase{"WordRightToEnd", {"foo bar(baz) qux"}, 1, 14, false, 8, {Ext(116)}, {"foo bar(baz) qux"}, 1, 17},
        EditCase{"WordRightNextLine", {"abc", "  def"}, 1, 1, false, 8, {Ext(116)}, {"abc", "  def"}, 2, 3},
        EditCase{"WordLeft", {"foo bar(baz) qux"}, 1, 17, false, 8, {Ext(115)}, {"foo bar(baz) qux"}, 1, 14},
        EditCase{"WordLeftPunct", {"foo bar(baz) qux"}, 1, 14, false, 8, {Ext(115)}, {"foo bar(baz) qux"}, 1, 9},
        EditCase{"WordLeftPrevLine", {"abc", "  def"}, 2, 3, false, 8, {Ext(115)}, {"abc", "  def"}, 1, 1},
        EditCase{"CtrlNInsertsAbove", {"a", "b"}, 2, 1, false, 8, {kCtrlN}, {"a", "", "b"}, 2, 1},
        EditCase{"CtrlYDeletesLine", {"a", "b", "c"}, 2, 1, false, 8, {kCtrlY}, {"a", "c"}, 2, 1},
        EditCase{"CtrlYBeyondTextDoesNothing", {"a"}, 3, 1, false, 8, {kCtrlY}, {"a"}, 3, 1}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

using TypingTest = EngineTest;

TEST_F(TypingTest, LineLimitOf256) {
  Load({std::string(255, 'a')});
  Open();
  Type("b");
  EXPECT_EQ(Line(1).size(), 256u);
  EXPECT_EQ(Line(1)[0], 'b');
  Type("c");
  EXPECT_EQ(Line(1).size(), 256u);
  // The cursor stood on column 2 after the b, so an accepted c would be at index 1. Finding an a
  // there shows the key was refused, not that a character was pushed off the end.
  EXPECT_EQ(Line(1)[1], 'a');
  // The cursor stops at column 255 with the arrows, whatever the line.
  for (int i = 0; i < 300; ++i) Press(ExtendedKey(scan::kRight));
  EXPECT_EQ(rec.CurCol, 255);
  // Typing at column 255 of a short line puts the cursor on 256, then refuses.
  rec.CurLine = 2;
  // Only the line is set, so the column is still 255. The x is padded with 254 blanks, giving 255
  // characters. The y is then refused because of its column, 256, although the line itself is one
  // short of its limit.
  Type("x");
  EXPECT_EQ(Line(2).size(), 255u);
  EXPECT_EQ(rec.CurCol, 256);
  Type("y");
  EXPECT_EQ(Line(2).size(), 255u);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

TEST_F(TypingTest, TabNeverInsertsPastTheLineLimit) {
  Load({std::string(250, 'a'), std::string(300, 'b')});
  Open();
  rec.CurCol = 5;
  Press("\x09");  // 4 blanks: 254 characters
  EXPECT_EQ(Line(1).size(), 254u);
  EXPECT_EQ(rec.CurCol, 9);
  Press("\x09");  // 8 more would make 262: refused
  // The refusal is all or nothing: the line is not filled up to 256 with the two blanks that would
  // fit, and the cursor does not move to the stop either.
  EXPECT_EQ(Line(1).size(), 254u);
  EXPECT_EQ(rec.CurCol, 9);
  rec.CurLine = 2;  // a line made long by joins does not grow either
  Press("\x09");
  EXPECT_EQ(Line(2).size(), 300u);
}

TEST_F(TypingTest, EnterKeepsTheCursorWithinTheColumnRange) {
  Load({std::string(300, ' ') + "x", ""});
  Open();
  rec.CurCol = 1;
  Press(kEnter);
  EXPECT_EQ(rec.CurLine, 2);
  // Enter puts the cursor under the first non-blank of the line that was split off. Here that is
  // column 301, which has to be held to 256, the highest column the cursor may have.
  EXPECT_EQ(rec.CurCol, 256);
}

TEST_F(TypingTest, ChangedIsSetByEditsOnly) {
  Load({"abc", "def"});
  Open();
  Press(ExtendedKey(scan::kDown));
  Press(ExtendedKey(scan::kEnd));
  Press(ExtendedKey(scan::kCtrlHome));
  // Moves must leave the flag alone, including those that leave a line, since leaving is also when
  // trailing blanks may be removed.
  EXPECT_EQ(rec.Changed, 0);
  Type("x");
  EXPECT_EQ(rec.Changed, -1);
}

TEST_F(TypingTest, TrailingBlanksGoWhenTheCursorLeavesAModifiedLine) {
  Load({"keep  ", "x"});
  Open();
  Press(ExtendedKey(scan::kDown));
  Press(ExtendedKey(scan::kUp));
  EXPECT_EQ(Line(1), "keep  ");  // not modified: left alone
  // End goes just past the last non-blank, column 5, not past the two stored blanks. The two typed
  // there make four, and leaving the line removes all four, the original ones included.
  Press(ExtendedKey(scan::kEnd));
  Type("  ");
  EXPECT_EQ(Line(1), "keep    ");
  Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(Line(1), "keep");
}

// Only the line that was changed loses its blanks, however lines moved
// meanwhile: blanks at the end of a batch line (SET A=b  ) may matter.
struct ChangedLineCase {
  const char* name;
  std::vector<std::string> keys;  // after typing "x" at the start of line 2
  std::vector<std::string> want;
};

class ChangedLineTrim : public EngineTest, public ::testing::WithParamInterface<ChangedLineCase> {};

TEST_P(ChangedLineTrim, OnlyTheChangedLineLosesItsBlanks) {
  Load({"one", "two", "SET A=b   ", "end"});
  Open();
  Press(ExtendedKey(scan::kDown));
  Type("x");
  for (const std::string& k : GetParam().keys) Press(k);
  EXPECT_EQ(Text(), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChangedLineTrim,
    ::testing::Values(ChangedLineCase{"JoinedToTheLineAbove",
                                      {ExtendedKey(scan::kHome), kBs, ExtendedKey(scan::kDown)},
                                      {"one xtwo", "SET A=b   ", "end"}},
                      ChangedLineCase{"DeletedWithCtrlY", {kCtrlY, ExtendedKey(scan::kDown)}, {"one", "SET A=b   ", "end"}},
                      ChangedLineCase{"LeftForTheLineBelow",
                                      {ExtendedKey(scan::kEnd), " ", " ", ExtendedKey(scan::kDown)},
                                      {"one", "xtwo", "SET A=b   ", "end"}}),
    [](const ::testing::TestParamInfo<ChangedLineCase>& info) { return std::string(info.param.name); });

// Column 6 is just past the x and column 5 is on it, so Backspace from 6 and Del on 5 both leave
// "ab" with two blanks.
struct TrimCase {
  const char* name;
  bool overtype;
  int col;
  std::string key;
  std::string want;  // line 1 once the cursor has moved down
};

class TrimOnLeaving : public EngineTest, public ::testing::WithParamInterface<TrimCase> {};

// "ab  x": the edit uncovers the two blanks; the keys that mark the line get
// them removed when the cursor goes down.
TEST_P(TrimOnLeaving, BlanksUncoveredAtTheEnd) {
  const TrimCase& c = GetParam();
  Load({"ab  x", "next"});
  rec.InsertMode = c.overtype ? 1 : -1;
  rec.CurCol = static_cast<std::int16_t>(c.col);
  Open();
  Press(c.key);
  Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(Line(1), c.want);
}

// The two Backspace cases produce the same text and differ only in whether the line is marked as
// modified: overtype marks it, insert does not, so its blanks survive. In the last case the x
// stays, and blanks inside a line are never trimmed.
INSTANTIATE_TEST_SUITE_P(
    Keys, TrimOnLeaving,
    ::testing::Values(TrimCase{"OvertypeBackspaceOnLastChar", true, 6, kBs, "ab"},
                      TrimCase{"Del", false, 5, ExtendedKey(scan::kDel), "ab"},
                      TrimCase{"InsertBackspaceLeavesTheLineUnmarked", false, 6, kBs, "ab  "},
                      TrimCase{"MoveOnly", false, 6, ExtendedKey(scan::kLeft), "ab  x"}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST_F(TypingTest, BlanksTypedPastTheTextLeaveNoLastLineBehind) {
  Load({"a"});
  Open();
  rec.CurLine = 5;
  Type("   ");
  EXPECT_EQ(rec.LastLine, 5);
  Press(ExtendedKey(scan::kUp));
  EXPECT_EQ(Line(5), "");
  EXPECT_EQ(rec.LastLine, 1);
}

TEST_F(TypingTest, EnterOnTheLastArrayLineDoesNothing) {
  Load({"a", "b", "c"}, 4);
  Open();
  rec.CurLine = 3;
  rec.CurCol = 1;
  Press(kEnter);
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rec.CurLine, 3);
}

TEST_F(TypingTest, EnterWithAFullArrayMovesWithoutSplitting) {
  Load({"a", "bc", "d"}, 4);
  Open();
  rec.CurLine = 2;
  rec.CurCol = 2;
  Press(kEnter);
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "bc", "d"}));
  // A split inside "bc" would need a fourth line. With none to spare, Enter only moves down, as it
  // does in overtype, and "d" is not pushed out.
  EXPECT_EQ(rec.CurLine, 3);
}

TEST_F(TypingTest, CtrlNWithAFullArrayLosesNothing) {
  Load({"a", "b", "c"}, 4);
  Open();
  rec.CurLine = 2;
  Press(kCtrlN);
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rec.EngineError, 2);
  // A refused insertion reports error 2 and must not count as an edit. The next key that succeeds
  // sets the error back to 0, as the second half checks.
  EXPECT_EQ(rec.Changed, 0);
  // With a spare element it works.
  Load({"a", "b", "c"}, 5);
  Refresh(2);
  Press(kCtrlN);
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "", "b", "c"}));
  EXPECT_EQ(rec.EngineError, 0);
}

TEST_F(TypingTest, CtrlYShowsTheRowForATickAndRepaints) {
  Load({"one", "two", "three"});
  Open();
  rec.CurLine = 2;
  const double before = vc.backend.timeOfDay();
  Press(kCtrlY);
  // The backend's clock has to advance during the key; that is how the pause is observed. What the
  // row looks like meanwhile is not checked.
  EXPECT_GT(vc.backend.timeOfDay(), before);
  EXPECT_EQ(Text(), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(rec.LastLine, 2);
  EXPECT_EQ(rec.Changed, -1);
  EXPECT_EQ(TextAreaMismatch(), 0);
  // Deleting the only line of a text still counts as a change.
  Load({"only"});
  // Cleared so that the final check speaks for this deletion and not for the one above, which had
  // already set the flag.
  rec.Changed = 0;
  rec.CurLine = 1;
  Refresh(2);
  Press(kCtrlY);
  EXPECT_EQ(rec.LastLine, 0);
  EXPECT_EQ(rec.Changed, -1);
}

TEST_F(TypingTest, InsertEchoesTheRestOfTheLine) {
  rec.Cols = 20;
  Load({"abcdefghijklmnopqrstuvwxyz"});
  Open();
  rec.CurCol = 3;
  Type("X");
  // The row holds 20 columns: "ab", the X and c to s. The t has been pushed out of view but is
  // still in the line.
  EXPECT_EQ(vc.text(rec.Top, rec.Left, 20), "abXcdefghijklmnopqrs");
  EXPECT_EQ(TextAreaMismatch(), 0);
}

// Typing off the right edge moves the view a column a key; every row must
// then show its text from the new first column, the typed line included.
TEST_F(TypingTest, TypingOffTheRightEdgeMovesTheViewAColumn) {
  for (const bool overtype : {false, true}) {
    SCOPED_TRACE(overtype ? "overtype" : "insert");
    rec.Cols = 20;
    Load({"abcdefghijklmnopqrstuvwxyz0123456789", "short", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "the quick brown fox jumps"});
    rec.InsertMode = overtype ? 1 : -1;
    Open();
    rec.CurLine = 3;
    rec.CurCol = 18;
    for (int i = 0; i < 6; ++i) Type("*");
    EXPECT_EQ(rec.CurCol, 24);
    // The window shows columns 1 to 20 at first. Six keys take the cursor from 18 to 24; the first
    // two stay inside, the other four each move the view by one, so its first column is 24 - 20 +
    // 1 = 5.
    EXPECT_EQ(rec.LeftCol, 5);
    EXPECT_EQ(TextAreaMismatch(), 0);
  }
}

struct PageCase {
  const char* name;
  int top, cur;
  int scan;
  int wantTop, wantCur;
};

class PageKeys : public EngineTest, public ::testing::WithParamInterface<PageCase> {};

// 100 lines of text in an array of 150 lines (UB 149), a 20-row window.
TEST_P(PageKeys, ViewAndCursor) {
  const PageCase& c = GetParam();
  Load({}, 150);
  for (int n = 1; n <= 100; ++n) lines[static_cast<std::size_t>(n)] = "line " + std::to_string(n);
  Open();
  rec.TopLine = static_cast<std::int16_t>(c.top);
  rec.CurLine = static_cast<std::int16_t>(c.cur);
  rec.CurCol = 3;
  Press(ExtendedKey(c.scan));
  EXPECT_EQ(rec.TopLine, c.wantTop);
  EXPECT_EQ(rec.CurLine, c.wantCur);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeys,
    ::testing::Values(PageCase{"PgDn", 1, 5, 81, 21, 25}, PageCase{"PgDnNearEnd", 120, 125, 81, 130, 135},
                      PageCase{"PgDnPastLastLine", 100, 100, 81, 120, 120},
                      PageCase{"PgDnAtBottom", 130, 149, 81, 130, 149}, PageCase{"PgUp", 41, 45, 73, 21, 25},
                      PageCase{"PgUpShort", 11, 15, 73, 1, 5}, PageCase{"PgUpFirstPage", 1, 5, 73, 1, 5},
                      PageCase{"CtrlPgUp", 30, 45, 132, 30, 30}, PageCase{"CtrlPgDn", 30, 35, 118, 30, 49},
                      PageCase{"CtrlHome", 30, 35, 119, 1, 1}, PageCase{"CtrlEnd", 1, 1, 117, 81, 100},
                      PageCase{"CtrlEndInView", 90, 95, 117, 90, 100},
                      PageCase{"CtrlEndOnTopRow", 100, 100, 117, 81, 100},
                      PageCase{"CtrlEndTooFarDown", 135, 140, 117, 135, 140},
                      PageCase{"UpAtTop", 1, 1, 72, 1, 1}, PageCase{"DownScrolls", 1, 20, 80, 2, 21},
                      PageCase{"DownAtBound", 130, 149, 80, 130, 149}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(TypingTest, CtrlEndPutsTheCursorAfterTheLastLine) {
  Load({"a", "the end"});
  Open();
  Press(ExtendedKey(scan::kCtrlEnd));
  EXPECT_EQ(rec.CurLine, 2);
  // "the end" has seven characters, so the cursor goes to column 8, ready to append.
  EXPECT_EQ(rec.CurCol, 8);
}

TEST_F(TypingTest, ArrowsAcrossLinesWithWordWrap) {
  rec.RightMargin = 20;
  Load({"first line", "second"});
  Open();
  rec.CurLine = 2;
  rec.CurCol = 1;
  Press(ExtendedKey(scan::kLeft));
  EXPECT_EQ(rec.CurLine, 1);
  // Left from column 1 goes to the margin column of the line above, not to the end of its ten
  // characters. Right on the margin column is the reverse step and returns to column 1 below.
  EXPECT_EQ(rec.CurCol, 20);
  Press(ExtendedKey(scan::kRight));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 1);
  EXPECT_EQ(rec.LeftCol, 1);
  // Without word wrap Left stops at column 1.
  rec.RightMargin = 0;
  Refresh(2);
  Press(ExtendedKey(scan::kLeft));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 1);
}

}  // namespace
}  // namespace ks::test
