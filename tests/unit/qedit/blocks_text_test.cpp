// The block algorithms over the line array: marking bounds, capture, cut
// and the four kinds of paste.
#include "editor/qedit/blocks_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace ks {
namespace {

// A line array holding `text` from line 1, with `ub` as its upper bound.
LineArray Lines(std::initializer_list<std::string> text, int ub = 10) {
  // Element 0 is never filled, since lines count from 1, so an upper bound of 10 needs 11
  // elements. The text may have at most ub entries; one more would write past the end of the
  // array.
  LineArray a(static_cast<std::size_t>(ub + 1));
  int n = 1;
  for (const std::string& s : text) a[static_cast<std::size_t>(n++)] = s;
  return a;
}

std::vector<std::string> Text(const LineArray& a) {
  const int last = LastNonEmptyLine(a);
  return std::vector<std::string>(a.begin() + 1, a.begin() + last + 1);
}

// A string space gauge for PasteColumnRows that reports ample room whatever the array holds, so
// these pastes can only fail for want of lines.
long Plenty(const LineArray&) { return 60000; }

// The anchor is where marking began and the cur fields are where the cursor stands now. The
// expected bounds are in text order, whichever way the cursor moved: first line, first column,
// last line, last column, column flag.
struct MarkCase {
  const char* name;
  int anchorLine, anchorCol, curLine, curCol;
  bool column;
  BlockBounds want;
};

TEST(MarkedBlock, BoundsFollowTheCursor) {
  // The later end of a block leaves out the cell under the cursor, while the anchor's own cell
  // belongs to a block marked backwards. From column 5, moving to column 8 gives 5-7, but moving
  // to column 2 gives 2-5. For a stream that ends with the cursor in column 1 this makes the last
  // column 0, meaning that nothing of that line is taken.
  const MarkCase cases[] = {
      // Shift-Right three times from column 5: columns 5-7.
      {"column right", 3, 5, 3, 8, true, {3, 5, 3, 7, true}},
      // ... then Shift-Down: the same columns on two lines.
      {"column down", 3, 5, 4, 8, true, {3, 5, 4, 7, true}},
      {"column left", 3, 5, 3, 2, true, {3, 2, 3, 5, true}},
      // Shift-Down from (3, 5) then Shift-Right: (3, 5) .. (4, 5).
      {"stream down right", 3, 5, 4, 6, false, {3, 5, 4, 5, false}},
      // Upward from (6, 3) to (4, 8): (4, 8) .. (6, 3).
      {"stream upward", 6, 3, 4, 8, false, {4, 8, 6, 3, false}},
      {"stream to column 1", 3, 5, 5, 1, false, {3, 5, 5, 0, false}},
      {"stream one line right", 3, 5, 3, 9, false, {3, 5, 3, 8, false}},
      {"stream one line left", 3, 5, 3, 2, false, {3, 2, 3, 5, false}},
  };
  for (const MarkCase& c : cases)
    EXPECT_EQ(MarkedBlock(c.anchorLine, c.anchorCol, c.curLine, c.curCol, c.column), c.want) << c.name;
}

TEST(CaptureBlock, ColumnRecordsArePaddedToTheWidth) {
  const LineArray a = Lines({"abcdefgh", "ab", "", "0123456789"});
  PasteBuffer buf;
  // 400000 stands for the free far memory, large enough here that no size limit comes into play.
  ASSERT_EQ(CaptureBlock(a, {1, 3, 4, 6, true}, 400000, buf), CaptureStatus::kCaptured);
  EXPECT_TRUE(buf.column());
  EXPECT_EQ(buf.width(), 4);
  EXPECT_EQ(buf.height(), 4);
  EXPECT_EQ(buf.record(1), "cdef");
  EXPECT_EQ(buf.record(2), "    ");
  EXPECT_EQ(buf.record(3), "    ");
  // Columns count from 1, so columns 3-6 of the digits are 2 to 5. The two short lines in between
  // give full-width blank records but add nothing to the estimate, which is 4 + 0 + 0 + 4.
  EXPECT_EQ(buf.record(4), "2345");
  // The estimate counts only the characters the lines hold.
  EXPECT_EQ(buf.sizeEstimate(), 8);
}

TEST(CaptureBlock, StreamKeepsFirstMiddleAndLastParts) {
  const LineArray a = Lines({"Hello world", "middle one", "", "the end here"});
  PasteBuffer buf;
  ASSERT_EQ(CaptureBlock(a, {1, 7, 4, 3, false}, 400000, buf), CaptureStatus::kCaptured);
  EXPECT_FALSE(buf.column());
  EXPECT_EQ(buf.firstPart(), "world");
  ASSERT_EQ(buf.middleCount(), 2);
  EXPECT_EQ(buf.middleLine(1), "middle one");
  EXPECT_EQ(buf.middleLine(2), "");
  // Each middle line takes two bytes more than its characters, even an empty one: (10 + 2) + (0 +
  // 2).
  EXPECT_EQ(buf.middleBytes(), 14u);
  EXPECT_EQ(buf.lastPart(), "the");
  // First and last parts, plus every line of the block when it has middle lines.
  EXPECT_EQ(buf.sizeEstimate(), 5 + 3 + 11 + 10 + 0 + 12);
}

// A line may hold a CR LF typed with Ctrl-P: it stays whole in the buffer.
TEST(CaptureBlock, AMiddleLineWithItsOwnCrLfStaysWhole) {
  const LineArray a = Lines({"first", "ab\r\ncd", "x\r\n", "last"});
  PasteBuffer buf;
  ASSERT_EQ(CaptureBlock(a, {1, 1, 4, 2, false}, 400000, buf), CaptureStatus::kCaptured);
  // Middle lines must not be found by looking for CR LF in the stored text, or the line breaks
  // inside these two lines would raise the count.
  ASSERT_EQ(buf.middleCount(), 2);
  EXPECT_EQ(buf.middleLine(1), "ab\r\ncd");
  EXPECT_EQ(buf.middleLine(2), "x\r\n");
}

TEST(CaptureBlock, StreamOverTwoLinesHasNoMiddle) {
  const LineArray a = Lines({"abcdef", "ghijkl"});
  PasteBuffer buf;
  ASSERT_EQ(CaptureBlock(a, {1, 4, 2, 0, false}, 400000, buf), CaptureStatus::kCaptured);
  EXPECT_EQ(buf.firstPart(), "def");
  EXPECT_EQ(buf.middleCount(), 0);
  EXPECT_EQ(buf.lastPart(), "");
  // Without middle lines only the two parts count, 3 + 0, and not the full six characters of
  // either line.
  EXPECT_EQ(buf.sizeEstimate(), 3);
}

TEST(CaptureBlock, TooLargeEmptiesThePasteBuffer) {
  LineArray a(1001);
  for (int n = 1; n <= 1000; ++n) a[static_cast<std::size_t>(n)] = std::string(200, 'x');
  PasteBuffer buf;
  // Fill the buffer first, so that finding it empty after the refusal shows that the old block was
  // dropped. A later paste then can't insert text the user no longer expects.
  CaptureBlock(a, {1, 1, 1, 3, true}, 400000, buf);
  ASSERT_FALSE(buf.empty());
  // 100 columns by 700 lines is more than 65536 characters.
  EXPECT_EQ(CaptureBlock(a, {1, 1, 700, 100, true}, 400000, buf), CaptureStatus::kColumnTooLarge);
  EXPECT_TRUE(buf.empty());
  // Within 65536 but not leaving 50000 bytes of far memory.
  EXPECT_EQ(CaptureBlock(a, {1, 1, 10, 100, true}, 50999, buf), CaptureStatus::kColumnTooLarge);
  // The limit itself is accepted: 10 lines of 100 characters plus the 50000 to be left make
  // exactly 51000, and one byte less was refused just above. The capture also shows that a refusal
  // doesn't spoil the buffer for the next block.
  EXPECT_EQ(CaptureBlock(a, {1, 1, 10, 100, true}, 51000, buf), CaptureStatus::kCaptured);
  // Stream: the middle lines must leave 40000 bytes.
  EXPECT_EQ(CaptureBlock(a, {1, 1, 12, 5, false}, 40000 + 10 * 202 - 1, buf), CaptureStatus::kStreamTooLarge);
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(CaptureBlock(a, {1, 1, 12, 5, false}, 40000 + 10 * 202, buf), CaptureStatus::kCaptured);
}

TEST(CaptureLine, WholeLineAsOneLineColumnBlock) {
  const LineArray a = Lines({"abc", "", "xyz"});
  PasteBuffer buf;
  EXPECT_EQ(CaptureLine(a, 1, buf), (BlockBounds{1, 1, 1, 3, true}));
  EXPECT_EQ(buf.record(1), "abc");
  // An empty line gives a block of width 0.
  EXPECT_EQ(CaptureLine(a, 2, buf), (BlockBounds{2, 1, 2, 0, true}));
  // Being empty means that no block is held, not that the block has no characters. A captured
  // empty line therefore counts as a block, and pasting it simply inserts nothing.
  EXPECT_FALSE(buf.empty());
  EXPECT_EQ(buf.width(), 0);
}

struct CutCase {
  const char* name;
  std::vector<std::string> before;
  BlockBounds block;
  std::vector<std::string> after;
};

TEST(CutBlock, RemovesTheBlockText) {
  // A stream cut joins what stands before the block to what follows it, without padding: a start
  // at column 5 of "ab" keeps just "ab". A column cut treats every line by itself and passes over
  // lines too short to reach the block. A one-line block that covers its whole line removes the
  // line too, but a single character left over keeps it, as "abc" cut at 2-3 leaves "a".
  const CutCase cases[] = {
      // Stream from (2, 5) to (4, 3): line 2's first four characters and line 4 from column 4.
      {"stream delete example",
       {"line one", "abcdefgh", "middle", "XYZrest", "after"},
       {2, 5, 4, 3, false},
       {"line one", "abcdrest", "after"}},
      {"stream to column 0 keeps the last line",
       {"abcdef", "ghi", "jkl"},
       {1, 3, 2, 0, false},
       {"abghi", "jkl"}},
      {"stream starting beyond the end joins the rest to the line",
       {"ab", "cdefg"},
       {1, 5, 2, 2, false},
       {"abefg"}},
      {"column over several lines",
       {"abcdefgh", "ab", "0123456789", "x"},
       {1, 3, 3, 5, true},
       {"abfgh", "ab", "0156789", "x"}},
      {"column leaves no trailing blanks", {"ab  cd", "x"}, {1, 5, 1, 6, true}, {"ab", "x"}},
      {"one-line column block does not join the next line",
       {"abcdef", "next"},
       {1, 2, 1, 3, true},
       {"adef", "next"}},
      {"one-line stream block removes only its characters",
       {"abcdef", "next"},
       {1, 2, 1, 4, false},
       {"aef", "next"}},
      {"whole line is deleted", {"abc", "next"}, {1, 1, 1, 3, true}, {"next"}},
      {"whole line in a stream block is deleted", {"first", "abc", "next"}, {2, 1, 2, 3, false}, {"first", "next"}},
      {"empty whole line as Ctrl-Y takes it is deleted", {"a", "", "b"}, {2, 1, 2, 0, true}, {"a", "b"}},
      {"all but the first character stays", {"abc", "next"}, {1, 2, 1, 3, true}, {"a", "next"}},
  };
  for (const CutCase& c : cases) {
    LineArray a(11);
    for (std::size_t i = 0; i < c.before.size(); ++i) a[i + 1] = c.before[i];
    CutBlock(a, c.block);
    EXPECT_EQ(Text(a), c.after) << c.name;
    // Removing lines moves the later ones up but must not shrink the array, whose length is the
    // room for text and is fixed for the caller.
    EXPECT_EQ(a.size(), 11u) << c.name;
  }
}

TEST(PasteInline, InsertsAtTheCursorColumn) {
  LineArray a = Lines({"abcdef"});
  // The caller's number of the last non-empty line is passed by reference, and a paste below the
  // text has to raise it.
  int last = 1;
  EXPECT_TRUE(PasteInline(a, "XY", 1, 3, last).changed);
  EXPECT_EQ(a[1], "abXYcdef");
  // Beyond the end the line is padded first.
  EXPECT_TRUE(PasteInline(a, "Z", 1, 12, last).changed);
  // The line has 8 characters by now, so three blanks fill columns 9 to 11 before the Z goes into
  // column 12.
  EXPECT_EQ(a[1], "abXYcdef   Z");
  // On an empty line below the text the text grows.
  EXPECT_TRUE(PasteInline(a, "q ", 3, 2, last).changed);
  EXPECT_EQ(a[3], " q");
  EXPECT_EQ(last, 3);
  // Nothing to insert: nothing changes.
  EXPECT_FALSE(PasteInline(a, "", 1, 1, last).changed);
}

TEST(PasteInline, CutThenPasteOfAOneLineBlockRestoresTheLine) {
  for (bool column : {true, false}) {
    LineArray a = Lines({"The quick brown fox", "jumps"});
    // Columns 5-10 are "quick" and the blank after it. The captured text must keep that blank, or
    // the paste would join two words.
    const BlockBounds b{1, 5, 1, 10, column};
    PasteBuffer buf;
    ASSERT_EQ(CaptureBlock(a, b, 400000, buf), CaptureStatus::kCaptured);
    CutBlock(a, b);
    EXPECT_EQ(a[1], "The brown fox");
    int last = LastNonEmptyLine(a);
    // A one-line block is stored by its kind: a column block as record 1, a stream block as the
    // first part.
    const std::string text = column ? std::string(buf.record(1)) : buf.firstPart();
    PasteInline(a, text, 1, 5, last);
    EXPECT_EQ(Text(a), (std::vector<std::string>{"The quick brown fox", "jumps"})) << column;
  }
}

struct ColumnPasteCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> records;
  int curLine, curCol;
  std::vector<std::string> after;
};

