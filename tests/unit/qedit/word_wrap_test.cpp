// Word wrap with the margin at 20 (unless a case says otherwise): forward
// wrap while typing, the break mark, pull-up after deleting, paragraph
// boundaries, widening the margin, turning wrap on, and a full array.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace ks::test {
namespace {

using Lines = std::vector<std::string>;

class WordWrapTest : public EngineTest {
 protected:
  WordWrapTest() { rec.RightMargin = 20; }
  void OpenWith(std::initializer_list<std::string> text, int size = 30) {
    Load(text, size);
    Open();
  }
  void At(int line, int col) {
    rec.CurLine = static_cast<std::int16_t>(line);
    rec.CurCol = static_cast<std::int16_t>(col);
  }
};

TEST_F(WordWrapTest, TypingPastTheMarginCarriesTheLastWordAndTheCursor) {
  OpenWith({"aaaa bbbb cccc ddd"});
  At(1, 19);
  Type(" xy");
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd", "xy"}));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 3);
  Type("z");
  EXPECT_EQ(Line(2), "xyz");
  EXPECT_EQ(TextAreaMismatch(), 0);
}

TEST_F(WordWrapTest, CarriedWordJoinsTheNextLineOfTheParagraph) {
  OpenWith({"aaaa bbbb cccc ddd", "next words"});
  At(1, 19);
  Type(" xy");
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd", "xy next words"}));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 3);
}

TEST_F(WordWrapTest, InsertingInsideALineWrapsWithoutMovingTheCursor) {
  OpenWith({"aaaa bbbb cccc dddd"});
  At(1, 1);
  Type("XX");
  EXPECT_EQ(Text(), (Lines{"XXaaaa bbbb cccc", "dddd"}));
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 3);
}

TEST_F(WordWrapTest, AWordLongerThanTheMarginIsCutAtTheMargin) {
  OpenWith({""});
  Type(std::string(25, 'a'));
  EXPECT_EQ(Text(), (Lines{std::string(20, 'a'), std::string(5, 'a')}));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 6);
}

TEST_F(WordWrapTest, BreakMarkBreaksTheLineAndDisappears) {
  Load({"aaaa bbbb cccc\x14" "dddd eeee ffff"});
  Open();  // the opening rewraps the whole text
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc", "dddd eeee ffff"}));
}

TEST_F(WordWrapTest, BreakMarkBeyondReachIsIgnoredForTheBreak) {
  Load({"aaaa bbbb cccc dddd eeee\x14" "ff"});
  Open();
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd", "eeeeff"}));
}

struct PullCase {
  const char* name;
  std::string next;
  Lines want;
};

class PullUpCases : public WordWrapTest, public ::testing::WithParamInterface<PullCase> {};

// Line 1 loses five characters at once ("aaaa bbbb cccc!!!!!" becomes
// "aaaa bbbb cccc"), and the paragraph is rewrapped (action code 4): six
// columns become free on it, counting the separating blank.
TEST_P(PullUpCases, OnlyASingleFittingWordIsPulledUp) {
  OpenWith({"aaaa bbbb cccc!!!!!"});
  lines[1] = "aaaa bbbb cccc";
  lines[2] = GetParam().next;
  lines[3] = "  tail";
  At(1, 15);
  Refresh(4);
  Lines want = GetParam().want;
  want.push_back("  tail");
  EXPECT_EQ(Text(), want);
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 15);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PullUpCases,
    ::testing::Values(PullCase{"OneWordFits", "eee ffff gggg", {"aaaa bbbb cccc eee", "ffff gggg"}},
                      PullCase{"TwoWordsFit", "ee ff gggg", {"aaaa bbbb cccc", "ee ff gggg"}},
                      PullCase{"NothingFits", "eeeeeeee ff", {"aaaa bbbb cccc", "eeeeeeee ff"}},
                      PullCase{"WholeLineFits", "eee", {"aaaa bbbb cccc eee"}},
                      PullCase{"IndentedLine", "  eee", {"aaaa bbbb cccc", "  eee"}},
                      PullCase{"BreakMarkLine", "\x14" "eee", {"aaaa bbbb cccc", "\x14" "eee"}},
                      PullCase{"EmptyLine", "", {"aaaa bbbb cccc", ""}},
                      PullCase{"BlankLine", "   ", {"aaaa bbbb cccc", "   "}}),
    [](const ::testing::TestParamInfo<PullCase>& info) { return std::string(info.param.name); });

