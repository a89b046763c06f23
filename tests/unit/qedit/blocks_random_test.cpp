// Seeded random sessions of keys, marking, cut, paste and mouse events in a
// small line array, checking after every call what must always hold.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "block_fixture.h"

namespace ks::test {
namespace {

class BlocksRandomTest : public BlockTest {
 protected:
  // What holds after every call, whatever happened before.
  void CheckInvariants(int size, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(static_cast<int>(lines.size()), size);
    int last = size - 1;
    while (last > 0 && lines[static_cast<std::size_t>(last)].empty()) --last;
    ASSERT_EQ(rec.LastLine, last);
    ASSERT_GE(rec.Rows, 3);
    ASSERT_GE(rec.Cols, 11);
    // The window with its frame lies on the screen.
    const int f = rec.Framed != 0 ? 1 : 0;
    ASSERT_GE(rec.Top - f, 1);
    ASSERT_GE(rec.Left - f, 1);
    ASSERT_LE(rec.Top + rec.Rows - 1 + f, 25);
    ASSERT_LE(rec.Left + rec.Cols - 1 + f, 80);
    ASSERT_GE(rec.CurLine, 1);
    ASSERT_LE(rec.CurLine, size - 1);
    ASSERT_GE(rec.CurCol, 1);
    ASSERT_LE(rec.CurCol, 256);
    ASSERT_GE(rec.TopLine, 1);
    ASSERT_LE(rec.TopLine, size - 1);
    ASSERT_GE(rec.LeftCol, 1);
    // The cursor is in the window.
    ASSERT_GE(rec.CurLine, rec.TopLine);
    ASSERT_LT(rec.CurLine, rec.TopLine + rec.Rows);
    ASSERT_GE(rec.CurCol, rec.LeftCol);
    ASSERT_LT(rec.CurCol, rec.LeftCol + rec.Cols);
    if (rec.BlkLine1 != 0) {
      ASSERT_LE(rec.BlkLine1, rec.BlkLine2);
      ASSERT_FALSE(engine.blocks.paste.empty());
    }
  }

  long NonBlanks() const {
    long n = 0;
    for (const std::string& s : lines)
      for (char c : s) n += c != ' ' && c != '\0' ? 1 : 0;
    return n;
  }

  // After a settled call the text area shows the text, and the colours show
  // the block being marked and nothing else.
  void CheckScreen(const std::string& where) {
    SCOPED_TRACE(where);
    const BlockState& bs = engine.blocks;
    for (int i = 0; i < rec.Rows; ++i) {
      const int line = rec.TopLine + i;
      std::string want;
      if (line < static_cast<int>(lines.size())) {
        const std::string& s = lines[static_cast<std::size_t>(line)];
        if (rec.LeftCol <= static_cast<int>(s.size())) want = s.substr(static_cast<std::size_t>(rec.LeftCol - 1));
      }
      want.resize(static_cast<std::size_t>(rec.Cols), ' ');
      ASSERT_EQ(vc.text(rec.Top + i, rec.Left, rec.Cols), want) << "row " << i;
      for (int j = 0; j < rec.Cols; ++j) {
        const int col = rec.LeftCol + j;
        const BlockBounds& b = bs.bounds;
        bool in = false;
        if (bs.marking && !bs.firstMovePending && line >= b.line1 && line <= b.line2) {
          if (b.column || b.line1 == b.line2)
            in = col >= b.col1 && col <= b.col2;
          else
            in = (line > b.line1 || col >= b.col1) && (line < b.line2 || col <= b.col2);
        }
        ASSERT_EQ(vc.attr(rec.Top + i, rec.Left + j), in ? engine.blockAttr() : rec.TextAttr) << i << "," << j;
      }
    }
  }
};

TEST_F(BlocksRandomTest, MarkingCutPasteAndMouseKeepTheInvariants) {
  const int kSeeds = 40;
  const int kSteps = 400;
  const int kCursorScans[] = {scan::kLeft, scan::kRight, scan::kUp,   scan::kDown,     scan::kHome,
                              scan::kEnd,  scan::kPgUp,  scan::kPgDn, scan::kCtrlLeft, scan::kCtrlRight};
  for (int seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int size = 12 + pick(20);
    lines.assign(static_cast<std::size_t>(size), std::string());
    // Some arrays start full, so that pastes meet the array's end.
    const int textLines = pick(3) == 0 ? size - 1 : size - 3;
    for (int n = 1; n <= textLines; ++n)
      for (int k = pick(40); k > 0; --k) lines[static_cast<std::size_t>(n)] += pick(5) == 0 ? ' ' : static_cast<char>('a' + pick(26));
    rec = EditRecord{};
    rec.Rows = static_cast<std::int16_t>(5 + pick(15));
    rec.Cols = static_cast<std::int16_t>(20 + pick(50));
    rec.ScreenRows = 25;
    rec.TabSize = 4;
    rec.TextAttr = 0x1E;
    rec.Framed = static_cast<std::int16_t>(pick(4) == 0 ? 0 : -1);
    rec.MousePresent = -1;
    rec.RightMargin = static_cast<std::int16_t>(pick(2) == 0 ? 0 : 20 + pick(40));
    key.clear();
    Open(2 + pick(3), 1 + pick(5));
    bool held = false;
    for (int step = 0; step < kSteps; ++step) {
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      switch (pick(12)) {
        case 0:
        case 1:
        case 2:
          vc.backend.pushExtended(static_cast<std::uint8_t>(kCursorScans[pick(10)]), pick(3) != 0);
          break;
        case 3:
          vc.backend.pushKey(static_cast<std::uint8_t>(pick(3) == 0 ? ' ' : 'a' + pick(26)));
          break;
        case 4: {
          const int keys[] = {8, 13, 25, 27, 14, 9};
          vc.backend.pushKey(static_cast<std::uint8_t>(keys[pick(6)]));
          break;
        }
        case 5: {
          // A paste never loses a character of the text.
          Cycle();
          const long before = NonBlanks();
          vc.backend.pushExtended(scan::kIns, true);
          Cycle();
          ASSERT_GE(NonBlanks(), before) << where;
          break;
        }
        case 6:
          if (pick(2) == 0)
            vc.backend.pushExtended(scan::kDel, pick(2) == 0);
          else
            vc.backend.pushKey('.', 0, true);
          break;
        case 7:
          if (pick(2) == 0)
            rec.PasteRequest = -1;
          else
            rec.CutRequest = -1;
          break;
        case 8:
        case 9:
        case 10:
        {
          // A press, a drag step or a release somewhere on the screen (but
          // not on the help label, whose help box would wait for a key).
          const int row = 1 + pick(25);
          int col = 1 + pick(80);
          if (row == 25 && col >= 2 && col <= 8) col = 9;
          if (!held || pick(4) == 0) {
            vc.backend.pushMouseCell(row, col, held ? 0 : 1);
            held = !held;
          } else {
            vc.backend.pushMouseCell(row, col, 1);
          }
          break;
        }
        default:
          vc.backend.advance(0.02 * pick(20));
          break;
      }
      Cycle();
      CheckInvariants(size, where);
      if (HasFatalFailure()) return;
      if (pick(8) == 0) {
        // Let the returned key be handled with nothing new arriving.
        Cycle();
        if (!vc.backend.pendingInput() && key.empty()) {
          CheckScreen(where);
          if (HasFatalFailure()) return;
        }
      }
    }
    if (held) vc.backend.pushMouseCell(1, 1, 0);
    Cycle();
    Refresh(5);
  }
}

}  // namespace
}  // namespace ks::test
