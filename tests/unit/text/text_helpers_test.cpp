/*
 * Pins down the edge cases of the text helpers: trimming, searching, number conversion, and work
 * on arrays and buffers of lines. Positions, lines, columns and records count from 1, which is why
 * the line arrays carry an empty element 0 and a search that finds nothing returns 0. Zero bytes
 * count as blanks alongside spaces. Requests that do not fit, such as a shift past the end of an
 * array, leave their arguments unchanged.
 */
#include "console/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace ks {
namespace {

using namespace std::string_literals;

TEST(TrimBlanks, RemovesSpacesAndZerosAtBothEnds) {
  // The s suffix keeps the embedded zero bytes; as a plain C string the text would end at the
  // first one.
  EXPECT_EQ(TrimBlanks("   \0\0"s), "");
  EXPECT_EQ(TrimBlanks("\0 a b \0"s), "a b");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimLeftBlanks("\0  a b  "s), "a b  ");
}

TEST(SqueezeBlanks, KeepsSpacesOnlyInsideDoubleQuotes) {
  EXPECT_EQ(SqueezeBlanks("C:\\DOS ; \"C:\\MY DIR\" ;  D:\\"), "C:\\DOS;\"C:\\MY DIR\";D:\\");
  EXPECT_EQ(SqueezeBlanks("   "), "");
}

TEST(CaseInPlace, ChangesOnlyAsciiLetters) {
  // The brace directly follows 'z' in ASCII, so it catches a range check that is one too wide.
  std::string s = "abz-AZ\x81{";
  UpperInPlace(s);
  EXPECT_EQ(s, "ABZ-AZ\x81{");
  LowerInPlace(s);
  EXPECT_EQ(s, "abz-az\x81{");
}

TEST(SmallQueries, FirstCodeLeadingBlanksIsBlank) {
  EXPECT_EQ(FirstCode(""), -1);
  // The byte must be read as unsigned: sign-extended it would be -23, not 0xE9.
  EXPECT_EQ(FirstCode("\xE9x"), 0xE9);
  EXPECT_EQ(LeadingBlanks("\0 \0x "s), 3);
  EXPECT_EQ(LeadingBlanks(""), 0);
  // Truth is -1 and falsehood 0, and an empty text counts as blank.
  EXPECT_EQ(IsBlank(""), -1);
  EXPECT_EQ(IsBlank(" \0 "s), -1);
  EXPECT_EQ(IsBlank(" x"), 0);
}

struct PatternCase {
  const char* text;
  const char* pattern;
  int count;
};

