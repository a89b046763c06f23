// The help box: its cells on a 25-row screen, paging in a circle, and the
// ways it closes.
#include "editor/qedit/help_screen.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "support/virtual_console.h"

namespace ks {
namespace {

using test::VirtualConsole;

// Open, Step and Close drive the box one step at a time, so its cells can be checked while it is
// up. Run returns only after the box has closed, so its keys are queued beforehand.
class HelpScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A screen full of a pattern, so that the restore can be checked.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) vc.machine().video.at(r, c) = Cell{static_cast<std::uint8_t>('a' + (r + c) % 26), 0x1E};
    // Row by row, 80 cells each: row 3, column 79 is at index 2 * 80 + 78 = 238.
    before = vc.machine().video.cells();
    vc.con.mouse.MouseReset();
    vc.con.mouse.MouseShow();
  }

  // The page text shown on screen row `row` (22-77).
  std::string PageRow(int row) { return vc.text(row, 22, 56); }
  // `line` counts from 1, the array from 0. Cutting at 56 characters drops the last one, because
  // screen column 78 keeps the first page's border and indicator while the text pages.
  std::string HelpText(int line) { return HelpLines()[static_cast<std::size_t>(line - 1)].substr(0, 56); }

  VirtualConsole vc;
  std::vector<Cell> before;
  HelpScreen help{vc.con};
};

// Index 0 is the top border, 1-8 the first page and 9 the bottom border; the other pages follow at
// 10-17, 18-25 and 26-33.
TEST(HelpLines, ThirtyFourLinesOf57Characters) {
  const auto& lines = HelpLines();
  for (const std::string& s : lines) EXPECT_EQ(s.size(), 57u) << s;
  EXPECT_EQ(lines[0].substr(24, 8), "[ Help ]");
  EXPECT_EQ(lines[0].front(), '\xC9');
  EXPECT_EQ(lines[0].back(), '\xBB');
  EXPECT_EQ(lines[9].substr(13, 30), " Use PgUp/PgDn keys to scroll ");
  EXPECT_EQ(lines[9].front(), '\xC8');
  EXPECT_EQ(lines[9].back(), '\xBC');
  EXPECT_EQ(lines[9][1], '\xCD');
  for (int i : {1, 2, 10, 17, 25, 33}) EXPECT_EQ(lines[static_cast<std::size_t>(i)].front(), '\xBA') << i;
  for (int i = 1; i < 34; ++i) {
    if (i == 9) continue;
    // The last line of a page ends in the indicator character instead of the border.
    const bool pageEnd = i == 8 || i == 17 || i == 25 || i == 33;
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].back(), pageEnd ? '\x12' : '\xBA') << i;
  }
  EXPECT_EQ(lines[23], "\xBA moved up or down, marking is in \"sentence\" mode.  To  \xBA");
}

TEST_F(HelpScreenTest, BoxCellsOnA25RowScreen) {
  help.Open();
  const auto& lines = HelpLines();
  for (int row = 2; row <= 11; ++row) {
    EXPECT_EQ(vc.text(row, 22, 57), lines[static_cast<std::size_t>(row - 2)]) << row;
    for (int col = 22; col <= 78; ++col) {
      if (row == 10 && col == 78) continue;
      EXPECT_EQ(vc.attr(row, col), 112) << row << "," << col;
    }
  }
  // The page indicator blinks.
  EXPECT_EQ(vc.ch(10, 78), 18);
  // 240 is the box's 112 plus 128, the blink bit.
  EXPECT_EQ(vc.attr(10, 78), 240);
  // The shadow: attribute 8, characters unchanged.
  for (int row = 3; row <= 11; ++row)
    for (int col : {79, 80}) {
      EXPECT_EQ(vc.attr(row, col), 8) << row << "," << col;
      EXPECT_EQ(vc.machine().video.at(row, col).ch, before[static_cast<std::size_t>((row - 1) * 80 + col - 1)].ch);
    }
  // The shadow lies one row below and two columns right of the box, so its bottom edge starts at
  // column 24. The checks after this loop pin cells just outside it.
  for (int col = 24; col <= 80; ++col) EXPECT_EQ(vc.attr(12, col), 8) << col;
  EXPECT_EQ(vc.attr(12, 23), 0x1E);
  EXPECT_EQ(vc.attr(2, 79), 0x1E);
  EXPECT_EQ(vc.attr(13, 40), 0x1E);
  EXPECT_FALSE(vc.machine().video.cursorVisible);
  help.Close();
  EXPECT_EQ(vc.machine().video.cells(), before);
  EXPECT_TRUE(vc.machine().video.cursorVisible);
}