TEST(PasteColumnRows, PlacesEachRecord) {
  // Records overwrite blanks and never push text to the right: in "      x" the x stays in column
  // 7. If a record would land on other characters, new lines are inserted for the block instead. A
  // line whose record is all blank isn't even padded, so "cd" stays as it is.
  const ColumnPasteCase cases[] = {
      // Inside existing text: new lines are inserted above the lines it would overlap.
      {"above overlapped lines", {"hello world", "second line"}, {"AB", "CD"}, 1, 3,
       {"  AB", "  CD", "hello world", "second line"}},
      {"beyond the ends of the lines", {"ab", "cd", "ef"}, {"XY", "ZW"}, 1, 5, {"ab  XY", "cd  ZW", "ef"}},
      {"into leading blanks", {"      x", "      y"}, {"AB", "CD"}, 1, 2, {" AB   x", " CD   y"}},
      {"all-blank record changes nothing", {"ab", "cd"}, {"XY", "  "}, 1, 4, {"ab XY", "cd"}},
      {"below the text", {"ab"}, {"XY", "ZW"}, 3, 2, {"ab", "", " XY", " ZW"}},
  };
  for (const ColumnPasteCase& c : cases) {
    LineArray a(11);
    for (std::size_t i = 0; i < c.before.size(); ++i) a[i + 1] = c.before[i];
    LineArray src(11);
    for (std::size_t i = 0; i < c.records.size(); ++i) src[i + 1] = c.records[i];
    // The first record sets the width for all, so the records of a case must be equally long; a
    // longer one would be cut off by the capture.
    const int w = static_cast<int>(c.records[0].size());
    PasteBuffer buf;
    CaptureBlock(src, {1, 1, static_cast<int>(c.records.size()), w, true}, 400000, buf);
    int last = LastNonEmptyLine(a);
    const PasteOutcome out = PasteColumnRows(a, buf, c.curLine, c.curCol, last, Plenty);
    EXPECT_EQ(out.error, 0) << c.name;
    EXPECT_EQ(Text(a), c.after) << c.name;
    // The paste keeps the last line up to date itself, and the number must agree with a fresh
    // search of the array.
    EXPECT_EQ(last, LastNonEmptyLine(a)) << c.name;
  }
}