TEST(CountPattern, CountsNonOverlappingMatchesFromTheLeft) {
  // A '?' in the pattern matches any character. In "abaxa" the match "aba" uses up the third
  // letter, so "axa", which shares it, is not counted.
  const PatternCase cases[] = {
      {"aaaa", "aa", 2}, {"abaxa", "a?a", 1}, {"aaa", "aa", 1}, {"", "a", 0},
      {"abc", "", 0},    {"ab", "abc", 0},    {"a?a", "?", 3},  {"xyxy", "x?", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CountPattern(c.text, c.pattern), c.count) << c.text << " / " << c.pattern;
}

TEST(FindLastOf, SearchesBackwardsWithinMaxPos) {
  EXPECT_EQ(FindLastOf(-1, "C:\\DIR\\NAME.BAT", "\\"), 7);
  EXPECT_EQ(FindLastOf(6, "C:\\DIR\\NAME.BAT", "\\"), 3);
  EXPECT_EQ(FindLastOf(100, "C:\\DIR\\NAME.BAT", ".:"), 12);
  EXPECT_EQ(FindLastOf(-1, "abc", "xyz"), 0);
  EXPECT_EQ(FindLastOf(0, "abc", "a"), 0);
  EXPECT_EQ(FindLastOf(-2, "abc", "a"), 0) << "only -1 means the whole text";
}

struct LastPatternCase {
  int start;
  const char* text;
  const char* pattern;
  int pos;
};

TEST(FindLastPattern, FindsTheLastMatchStartingAtOrBeforeStart) {
  // The start limits where a match begins, not where it ends: from 3 the "ab" at 4 is out of
  // reach, from 4 it is found. INT_MAX would overflow if the pattern length were added to it.
  const LastPatternCase cases[] = {
      {-1, "abxab", "ab", 4}, {3, "abxab", "ab", 1}, {4, "abxab", "ab", 4}, {-1, "abxab", "a?", 4},
      {-1, "ab", "abc", 0},   {-1, "abc", "zz", 0},  {1, "abxab", "ab", 1}, {5, "abxab", "ab", 4},
      {INT_MAX, "abcab", "ab", 4},  // a start far past the end is the end
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindLastPattern(c.start, c.text, c.pattern), c.pos) << c.start << " " << c.text << " / " << c.pattern;
}

TEST(Numbers, TextConversions) {
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(IntToText(5), "5");
  EXPECT_EQ(LongToText(INT32_MIN), "-2147483648");
  // Blanks are skipped even between digits, so " 1 2x" gives 12 before the x stops it. 4294967297
  // is 2^32 + 1 and wraps to 1.
  const std::pair<const char*, std::int32_t> cases[] = {
      {" 1 2x", 12}, {"-7", -7}, {"+", 0}, {"", 0}, {"   ", 0}, {"-", 0}, {"40000", 40000},
      {"+-3", 0},    {"  -1 0", -10}, {"4294967297", 1}, {"12a34", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TextToInt(text), value) << '"' << text << '"';
  EXPECT_EQ(LargerOf(-3, 2), 2);
  EXPECT_EQ(SmallerOf(-3, 2), -3);
}

TEST(InsertElement, ShiftsUpAndHandsBackTheSpareLine) {
  LineArray a = {"", "A", "B", "C", "D", ""};
  std::string source = "X";
  // The last argument is the number of elements to move: C and D go from 3 and 4 to 4 and 5, X
  // lands in 3, and the empty line that was in 5 comes back in source.
  InsertElement(a, 3, source, 2);
  EXPECT_EQ(a, (LineArray{"", "A", "B", "X", "C", "D"}));
  EXPECT_EQ(source, "");

  // A line too long for the short-string store keeps its heap text.
  LineArray big = {"", std::string(100, 'c'), ""};
  const char* text = big[1].data();
  std::string spare = "Y";
  InsertElement(big, 1, spare, 1);
  EXPECT_EQ(big[2].data(), text) << "strings move, their text is not copied";

  LineArray b = a;
  std::string s2 = "Y";
  InsertElement(b, 3, s2, 0);
  // Moving elements 4 and 5 up would need an element 6, but the last index is 5.
  InsertElement(b, 4, s2, 2);  // would run past the end
  EXPECT_EQ(b, a);
  EXPECT_EQ(s2, "Y");
}

TEST(DeleteElement, ShiftsDownAndParksTheDeletedLine) {
  LineArray a = {"", "A", "B", "C", "D"};
  // C and D move down to 2 and 3, and B takes the freed place at 4, so the array keeps its size.
  DeleteElement(a, 2, 2);
  EXPECT_EQ(a, (LineArray{"", "A", "C", "D", "B"}));
  DeleteElement(a, 2, 0);
  DeleteElement(a, 3, 5);
  EXPECT_EQ(a, (LineArray{"", "A", "C", "D", "B"}));
}

TEST(BufferLines, LengthAndCopyOfLineN) {
  const std::string buf = "ab\r\ncd\r\n\r\nlast";
  EXPECT_EQ(BufferLineLength(buf, 2), 2);
  EXPECT_EQ(BufferLineLength(buf, 0), 0);
  EXPECT_EQ(BufferLineLength(buf, 3), 0);
  EXPECT_EQ(BufferLineLength(buf, 4), 4);
  EXPECT_EQ(BufferLineLength(buf, 9), 0);
  // The destination's size is set by the caller and stays as it is: a longer one keeps its old
  // tail, as "last.." shows below.
  std::string dest(2, '.');
  BufferLine(dest, buf, 2);
  EXPECT_EQ(dest, "cd");
  std::string untouched = "zz";
  BufferLine(untouched, buf, 0);
  EXPECT_EQ(untouched, "zz");
  std::string longer(6, '.');
  BufferLine(longer, buf, 4);
  EXPECT_EQ(longer, "last..");
}

TEST(CaptureColumns, BlankPadsShortLines) {
  LineArray a = {"", "abcdef", "ab", "abcd"};
  // Elements 1 to 3, four columns each from column 3, always give 12 characters: "cdef", four
  // blanks for "ab", and "cd" with two.
  EXPECT_EQ(CaptureColumns(a, 1, 3, 3, 4), "cdef    cd  ");
  EXPECT_EQ(CaptureColumns(a, 2, 2, 1, 2), "abab");
  EXPECT_EQ(CaptureColumns(a, 2, 3, 1, 2), "abab  ") << "elements past the array are blank";
  LineArray wide = {"", std::string(300, 'w') + "tail"};
  EXPECT_EQ(CaptureColumns(wide, 1, 1, 301, 4), "tail") << "no 255-column limit";
}

TEST(GetRecord, CopiesRecordN) {
  std::string dest(4, '.');
  // The size of dest is the record length, so record 2 starts at offset (2 - 1) * 4 = 4. Record 4
  // would start at 12, the end of the data, and dest keeps its content.
  GetRecord(dest, 2, "AAAABBBBCCCC");
  EXPECT_EQ(dest, "BBBB");
  GetRecord(dest, 4, "AAAABBBBCCCC");
  EXPECT_EQ(dest, "BBBB");
}

}  // namespace
}  // namespace ks