TEST_F(WordWrapTest, DelPullsUpAWordThatNowFits) {
  OpenWith({"aaaa bbbb cccc!", "eeeee ffff"});
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc!", "eeeee ffff"}));
  At(1, 15);
  Press(ExtendedKey(scan::kDel));
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc eeeee", "ffff"}));
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 15);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

TEST_F(WordWrapTest, TypedBreakMarkLineIsNotPulledUp) {
  OpenWith({"aaaa bbbb cccc!", ""});
  At(2, 1);
  Press("\x10");
  Press("\x14");
  Type("eee");
  EXPECT_EQ(Line(2), "\x14" "eee");
  At(1, 15);
  Press(ExtendedKey(scan::kDel));
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc", "\x14" "eee"}));
}

TEST_F(WordWrapTest, EmptyLineInsideTheTextIsNeverPulledUp) {
  OpenWith({"aaaa bbbb cccc!", "", "eee"});
  At(1, 15);
  Press(ExtendedKey(scan::kDel));
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc", "", "eee"}));
}

TEST_F(WordWrapTest, PulledUpLinesNeverPassTheMargin) {
  // "cccccc" is exactly as long as the room left on the line plus one.
  OpenWith({"aaaa bbbb ccc!", "ddddddd"});
  At(1, 14);
  Press(ExtendedKey(scan::kDel));
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb ccc", "ddddddd"}));
  OpenWith({"aaaa bbbb ccc!", "dddddd"});
  At(1, 14);
  Press(ExtendedKey(scan::kDel));
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb ccc dddddd"}));
}

struct BoundaryCase {
  const char* name;
  std::string next;
};