TEST(PasteColumnRows, FullArrayChangesNothingAndReportsIt) {
  // Every element in use: the paste would need new lines.
  LineArray a = Lines({"one", "two", "three", "four"}, 4);
  LineArray src = Lines({"AB", "CD"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 1, 2, 2, true}, 400000, buf);
  int last = 4;
  const LineArray before = a;
  // At column 1 both records would cover text, so two lines would have to be inserted, and no
  // element is free. The check has to come before the first change, as the comparison with the
  // copy shows.
  const PasteOutcome out = PasteColumnRows(a, buf, 1, 1, last, Plenty);
  EXPECT_EQ(out.error, 2);
  EXPECT_FALSE(out.changed);
  EXPECT_EQ(a, before);
  EXPECT_EQ(last, 4);
  // Rows that would lie beyond the array: nothing is pasted either.
  LineArray b = Lines({"one"}, 4);
  last = 1;
  EXPECT_EQ(PasteColumnRows(b, buf, 4, 1, last, Plenty).error, 2);
  EXPECT_EQ(Text(b), (std::vector<std::string>{"one"}));
  // A row on the array's last element: that element stays empty.
  EXPECT_EQ(PasteColumnRows(b, buf, 3, 1, last, Plenty).error, 2);
  EXPECT_EQ(Text(b), (std::vector<std::string>{"one"}));
  EXPECT_TRUE(PasteColumnRows(b, buf, 2, 1, last, Plenty).changed);
  EXPECT_EQ(Text(b), (std::vector<std::string>{"one", "AB", "CD"}));
}