TEST_F(HelpScreenTest, PagesInACircle) {
  struct Step {
    int scan;
    int pageStart;
  };
  const Step steps[] = {
      {scan::kPgDn, 11}, {scan::kDown, 19}, {scan::kPgDn, 27}, {scan::kPgDn, 2},
      {scan::kPgUp, 27}, {scan::kUp, 19},   {scan::kPgUp, 11}, {scan::kUp, 2},
  };
  help.Open();
  EXPECT_EQ(help.pageStart(), 2);
  for (const Step& s : steps) {
    vc.backend.pushExtended(static_cast<std::uint8_t>(s.scan));
    EXPECT_TRUE(help.Step());
    EXPECT_EQ(help.pageStart(), s.pageStart);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PageRow(3 + i), HelpText(s.pageStart + i)) << s.pageStart << "+" << i;
    // The paging key is taken; the box border and indicator stay.
    EXPECT_TRUE(vc.machine().keyboard.empty());
    EXPECT_EQ(vc.ch(10, 78), 18);
    EXPECT_EQ(vc.attr(10, 78), 240);
    EXPECT_EQ(vc.ch(3, 78), 0xBA);
  }
  help.Close();
}

TEST_F(HelpScreenTest, AlwaysOpensOnTheFirstPage) {
  vc.backend.pushExtended(scan::kPgUp);
  vc.backend.pushKey(27);
  help.Run();
  help.Open();
  EXPECT_EQ(help.pageStart(), 2);
  EXPECT_EQ(PageRow(3), HelpText(2));
  help.Close();
}

TEST_F(HelpScreenTest, EscIsTakenOtherKeysStay) {
  vc.backend.pushKey(27);
  help.Run();
  EXPECT_TRUE(vc.machine().keyboard.empty());
  EXPECT_EQ(vc.machine().video.cells(), before);

  for (auto key : {std::string("x"), ExtendedKey(scan::kF1), ExtendedKey(scan::kLeft)}) {
    if (key.size() == 1)
      vc.backend.pushKey(static_cast<std::uint8_t>(key[0]));
    else
      vc.backend.pushExtended(static_cast<std::uint8_t>(key[1]));
    // These keys close the box too, but stay queued for whoever reads the keyboard next.
    help.Run();
    EXPECT_EQ(vc.machine().video.cells(), before);
    EXPECT_EQ(vc.con.keyboard.ReadKey(), key);
  }
}

TEST_F(HelpScreenTest, MousePressCloses) {
  help.Open();
  vc.backend.pushMouseCell(5, 40, 0);
  EXPECT_TRUE(help.Step());  // moving alone does nothing
  // The press is outside the box and still ends it. Step only reports the end; the test calls
  // Close to get the screen back.
  vc.backend.pushMouseCell(20, 5, 1);
  EXPECT_FALSE(help.Step());
  help.Close();
  EXPECT_EQ(vc.machine().video.cells(), before);
}

TEST_F(HelpScreenTest, SameBoxOnA50RowScreen) {
  vc.machine().setRows(50);
  help.Open();
  EXPECT_EQ(vc.text(2, 22, 57), HelpLines()[0]);
  EXPECT_EQ(vc.text(11, 22, 57), HelpLines()[9]);
  EXPECT_EQ(vc.attr(12, 30), 8);
  help.Close();
}

}  // namespace
}  // namespace ks
