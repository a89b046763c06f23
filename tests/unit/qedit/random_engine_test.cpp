// Long seeded sequences of editing keys, with and without word wrap, on
// small and nearly full line arrays. After every key: LastLine is the last
// non-empty element, the cursor and the view are in range and the cursor is
// visible, no line grew past what the keys allow, no character vanished
// that the key did not delete, and the text area shows what a full repaint
// would show.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "engine_fixture.h"

namespace ks::test {
namespace {

constexpr char kBreakMark = 20;

// Characters that count as text: blanks come and go with wrapping,
// separators and trimming, and the break mark is consumed by wrapping.
bool Counted(unsigned char c) { return c != ' ' && c != 0 && c != kBreakMark; }

using Counts = std::array<long, 256>;

struct RandomCase {
  const char* name;
  unsigned seed;
  int arraySize;  // elements, element 0 included
  int textLines;  // lines of the starting text
  int margin;     // 0 = word wrap off
  int keys;
};

class RandomEngine : public EngineTest, public ::testing::WithParamInterface<RandomCase> {
 protected:
  Counts Count() const {
    Counts c{};
    for (const std::string& s : lines)
      for (unsigned char ch : s)
        if (Counted(ch)) ++c[ch];
    return c;
  }

  std::string RandomWord(std::mt19937& rng) {
    std::uniform_int_distribution<int> len(1, 9), letter(0, 25);
    std::string w;
    for (int i = len(rng); i > 0; --i) w += static_cast<char>('a' + letter(rng));
    return w;
  }

  std::string RandomLine(std::mt19937& rng, int maxLen) {
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(rng);
    if (k == 0) return "";
    std::string s = k == 1 ? "  " : "";
    while (static_cast<int>(s.size()) < maxLen) {
      const std::string w = RandomWord(rng);
      if (static_cast<int>(s.size() + w.size()) + 1 > maxLen) break;
      if (!s.empty() && s.back() != ' ') s += ' ';
      s += w;
    }
    return s;
  }

  // One key, chosen with weights that favour typing and moving about.
  std::string RandomKey(std::mt19937& rng) {
    static const std::vector<std::pair<int, std::string>> kTable = {
        {30, "letter"}, {8, " "}, {5, "\x08"}, {3, "\x09"}, {4, "\x0d"}, {1, "\x0e"}, {1, "\x19"},
        {2, "ctrlp"},   {5, ExtendedKey(scan::kLeft)}, {5, ExtendedKey(scan::kRight)},
        {4, ExtendedKey(scan::kUp)}, {4, ExtendedKey(scan::kDown)}, {2, ExtendedKey(scan::kHome)},
        {2, ExtendedKey(scan::kEnd)}, {2, ExtendedKey(scan::kCtrlLeft)}, {2, ExtendedKey(scan::kCtrlRight)},
        {1, ExtendedKey(scan::kPgUp)}, {1, ExtendedKey(scan::kPgDn)}, {1, ExtendedKey(scan::kCtrlPgUp)},
        {1, ExtendedKey(scan::kCtrlPgDn)}, {1, ExtendedKey(scan::kCtrlHome)}, {1, ExtendedKey(scan::kCtrlEnd)},
        {1, ExtendedKey(scan::kIns)}, {4, ExtendedKey(scan::kDel)}, {2, ExtendedKey(scan::kShiftTab)},
        {1, "\x1b"}};
    int total = 0;
    for (const auto& [w, k] : kTable) total += w;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
    for (const auto& [w, k] : kTable) {
      if (pick < w) {
        if (k == "letter") return std::string(1, static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng)));
        return k;
      }
      pick -= w;
    }
    return " ";
  }