TEST(PasteColumnRows, StringSpaceShortageKeepsTheRowsPastedSoFar) {
  LineArray a = Lines({"ab", "cd", "ef"});
  LineArray src = Lines({"X", "Y", "Z"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 1, 3, 1, true}, 400000, buf);
  int last = 3;
  int calls = 0;
  // The gauge is asked before each row. Two ample answers let X and Y in, and the third, 1000,
  // stops the paste before Z. Unlike a full array, which is noticed beforehand, this shortage can
  // leave a block half pasted.
  auto gauge = [&](const LineArray&) { return ++calls <= 2 ? 60000L : 1000L; };
  const PasteOutcome out = PasteColumnRows(a, buf, 1, 4, last, gauge);
  EXPECT_EQ(out.error, 1);
  EXPECT_TRUE(out.beep);
  EXPECT_EQ(Text(a), (std::vector<std::string>{"ab X", "cd Y", "ef"}));
}

TEST(PasteStreamLines, InsertsTheLinesAboveTheCursorLine) {
  LineArray a = Lines({"first line", "second line"});
  LineArray src = Lines({"abc def", "middle  ", "xyz end"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 5, 3, 3, false}, 400000, buf);
  int last = 2;
  // No cursor column is passed: the first part is indented by the column it was captured from,
  // here four blanks for column 5. Blanks at the end of a pasted line are dropped, as "middle"
  // shows.
  const PasteOutcome out = PasteStreamLines(a, buf, 2, last);
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(Text(a), (std::vector<std::string>{"first line", "    def", "middle", "xyz", "second line"}));
  EXPECT_EQ(last, 5);
}