class WrapBeforeBoundary : public WordWrapTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(WrapBeforeBoundary, InsertsANewLineInFront) {
  OpenWith({"aaaa bbbb cccc ddd"});
  lines[2] = GetParam().next;
  lines[3] = "tail";
  At(1, 19);
  Refresh(4);
  Type(" xy");
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd", "xy", GetParam().next, "tail"}));
  EXPECT_EQ(rec.LastLine, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapBeforeBoundary,
                         ::testing::Values(BoundaryCase{"Indented", "  indented"}, BoundaryCase{"Empty", ""},
                                           BoundaryCase{"BlankOnly", "   "},
                                           BoundaryCase{"BreakMark", "\x14mark"}),
                         [](const ::testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

TEST_F(WordWrapTest, ABreakMarkCarriedAloneLeavesNoEmptyLastLine) {
  OpenWith({"aaaa bbbb cccc ddd  "});
  Press(ExtendedKey(scan::kIns));
  At(1, 22);
  Press("\x10");
  Press("\x14");
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd"}));
  EXPECT_EQ(rec.LastLine, 1);
  EXPECT_EQ(Line(2), "");
  // Where the mark went: the next character typed starts the line.
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 1);
}

// A break mark that goes keeps the cursor on its character, so what is
// typed next lands where it was typed.
struct MarkCursorCase {
  const char* name;
  Lines text;
  int line, col;
  std::string typed;  // \x10\x14 types the mark
  int leftPresses;    // then Left this often
  std::string more;
  Lines want;
};

void PrintTo(const MarkCursorCase& c, std::ostream* os) { *os << c.name; }

class BreakMarkCursor : public WordWrapTest, public ::testing::WithParamInterface<MarkCursorCase> {};

TEST_P(BreakMarkCursor, TypingGoesOnWhereItWas) {
  const MarkCursorCase& c = GetParam();
  lines.assign(30, std::string());
  for (std::size_t i = 0; i < c.text.size(); ++i) lines[i + 1] = c.text[i];
  Open();
  At(c.line, c.col);
  Type(c.typed);
  for (int i = 0; i < c.leftPresses; ++i) Press(ExtendedKey(scan::kLeft));
  Type(c.more);
  EXPECT_EQ(Text(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakMarkCursor,
    ::testing::Values(
        // The mark breaks the line as it grows past the margin; the cursor
        // was after the mark and goes to the next line with the text.
        MarkCursorCase{"CarriedPastTheMark", {""}, 1, 1, "aaaa bbbb cccc\x10\x14" "ddddd", 0, "efgh",
                       {"aaaa bbbb cccc", "dddddefgh"}},
        // The mark goes at the end of the wrap, behind the cursor's line.
        MarkCursorCase{"TakenOutOfAShortLine", {""}, 1, 1, "abc\x10\x14" "def", 2, "XY", {"abcdXYef"}},
        // Typed inside a short line, the mark goes at once.
        MarkCursorCase{"TypedInsideAShortLine", {"abcdef"}, 1, 4, "\x10\x14", 0, "X", {"abcXdef"}}),
    [](const ::testing::TestParamInfo<MarkCursorCase>& info) { return std::string(info.param.name); });

TEST_F(WordWrapTest, BackspaceJoinWrapsTheJoinedLine) {
  OpenWith({"aaaa bbbb", "cc dd eeee ffff"});
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb", "cc dd eeee ffff"}));
  At(2, 1);
  Press("\x08");
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cc dd eeee", "ffff"}));
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 11);
}

// The cursor carried to the next line lands on column 20 of a 20-column
// window: typing steps on and sees it in the first column of the next
// slice of the line; a rewrap keeps it in view in the last column.
struct CarriedViewCase {
  const char* name;
  std::string keys;
  int newMargin;  // 0: none; else a refresh with this margin
  Lines after;
  int curCol, leftCol;
};

class CarriedCursorView : public WordWrapTest, public ::testing::WithParamInterface<CarriedViewCase> {};

TEST_P(CarriedCursorView, ShowsTheCursor) {
  const CarriedViewCase& c = GetParam();
  rec.Cols = 20;
  rec.RightMargin = 60;
  OpenWith({"aaa " + std::string(56, 'b')});
  At(1, 24);
  if (!c.keys.empty()) Press(c.keys);
  if (c.newMargin != 0) {
    rec.RightMargin = static_cast<std::int16_t>(c.newMargin);
    Refresh(2);
  }
  EXPECT_EQ(Text(), c.after);
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, c.curCol);
  EXPECT_EQ(rec.LeftCol, c.leftCol);
  EXPECT_EQ(TextAreaMismatch(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WordWrapTest, CarriedCursorView,
    ::testing::Values(CarriedViewCase{"Typing", "X", 0, {"aaa", std::string(19, 'b') + "X" + std::string(37, 'b')}, 21, 21},
                      CarriedViewCase{"NarrowerMargin", "", 50, {"aaa", std::string(50, 'b'), std::string(6, 'b')}, 20, 1}),
    [](const ::testing::TestParamInfo<CarriedViewCase>& info) { return std::string(info.param.name); });

TEST_F(WordWrapTest, TypingOnTheLastArrayLineStopsAtTheMargin) {
  OpenWith({"a", std::string(20, 'b')}, 3);
  At(2, 21);
  Type("c");
  EXPECT_EQ(Line(2), std::string(20, 'b'));
  EXPECT_EQ(rec.Changed, 0);
  At(1, 2);
  Type("x");
  EXPECT_EQ(Line(1), "ax");
}

TEST_F(WordWrapTest, TabBeyondTheMarginDoesNothing) {
  rec.TabSize = 8;
  OpenWith({"abc"});
  At(1, 17);
  Press("\x09");
  EXPECT_EQ(rec.CurCol, 17);
  At(1, 9);
  Press("\x09");
  EXPECT_EQ(rec.CurCol, 17);
}

TEST_F(WordWrapTest, FullArrayKeepsTheOverflowOnTheLineAndReportsIt) {
  OpenWith({"aaaa bbbb cccc ddd", "  x", "  y"}, 4);
  At(1, 19);
  Type(" z");  // exactly at the margin: no wrap yet
  EXPECT_EQ(rec.EngineError, 0);
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd z", "  x", "  y"}));
  Type("z");
  EXPECT_EQ(rec.EngineError, 2);
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd zz", "  x", "  y"}));
  // Merging into the next line of the paragraph needs no new line.
  OpenWith({"aaaa bbbb cccc ddd", "xxxxx", "  y"}, 4);
  At(1, 19);
  Type(" zz");
  EXPECT_EQ(rec.EngineError, 0);
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc ddd", "zz xxxxx", "  y"}));
  // Wrapping the last array line has nowhere to go.
  OpenWith({"a", "  b", "  aaaa bbbb cccc dddd eeee"}, 4);
  EXPECT_EQ(rec.EngineError, 2);
  EXPECT_EQ(Text(), (Lines{"a", "  b", "  aaaa bbbb cccc dddd eeee"}));
}

TEST_F(WordWrapTest, WidenedMarginJoinsWhatDidNotFitBefore) {
  OpenWith({"aaaa bbbb cccc dddd", "ee ff gg", "", "aaaa", "bb cc dd"});
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd", "ee ff gg", "", "aaaa", "bb cc dd"}));
  rec.RightMargin = 30;
  Refresh(2);
  // The first paragraph's next line did not fit under margin 20 and now
  // joins; "aaaa" already had room for two words under 20: kept apart.
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd ee ff gg", "", "aaaa", "bb cc dd"}));
}

TEST_F(WordWrapTest, OpeningAtTheWideMarginKeepsTheLinesApart) {
  rec.RightMargin = 30;
  OpenWith({"aaaa bbbb cccc dddd", "ee ff gg"});
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd", "ee ff gg"}));
}

TEST_F(WordWrapTest, NarrowerMarginRewrapsEveryParagraph) {
  rec.RightMargin = 40;
  OpenWith({"one two three four five six seven eight", "", "  nine ten eleven twelve thirteen"});
  rec.RightMargin = 12;
  Refresh(2);
  EXPECT_EQ(Text(), (Lines{"one two", "three four", "five six", "seven eight", "", "  nine ten", "eleven", "twelve",
                           "thirteen"}));
  for (const std::string& s : Text()) EXPECT_LE(s.size(), 12u) << s;
}

TEST_F(WordWrapTest, TurningWrapOnRewrapsFromLine1) {
  rec.RightMargin = 0;
  std::string para;
  for (int i = 0; i < 30; ++i) para += "word" + std::to_string(i) + " ";
  para.pop_back();
  OpenWith({"short", "", para, "", para});
  EXPECT_EQ(Line(3), para);
  rec.RightMargin = 65;
  Refresh(2);
  std::string joined;
  for (const std::string& s : Text()) {
    EXPECT_LE(s.size(), 65u) << s;
    if (!s.empty()) joined += (joined.empty() ? "" : " ") + s;
  }
  EXPECT_EQ(joined, "short " + para + " " + para);
  EXPECT_EQ(Line(1), "short");
  EXPECT_GT(rec.LastLine, 6);
}

TEST_F(WordWrapTest, RefreshWithCode4RewrapsOnlyTheCursorsParagraph) {
  OpenWith({"aaaa bbbb cccc dddd", "", "eeee ffff gggg hhhh"});
  lines[1] += " iiii";
  lines[3] += " jjjj";
  At(1, 1);
  Refresh(4);
  EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd", "iiii", "", "eeee ffff gggg hhhh jjjj"}));
}

}  // namespace
}  // namespace ks::test