  // What the key will delete from the text, judged from the state before it.
  void Deleted(const std::string& k, bool literal, Counts& deleted) {
    const std::string& s = Line(rec.CurLine);
    const int len = static_cast<int>(s.size());
    const bool insert = rec.InsertMode == -1;
    auto take = [&](int from, int to) {  // columns, inclusive
      for (int c = from; c <= to && c <= len; ++c) {
        const auto ch = static_cast<unsigned char>(s[static_cast<std::size_t>(c - 1)]);
        if (Counted(ch)) ++deleted[ch];
      }
    };
    if (k.size() == 1 && (literal || static_cast<unsigned char>(k[0]) >= 32)) {
      if (!insert || rec.CurCol > len) take(rec.CurCol, rec.CurCol);  // replaced
    } else if (k == "\x08" && rec.CurCol > 1) {
      take(rec.CurCol - 1, rec.CurCol - 1);
    } else if (k == ExtendedKey(scan::kDel)) {
      take(rec.CurCol, rec.CurCol);
    } else if (k == "\x19" && rec.CurLine <= rec.LastLine) {
      take(1, len);
    } else if (k == ExtendedKey(scan::kShiftTab) && insert && rec.CurCol <= len) {
      const int stop = rec.CurCol > 1 ? ((rec.CurCol - 2) / rec.TabSize) * rec.TabSize + 1 : 1;
      take(stop, rec.CurCol - 1);
    }
  }

  int LastNonEmpty() const {
    int n = static_cast<int>(lines.size()) - 1;
    while (n > 0 && lines[static_cast<std::size_t>(n)].empty()) --n;
    return n;
  }

  static int TrimmedLength(const std::string& s) {
    int n = static_cast<int>(s.size());
    while (n > 0 && (s[static_cast<std::size_t>(n - 1)] == ' ' || s[static_cast<std::size_t>(n - 1)] == 0)) --n;
    return n;
  }
};