TEST(PasteStreamLines, EndingInColumnZeroGivesAnEmptyLastLine) {
  LineArray a = Lines({"one", "two"});
  LineArray src = Lines({"abc", "def"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 1, 2, 0, false}, 400000, buf);
  int last = 2;
  // A last column of 0 takes no characters from the second line but still counts as a line of the
  // block, so two lines are inserted and not one.
  PasteStreamLines(a, buf, 1, last);
  EXPECT_EQ(Text(a), (std::vector<std::string>{"abc", "", "one", "two"}));
}

TEST(PasteStreamLines, NoRoomChangesNothing) {
  LineArray a = Lines({"1", "2", "3", "4"}, 5);
  LineArray src = Lines({"abc", "def"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 1, 2, 2, false}, 400000, buf);
  int last = 4;
  const LineArray before = a;
  // Four lines and two new ones need six elements, and only 1 to 5 exist.
  const PasteOutcome out = PasteStreamLines(a, buf, 1, last);
  EXPECT_EQ(out.error, 2);
  EXPECT_EQ(a, before);
  // Exactly enough room works.
  LineArray b = Lines({"1", "2", "3"}, 5);
  last = 3;
  // Three lines and two new ones fill elements 1 to 5, the last one included.
  EXPECT_EQ(PasteStreamLines(b, buf, 1, last).error, 0);
  EXPECT_EQ(Text(b), (std::vector<std::string>{"abc", "de", "1", "2", "3"}));
}

