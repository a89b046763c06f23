// Marking, capture, cut and paste through the engine, driven key by key as a
// user and the shell drive it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_fixture.h"

namespace ks::test {
namespace {

using Lines = std::vector<std::string>;

struct Move {
  int scan;
  int times;
};

struct MarkCase {
  const char* name;
  int line, col;
  std::vector<Move> moves;
  BlockBounds want;
};

// A window closed while marking and opened on another text marks nothing:
// Del there deletes a character, not a block reckoned from the old anchor.
TEST_F(BlockTest, ReopeningForgetsTheMarking) {
  Load({"abcdefgh", "ijklmnop"});
  Open();
  At(1, 1);
  User(scan::kRight, 3, true);
  Settle();
  ASSERT_TRUE(engine.blocks.Marking());
  Refresh(5);
  Load({"first text", "second"});
  rec.CurLine = 2;
  rec.CurCol = 1;
  Open();
  EXPECT_FALSE(engine.blocks.Marking());
  User(scan::kDel);
  Settle();
  EXPECT_EQ(Text(), (Lines{"first text", "econd"}));
}

TEST_F(BlockTest, MarkingExamples) {
  const MarkCase cases[] = {
      {"Shift-Right three times: columns 5-7", 3, 5, {{scan::kRight, 3}}, {3, 5, 3, 7, true}},
      {"then Shift-Down: the same columns on two lines", 3, 5, {{scan::kRight, 3}, {scan::kDown, 1}},
       {3, 5, 4, 7, true}},
      {"Shift-Down then Shift-Right: a stream block", 3, 5, {{scan::kDown, 1}, {scan::kRight, 1}},
       {3, 5, 4, 5, false}},
      {"upward stream block", 6, 3, {{scan::kUp, 2}, {scan::kRight, 5}}, {4, 8, 6, 3, false}},
      {"Shift-End marks to the end of the line", 2, 3, {{scan::kEnd, 1}}, {2, 3, 2, 10, true}},
  };
  for (const MarkCase& c : cases) {
    Load({"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST", "uvwxyz0123", "UVWXYZ4567"});
    Open();
    At(c.line, c.col);
    for (const Move& m : c.moves) User(m.scan, m.times, true);
    Settle();
    ASSERT_TRUE(engine.blocks.Marking()) << c.name;
    EXPECT_EQ(engine.blocks.bounds, c.want) << c.name;
    // Any other key captures the block and ends the marking.
    User(scan::kCtrlHome);
    EXPECT_FALSE(engine.blocks.Marking()) << c.name;
    EXPECT_EQ(PasteSource(), c.want) << c.name;
    EXPECT_EQ(key, ExtendedKey(scan::kCtrlHome)) << c.name;
  }
}

TEST_F(BlockTest, KeypadDigitsWithShiftMarkAsCursorKeys) {
  Load({"abcdefgh", "ijklmnop"});
  Open();
  At(1, 2);
  UserKey('6', true);
  EXPECT_EQ(key, ExtendedKey(scan::kRight));
  UserKey('6', true);
  UserKey('2', true);
  Settle();
  EXPECT_EQ(engine.blocks.bounds, (BlockBounds{1, 2, 2, 3, true}));
  // Without Shift a digit is typed.
  UserKey('6');
  EXPECT_EQ(key, "6");
  Settle();
  EXPECT_EQ(Line(2), "ijk6lmnop");
}

TEST_F(BlockTest, LineCrossingMoveTurnsAColumnIntoAStream) {
  Load({"one two three", "four five six"});
  rec.RightMargin = 20;
  Open();
  At(2, 3);
  User(scan::kLeft, 1, true);  // first move: column
  Settle();
  EXPECT_TRUE(engine.blocks.column);
  // Left at column 1 with word wrap goes to the previous line.
  User(scan::kLeft, 2, true);
  Settle();
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_FALSE(engine.blocks.column);
  EXPECT_EQ(engine.blocks.bounds, (BlockBounds{1, 20, 2, 3, false}));
}

TEST_F(BlockTest, HighlightByAttributesOnly) {
  Load({"0123456789", "abcdefghij", "ABCDEFGHIJ"});
  Open();
  const int text = rec.TextAttr;
  const int block = engine.blockAttr();
  At(1, 3);
  User(scan::kRight, 3, true);
  Settle();
  for (int col = 1; col <= 10; ++col) EXPECT_EQ(AttrAt(1, col), col >= 3 && col <= 5 ? block : text) << col;
  EXPECT_EQ(vc.text(rec.Top, rec.Left, 10), "0123456789");
  // Moving back shrinks it; the cell left behind gets the text colour again.
  User(scan::kLeft, 1, true);
  User(scan::kDown, 1, true);
  Settle();
  for (int line = 1; line <= 3; ++line)
    for (int col = 1; col <= 10; ++col)
      EXPECT_EQ(AttrAt(line, col), line <= 2 && col >= 3 && col <= 4 ? block : text) << line << "," << col;
  EXPECT_EQ(rec.BlkShown, -1);
  // A stream block covers its first line to the window's edge.
  UserKey(27);
  At(1, 8);
  User(scan::kDown, 2, true);
  Settle();
  EXPECT_EQ(AttrAt(1, 7), text);
  EXPECT_EQ(AttrAt(1, 8), block);
  EXPECT_EQ(AttrAt(1, rec.Cols), block);
  EXPECT_EQ(AttrAt(2, 1), block);
  EXPECT_EQ(AttrAt(3, 7), block);
  EXPECT_EQ(AttrAt(3, 8), text);
  // Esc ends the marking; the next call repaints without the highlight.
  UserKey(27);
  EXPECT_EQ(key, ExtendedKey(1));
  Settle();
  EXPECT_EQ(rec.BlkShown, 0);
  for (int line = 1; line <= 3; ++line) EXPECT_EQ(AttrAt(line, 5), text);
}

TEST_F(BlockTest, TypingWhileMarkedCapturesThenTypes) {
  Load({"hello world"});
  Open();
  At(1, 1);
  User(scan::kRight, 5, true);
  UserKey('X');
  EXPECT_EQ(key, "X");
  EXPECT_FALSE(engine.blocks.Marking());
  EXPECT_EQ(engine.blocks.paste.record(1), "hello");
  Settle();
  EXPECT_EQ(Line(1), "helloX world");
}

TEST_F(BlockTest, EscWhileMarkedKeepsThePasteBuffer) {
  Load({"abcdef", "ghijkl"});
  Open();
  At(1, 1);
  User(scan::kRight, 2, true);
  User(scan::kHome);  // captures "ab"
  Settle();
  At(2, 2);
  User(scan::kRight, 3, true);
  UserKey(27);
  EXPECT_EQ(key, ExtendedKey(1));
  EXPECT_FALSE(engine.blocks.Marking());
  EXPECT_EQ(PasteSource(), (BlockBounds{1, 1, 1, 2, true}));
  EXPECT_EQ(engine.blocks.paste.record(1), "ab");
  Settle();
  EXPECT_TRUE(engine.isOpen());
  EXPECT_EQ(Text(), (Lines{"abcdef", "ghijkl"}));
}

TEST_F(BlockTest, StreamDeleteExample) {
  Load({"line one", "abcdefgh", "middle", "XYZrest", "after"});
  Open();
  At(2, 5);
  User(scan::kDown, 2, true);
  User(scan::kLeft, 1, true);
  Settle();
  EXPECT_EQ(engine.blocks.bounds, (BlockBounds{2, 5, 4, 3, false}));
  User(scan::kDel);
  EXPECT_EQ(key, ExtendedKey(1));
  EXPECT_EQ(Text(), (Lines{"line one", "abcdrest", "after"}));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 5);
  EXPECT_EQ(rec.LastLine, 3);
  EXPECT_EQ(rec.Changed, -1);
  // The cut block is in the paste buffer; with word wrap off its lines are
  // pasted above the cursor line.
  User(scan::kIns, true);
  Settle();
  EXPECT_EQ(Text(), (Lines{"line one", "    efgh", "middle", "XYZ", "abcdrest", "after"}));
}

TEST_F(BlockTest, ShiftDotCutsAndCutRequestUsesTheLastBlock) {
  Load({"abcdef", "ghijkl", "mnopqr"});
  Open();
  At(1, 2);
  User(scan::kRight, 2, true);
  User(scan::kDown, 1, true);
  UserKey('.', true);
  EXPECT_EQ(key, ExtendedKey(1));
  EXPECT_EQ(Text(), (Lines{"adef", "gjkl", "mnopqr"}));
  // No marking: CutRequest captures the block the record names and cuts it.
  rec.CutRequest = -1;
  Settle();
  EXPECT_EQ(rec.CutRequest, 0);
  EXPECT_EQ(key, ExtendedKey(1));
  EXPECT_EQ(Text(), (Lines{"af", "gl", "mnopqr"}));
}

TEST_F(BlockTest, ShiftInsWithAnEmptyPasteBuffer) {
  Load({"abc"});
  Open();
  User(scan::kIns, true);
  EXPECT_EQ(key, ExtendedKey(1));
  Settle();
  EXPECT_EQ(Text(), (Lines{"abc"}));
  EXPECT_EQ(rec.Changed, 0);
  EXPECT_EQ(rec.KeyUnused, -1);
  EXPECT_EQ(engine.typingMode(), -1);
}

TEST_F(BlockTest, ShiftInsWhileMarkingCapturesThenActsAsIns) {
  // Shift-Ins from the cursor block, and from the keypad with Num Lock off
  // (its "0" with Shift held): the same key either way.
  struct Case {
    const char* name;
    bool keypad;
  };
  const Case cases[] = {{"Shift-Ins", false}, {"Shift keypad 0", true}};
  for (const Case& c : cases) {
    const auto shiftIns = [&] {
      if (c.keypad)
        UserKey('0', true);
      else
        User(scan::kIns, true);
    };
    Load({"abcdef"});
    rec.InsertMode = -1;
    Open();
    At(1, 1);
    User(scan::kRight, 2, true);
    shiftIns();
    EXPECT_EQ(key, ExtendedKey(scan::kIns)) << c.name;
    EXPECT_EQ(engine.blocks.paste.record(1), "ab") << c.name;
    Settle();
    EXPECT_EQ(engine.typingMode(), 1) << c.name;  // overtype now
    EXPECT_EQ(Line(1), "abcdef") << c.name;
    // A second Shift-Ins pastes.
    shiftIns();
    EXPECT_EQ(key, ExtendedKey(1)) << c.name;
    EXPECT_EQ(Line(1), "ababcdef") << c.name;
    Settle();
    EXPECT_EQ(engine.typingMode(), 1) << c.name;
    Refresh(5);
  }
}

TEST_F(BlockTest, PasteRequestWhileMarkingPastesAfterTheCapture) {
  Load({"abcdef"});
  Open();
  At(1, 1);
  User(scan::kRight, 2, true);
  Settle();
  rec.PasteRequest = -1;
  Cycle();
  EXPECT_FALSE(engine.blocks.Marking());
  EXPECT_EQ(rec.PasteRequest, 0);
  EXPECT_EQ(key, ExtendedKey(1));
  EXPECT_EQ(Line(1), "ababcdef");
}

TEST_F(BlockTest, PasteRequestWaitsForATypedKey) {
  Load({"abc"});
  Open();
  At(1, 1);
  User(scan::kRight, 1, true);
  User(scan::kEnd);  // captures "a", cursor to the end
  Settle();
  rec.PasteRequest = -1;
  vc.backend.pushKey('x');
  Cycle();
  EXPECT_EQ(key, "x");
  EXPECT_EQ(rec.PasteRequest, -1);
  Cycle();  // types x, then pastes
  EXPECT_EQ(rec.PasteRequest, 0);
  EXPECT_EQ(Line(1), "abcxa");
}

TEST_F(BlockTest, ColumnPasteAboveOverlappedLines) {
  Load({"AB", "CD", "", "hello world", "second line"});
  Open();
  At(1, 1);
  User(scan::kRight, 2, true);
  User(scan::kDown, 1, true);
  User(scan::kHome);
  Settle();
  At(4, 3);
  User(scan::kIns, true);
  EXPECT_EQ(Text(), (Lines{"AB", "CD", "", "  AB", "  CD", "hello world", "second line"}));
  EXPECT_EQ(rec.LastLine, 7);
  EXPECT_EQ(rec.CurLine, 4);
  EXPECT_EQ(rec.CurCol, 3);
}

TEST_F(BlockTest, CtrlYThenShiftIns) {
  Load({"first", "second", "", "third"});
  Open();
  At(1, 1);
  UserKey(25);  // Ctrl-Y
  EXPECT_EQ(PasteSource(), (BlockBounds{1, 1, 1, 5, true}));
  Settle();
  EXPECT_EQ(Text(), (Lines{"second", "", "third"}));
  At(1, 4);
  User(scan::kIns, true);
  Settle();
  // A one-line column block: into the cursor line at the cursor column.
  EXPECT_EQ(Text(), (Lines{"secfirstond", "", "third"}));
  // An empty line gives a block of width 0, whose paste inserts nothing.
  At(2, 1);
  UserKey(25);
  Settle();
  EXPECT_EQ(Text(), (Lines{"secfirstond", "third"}));
  rec.Changed = 0;
  User(scan::kIns, true);
  Settle();
  EXPECT_EQ(Text(), (Lines{"secfirstond", "third"}));
  EXPECT_EQ(rec.Changed, 0);
}

TEST_F(BlockTest, LiteralCtrlYIsTextAndLeavesThePasteBuffer) {
  Load({"abc", "def"});
  Open();
  At(1, 1);
  User(scan::kRight, 2, true);
  User(scan::kEnd);  // captures "ab"
  UserKey(16);       // Ctrl-P
  UserKey(25);       // typed as character 25
  EXPECT_EQ(key, std::string(1, '\x19'));
  Settle();
  EXPECT_EQ(Line(1), "abc\x19");
  EXPECT_EQ(Line(2), "def");
  EXPECT_EQ(PasteSource(), (BlockBounds{1, 1, 1, 2, true}));
  EXPECT_EQ(engine.blocks.paste.record(1), "ab");
}

TEST_F(BlockTest, CtrlYWhileMarkingDropsTheBlock) {
  Load({"abcdef", "ghijkl"});
  Open();
  At(1, 2);
  User(scan::kRight, 2, true);
  At(2, 1);
  UserKey(25);
  EXPECT_FALSE(engine.blocks.Marking());
  EXPECT_EQ(PasteSource(), (BlockBounds{2, 1, 2, 6, true}));
}

TEST_F(BlockTest, StreamPasteWithWrapOffInsertsLines) {
  Load({"one two", "three four", "five"});
  Open();
  At(1, 5);
  User(scan::kDown, 1, true);
  User(scan::kRight, 1, true);
  User(scan::kHome);  // (1, 5) .. (2, 5)
  Settle();
  At(3, 3);
  User(scan::kIns, true);
  Settle();
  EXPECT_EQ(Text(), (Lines{"one two", "three four", "    two", "three", "five"}));
  EXPECT_EQ(rec.CurLine, 3);
}

TEST_F(BlockTest, StreamPasteWithWrapOnFlowsIntoTheParagraph) {
  Load({"aa bb cc", "", "dd ee", "", "xx yy"});
  rec.RightMargin = 12;
  Open();
  At(1, 4);
  User(scan::kDown, 2, true);
  User(scan::kLeft, 1, true);
  User(scan::kHome);  // "bb cc", an empty line, "dd"
  Settle();
  EXPECT_EQ(PasteSource(), (BlockBounds{1, 4, 3, 2, false}));
  At(5, 4);
  User(scan::kIns, true);
  Settle();
  EXPECT_EQ(Text(), (Lines{"aa bb cc", "", "dd ee", "", "xx bb cc", "", "ddyy"}));
  EXPECT_EQ(rec.Changed, -1);
  // Flowed text is rewrapped at the margin.
  At(1, 1);
  User(scan::kRight, 8, true);
  User(scan::kHome);  // a one-line block: "aa bb cc"
  Settle();
  At(5, 3);
  User(scan::kIns, true);
  Settle();
  EXPECT_EQ(Text(), (Lines{"aa bb cc", "", "dd ee", "", "xxaa bb cc", "bb cc", "", "ddyy"}));
}

TEST_F(BlockTest, PasteIntoAFullArrayLosesNoLine) {
  Load({"l1", "l2", "l3", "l4", "l5"}, 6);
  Open();
  At(1, 1);
  User(scan::kDown, 1, true);
  User(scan::kHome);
  Settle();
  ASSERT_EQ(PasteSource(), (BlockBounds{1, 1, 2, 0, false}));
  At(3, 1);
  User(scan::kIns, true);
  EXPECT_EQ(rec.EngineError, 2);
  EXPECT_EQ(vc.backend.beeps(), 1);
  Settle();
  EXPECT_EQ(Text(), (Lines{"l1", "l2", "l3", "l4", "l5"}));
}

TEST_F(BlockTest, CaptureTooLargeEmptiesThePasteBuffer) {
  Load({"abcdef", "ghijkl", "mnopqr"});
  Open();
  engine.blocks.largestFarBlock = 50005;
  At(1, 1);
  User(scan::kRight, 3, true);
  User(scan::kDown, 1, true);
  User(scan::kEnd);  // 3 x 2 + 50000 > 50005
  EXPECT_EQ(rec.EngineError, 1);
  EXPECT_EQ(rec.BlkLine1, 0);
  EXPECT_EQ(key, "");
  EXPECT_EQ(vc.backend.beeps(), 0);
  // A stream block beeps as well.
  At(1, 1);
  User(scan::kDown, 2, true);
  User(scan::kEnd);  // middle line 8 bytes + 40000 < 50005: captured
  EXPECT_EQ(rec.EngineError, 0);
  engine.blocks.largestFarBlock = 40007;
  Settle();
  At(1, 1);
  User(scan::kDown, 2, true);
  User(scan::kEnd);
  EXPECT_EQ(rec.EngineError, 1);
  EXPECT_EQ(rec.BlkLine1, 0);
  EXPECT_EQ(vc.backend.beeps(), 1);
}

TEST_F(BlockTest, PasteWithoutStringSpaceInsertsNothing) {
  Load({"abcdefghij"});
  Open();
  At(1, 1);
  User(scan::kRight, 10, true);
  User(scan::kHome);
  Settle();
  engine.stringSpaceLimit = engine.stringSpaceLimit - engine.FreeStringSpace() + 1280 + 10;
  User(scan::kIns, true);
  EXPECT_EQ(rec.EngineError, 1);
  EXPECT_EQ(vc.backend.beeps(), 1);
  EXPECT_EQ(Line(1), "abcdefghij");
}

TEST_F(BlockTest, PasteBufferSurvivesAClosingCall) {
  Load({"abcdef"});
  Open();
  At(1, 1);
  User(scan::kRight, 3, true);
  User(scan::kEnd);
  Settle();
  Refresh(5);
  Open();
  At(1, 1);
  User(scan::kIns, true);
  EXPECT_EQ(Line(1), "abcabcdef");
}

}  // namespace
}  // namespace ks::test