TEST_P(RandomEngine, InvariantsHoldAfterEveryKey) {
  const RandomCase& c = GetParam();
  std::mt19937 rng(c.seed);
  lines.assign(static_cast<std::size_t>(c.arraySize), std::string());
  const int lineLimit = c.margin != 0 ? c.margin : 70;
  for (int n = 1; n <= c.textLines; ++n) lines[static_cast<std::size_t>(n)] = RandomLine(rng, lineLimit);
  if (c.textLines > 0 && lines[static_cast<std::size_t>(c.textLines)].empty()) lines[static_cast<std::size_t>(c.textLines)] = "end";
  rec.RightMargin = static_cast<std::int16_t>(c.margin);
  rec.Rows = 6;
  rec.Cols = 15;
  rec.TabSize = 4;
  Open(2, 1);

  const int ub = static_cast<int>(lines.size()) - 1;
  bool overflowed = false;  // a wrap had no line to spare: the margin check is off
  bool literal = false;
  int maxLength = 0;
  for (const std::string& s : lines) maxLength = std::max(maxLength, static_cast<int>(s.size()));

  for (int i = 0; i < c.keys; ++i) {
    std::string k = RandomKey(rng);
    if (literal && k.size() != 1) k = std::string(1, kBreakMark);
    if (k == "ctrlp") k = "\x10";
    Counts before = Count();
    Counts deleted{};
    Deleted(k, literal, deleted);
    const bool typing = k.size() == 1 && (literal || static_cast<unsigned char>(k[0]) >= 32);
    const bool join = k == "\x08" || k == ExtendedKey(scan::kDel);
    const std::string lineBefore = Line(rec.CurLine);
    const int colBefore = rec.CurCol, lineNoBefore = rec.CurLine, modeBefore = rec.InsertMode;
    rec.Changed = 0;
    // Now and then the same arrow is already waiting: key repeat moves two.
    const bool arrow = k.size() == 2 && (k[1] == scan::kUp || k[1] == scan::kDown || k[1] == scan::kLeft ||
                                         k[1] == scan::kRight);
    if (arrow && i % 3 == 0) vc.backend.pushExtended(static_cast<std::uint8_t>(k[1]));
    Press(k);
    SCOPED_TRACE(::testing::Message() << "key " << i << " code " << static_cast<int>(static_cast<unsigned char>(k.back()))
                                      << " cursor " << rec.CurLine << "," << rec.CurCol << " before "
                                      << lineNoBefore << "," << colBefore << " mode " << modeBefore << " ["
                                      << lineBefore << "] after [" << Line(lineNoBefore) << "]");

    // The text: nothing lost that the key did not delete.
    Counts after = Count();
    for (int ch = 0; ch < 256; ++ch) {
      long want = before[static_cast<std::size_t>(ch)] - deleted[static_cast<std::size_t>(ch)];
      if (typing && rec.Changed == -1 && Counted(static_cast<unsigned char>(k[0])) && ch == static_cast<unsigned char>(k[0])) ++want;
      if (!typing || rec.Changed == -1) ASSERT_EQ(after[static_cast<std::size_t>(ch)], want) << "character " << ch;
      else ASSERT_EQ(after[static_cast<std::size_t>(ch)], before[static_cast<std::size_t>(ch)]) << "refused key";
    }
    literal = k == "\x10" ? true : (k.size() == 1 ? false : literal);

    // A character typed stands just left of the cursor, wherever word wrap
    // took it (a blank may go with the break, and the mark goes).
    const unsigned char typedChar = static_cast<unsigned char>(k[0]);
    if (typing && rec.Changed == -1 && Counted(typedChar)) {
      const std::string& now = Line(rec.CurLine);
      ASSERT_GE(rec.CurCol, 2);
      ASSERT_LE(rec.CurCol - 1, static_cast<int>(now.size()));
      ASSERT_EQ(static_cast<unsigned char>(now[static_cast<std::size_t>(rec.CurCol - 2)]), typedChar) << "[" << now << "]";
    }

    // Line lengths: typing stops at 256 (or the margin); only joins exceed it,
    // and the overflow a wrap leaves on a line when the array is full.
    if (rec.EngineError == 2) overflowed = true;
    int longest = 0;
    for (const std::string& s : lines) longest = std::max(longest, static_cast<int>(s.size()));
    if (!join && !overflowed) {
      ASSERT_LE(longest, std::max(maxLength, 256));
    }
    maxLength = std::max(maxLength, longest);
    if (c.margin != 0 && !overflowed) {
      for (int n = 1; n <= ub; ++n) ASSERT_LE(TrimmedLength(Line(n)), c.margin) << "line " << n << ": " << Line(n);
    }

    // The record.
    ASSERT_EQ(rec.LastLine, LastNonEmpty());
    ASSERT_GE(rec.CurLine, 1);
    ASSERT_LE(rec.CurLine, ub);
    ASSERT_GE(rec.CurCol, 1);
    ASSERT_LE(rec.CurCol, 256);
    ASSERT_GE(rec.TopLine, 1);
    ASSERT_LE(rec.TopLine, ub);
    ASSERT_GE(rec.LeftCol, 1);
    ASSERT_GE(rec.CurLine, rec.TopLine);
    ASSERT_LT(rec.CurLine, rec.TopLine + rec.Rows);
    ASSERT_GE(rec.CurCol, rec.LeftCol);
    ASSERT_LT(rec.CurCol, rec.LeftCol + rec.Cols);
    ASSERT_EQ(action, 3);
    ASSERT_TRUE(rec.EngineError == 0 || rec.EngineError == 2);

    // The screen.
    ASSERT_EQ(TextAreaMismatch(), 0);
    std::string lineField = std::to_string(rec.CurLine);
    lineField.insert(0, 4 - lineField.size(), ' ');
    ASSERT_EQ(vc.text(rec.Top + rec.Rows, rec.Left, 4), lineField);
    ASSERT_EQ(vc.machine().video.cursorRow, rec.Top + rec.CurLine - rec.TopLine);
    ASSERT_EQ(vc.machine().video.cursorCol, rec.Left + rec.CurCol - rec.LeftCol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RandomEngine,
    ::testing::Values(RandomCase{"NoWrapRoomy", 11, 60, 20, 0, 4000}, RandomCase{"NoWrapSmall", 12, 8, 5, 0, 3000},
                      RandomCase{"NoWrapNearlyFull", 13, 16, 14, 0, 3000},
                      RandomCase{"Wrap20Roomy", 21, 60, 20, 20, 4000}, RandomCase{"Wrap20Small", 22, 8, 4, 20, 3000},
                      RandomCase{"Wrap20NearlyFull", 23, 16, 14, 20, 3000},
                      RandomCase{"Wrap10Full", 24, 12, 11, 10, 3000}, RandomCase{"Wrap65Roomy", 25, 80, 30, 65, 3000},
                      RandomCase{"NoWrapEmpty", 26, 30, 0, 0, 2000},
                      RandomCase{"NoWrapNearlyFullB", 1013, 16, 14, 0, 3000},
                      RandomCase{"Wrap20RoomyB", 56021, 60, 20, 20, 3000},
                      RandomCase{"Wrap10FullB", 3024, 12, 11, 10, 3000},
                      RandomCase{"Wrap20NearlyFullB", 7023, 16, 14, 20, 3000}),
    [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ks::test