TEST(PasteStreamFlow, FlowsThePiecesIntoTheParagraph) {
  struct Case {
    const char* name;
    std::vector<std::string> source;
    BlockBounds block;
    std::vector<std::string> before;
    int curLine, curCol;
    std::vector<std::string> after;
  };
  // The cursor line is split at the cursor, and its rest follows the last part with no blank
  // between: "xx " + "bb cc" + "yy". Pieces are joined by one blank, except that an empty or
  // indented middle line begins a new line. Beyond the end of the line there is no padding, unlike
  // PasteInline, so "x" at column 4 becomes "xab c".
  const Case cases[] = {
      {"two lines joined at the cursor", {"aa bb", "cc dd"}, {1, 4, 2, 2, false}, {"xx yy"}, 1, 4,
       {"xx bb ccyy"}},
      {"middle lines appended with blanks", {"one two", "three", "four five"}, {1, 5, 3, 4, false},
       {"AB"}, 1, 2, {"Atwo three fourB"}},
      {"an empty middle line starts a new paragraph", {"one two", "", "four five"}, {1, 5, 3, 4, false},
       {"AB"}, 1, 2, {"Atwo", "", "fourB"}},
      {"an indented middle line starts a new line", {"one two", "  three", "four"}, {1, 5, 3, 4, false},
       {"AB"}, 1, 2, {"Atwo", "  three fourB"}},
      {"cursor beyond the end appends to the line", {"ab", "cd"}, {1, 1, 2, 1, false}, {"x"}, 1, 4,
       {"xab c"}},
  };
  for (const Case& c : cases) {
    LineArray src(11);
    for (std::size_t i = 0; i < c.source.size(); ++i) src[i + 1] = c.source[i];
    PasteBuffer buf;
    CaptureBlock(src, c.block, 400000, buf);
    LineArray a(11);
    for (std::size_t i = 0; i < c.before.size(); ++i) a[i + 1] = c.before[i];
    int last = LastNonEmptyLine(a);
    // No margin is passed, so the lines come out as joined, however long; wrapping them is left to
    // the caller.
    const PasteOutcome out = PasteStreamFlow(a, buf, c.curLine, c.curCol, last);
    EXPECT_TRUE(out.changed) << c.name;
    EXPECT_EQ(Text(a), c.after) << c.name;
  }
}

TEST(PasteStreamFlow, NoRoomForNewLinesChangesNothing) {
  LineArray src = Lines({"one", "", "two"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 1, 3, 3, false}, 400000, buf);
  LineArray a = Lines({"a", "b", "c"}, 4);
  const LineArray before = a;
  int last = 3;
  EXPECT_EQ(PasteStreamFlow(a, buf, 1, 1, last).error, 2);
  EXPECT_EQ(a, before);
}

TEST(PasteFits, LeavesTheReserveFree) {
  LineArray src = Lines({"abcdefghij"});
  PasteBuffer buf;
  CaptureBlock(src, {1, 1, 1, 10, true}, 400000, buf);
  // Ten characters with ten bytes above the reserve are refused: the space left over must be more
  // than the reserve, not just equal to it.
  EXPECT_FALSE(PasteFits(buf, kStringSpaceReserve + 10));
  EXPECT_TRUE(PasteFits(buf, kStringSpaceReserve + 11));
}

}  // namespace
}  // namespace ks
