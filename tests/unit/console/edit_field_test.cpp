/*
 * Drives EditField, a one-line input field, on a virtual console and checks both what it hands
 * back and what it leaves on the screen. A test first queues keys or mouse events, then makes the
 * call, which works through that queue until one of them ends the field. Text, length, exit code,
 * row, column and cursor are passed as variables that the call may overwrite, so the fixture holds
 * them as members and the checks read them afterwards. What shows only while the field is open is
 * caught by poll hooks, which have to be added before the call.
 */
#include "console/edit_field.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/virtual_console.h"

namespace ks {
namespace {

// Text attributes for the open and the finished field. They differ from each other and from the 7
// expected beside the field, so a check can tell the three apart.
constexpr int kEdit = 0x70;
constexpr int kDone = 0x1F;

// One field at row 5, column 11, and what the call gave back.
class EditFieldTest : public ::testing::Test {
 protected:
  test::VirtualConsole vc;
  std::string text;
  // The starting length and exit code match no expected result, so a call that fails to set them
  // is noticed. The cursor is a screen column, not an offset into the text: 11 is the first
  // character.
  int length = -1, exitCode = -999, row = 5, column = 11, cursor = 11;
  int numberOnly = 0, upperCase = 0;

  void keys(const std::string& s) { vc.backend.pushText(s); }
  void ext(int scanCode) { vc.backend.pushExtended(static_cast<std::uint8_t>(scanCode)); }
  // The size of the initial text is the width of the field, which is why short values are padded
  // with blanks. Input must be queued before this call. The closing attribute goes before the
  // editing one in the argument list.
  void run(const std::string& initial) {
    text = initial;
    EditField(vc.con, text, length, exitCode, numberOnly, upperCase, kDone, kEdit, row, column, cursor);
  }
  // Reads at the fixed place 5, 11 and not at row and column, because a click that ends the field
  // overwrites those two.
  std::string field() const { return vc.text(5, 11, static_cast<int>(text.size())); }
  void overtype() { vc.con.screen.SetCursorShape(3, 7); }
};

// The eight typed characters move the cursor from 11 to 19 and give length 8, so trailing blanks
// do not count. The field covers columns 11 to 22, and column 23 must keep its old attribute.
TEST_F(EditFieldTest, TypingIntoABlankUpperCaseFieldThenEnter) {
  upperCase = 1;
  keys("c:\\batch\r");
  run(std::string(12, ' '));
  EXPECT_EQ(exitCode, 13);
  EXPECT_EQ(text, "C:\\BATCH    ");
  EXPECT_EQ(length, 8);
  EXPECT_EQ(cursor, 19);  // one past the H
  EXPECT_EQ(field(), text);
  for (int c = 11; c <= 22; ++c) EXPECT_EQ(vc.attr(5, c), kDone);
  EXPECT_EQ(vc.attr(5, 23), 7);
}

// No Enter is queued: the twelfth character lands in column 22, the last one, and ends the field
// with its own code. The cursor stays on 22 instead of stepping outside.
TEST_F(EditFieldTest, TypingIntoTheLastColumnEndsWithThatCharacter) {
  keys("abcdefghijkl");
  run(std::string(12, ' '));
  EXPECT_EQ(exitCode, 'l');
  EXPECT_EQ(text, "abcdefghijkl");
  EXPECT_EQ(length, 12);
  EXPECT_EQ(cursor, 22);
}

TEST_F(EditFieldTest, InsertAtTheFirstColumnOfAFullFieldPushesTheLastCharacterOut) {
  keys("X\r");
  cursor = 1;  // outside the field: moved to its first column
  run("abcd");
  EXPECT_EQ(text, "Xabc");
  EXPECT_EQ(exitCode, 13);
}

// X replaces the a, giving Xbcd. After Ins, Y is inserted before the b and the d drops out, giving
// XYbc.
TEST_F(EditFieldTest, OvertypeReplacesAndInsTogglesTheMode) {
  overtype();
  keys("X");
  ext(scan::kIns);
  keys("Y\r");
  run("abcd");
  EXPECT_EQ(text, "XYbc");
  // The caller's cursor shape comes back.
  EXPECT_EQ(vc.con.screen.CursorStart(), 3);
  EXPECT_EQ(vc.con.screen.CursorEnd(), 7);
}

struct ModeCase {
  const char* name;
  int callerStart, callerEnd;  // the caller's cursor shape
  std::string text;            // "abcd" after typing X at the first column
  int editStart, editEnd;      // the shape while the field waits for a key
};

class EditFieldModeTest : public EditFieldTest, public ::testing::WithParamInterface<ModeCase> {};

// The field takes its mode from the caller's cursor (4 or more scan lines
// between start and end: overtype), shows it as an underline (insert) or a
// half block (overtype) while it waits, and gives the caller's shape back.
TEST_P(EditFieldModeTest, ModeComesFromTheCallersCursorAndShowsInItsShape) {
  const ModeCase& c = GetParam();
  vc.con.screen.SetCursorShape(c.callerStart, c.callerEnd);
  int shapeStart = -1, shapeEnd = -1, cursorRow = -1, cursorCol = -1;
  // Each poll overwrites the values, so those of the last poll remain. By then X has been typed,
  // hence column 12.
  vc.machine().addPollHook([&] {
    shapeStart = vc.con.screen.CursorStart();
    shapeEnd = vc.con.screen.CursorEnd();
    cursorRow = vc.con.screen.CursorRow();
    cursorCol = vc.con.screen.CursorCol();
  });
  keys("X\r");
  run("abcd");
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(shapeStart, c.editStart);
  EXPECT_EQ(shapeEnd, c.editEnd);
  EXPECT_EQ(cursorRow, 5);  // the cursor sits in the field, one past the X
  EXPECT_EQ(cursorCol, 12);
  EXPECT_EQ(vc.con.screen.CursorStart(), c.callerStart);
  EXPECT_EQ(vc.con.screen.CursorEnd(), c.callerEnd);
}

// The middle two cases sit on either side of the limit: 7 - 4 = 3 inserts, 7 - 3 = 4 overtypes.
// The last shows that a taller caller's cursor is not copied, as the field still uses 3 to 7.
INSTANTIATE_TEST_SUITE_P(Shapes, EditFieldModeTest,
                         ::testing::Values(ModeCase{"Underline", 6, 7, "Xabc", 6, 7},
                                           ModeCase{"ThreeLinesStillInsert", 4, 7, "Xabc", 6, 7},
                                           ModeCase{"FourLinesOvertype", 3, 7, "Xbcd", 3, 7},
                                           ModeCase{"FullBlockOvertype", 0, 13, "Xbcd", 3, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditFieldTest, InsSwitchesTheCursorShapeWhileTheFieldWaits) {
  std::vector<std::pair<int, int>> shapes;
  vc.machine().addPollHook([&] {
    const std::pair<int, int> s{vc.con.screen.CursorStart(), vc.con.screen.CursorEnd()};
    // Records changes only, so the result does not depend on how many polls pass between two keys.
    if (shapes.empty() || shapes.back() != s) shapes.push_back(s);
  });
  ext(scan::kIns);
  ext(scan::kIns);
  keys("\r");
  run("abcd");
  const std::vector<std::pair<int, int>> want = {{6, 7}, {3, 7}, {6, 7}};
  // The first poll may still see the caller's shape (6-7 here as well).
  EXPECT_EQ(shapes, want);
}

TEST_F(EditFieldTest, UpperCaseShowsThePassedTextInCapitalsFromTheStart) {
  upperCase = 1;
  std::string shown;
  vc.machine().addPollHook([&] { shown = field(); });
  keys("\r");
  run("ab.c");
  EXPECT_EQ(shown, "AB.C");
  EXPECT_EQ(text, "AB.C");
  EXPECT_EQ(length, 4);
}

// Length 3 for a field four wide: the trailing blank is not counted.
TEST_F(EditFieldTest, BackspaceAtTheFirstColumnEndsWith8AndDeletesNothing) {
  keys("\b");
  run("abc ");
  EXPECT_EQ(exitCode, 8);
  EXPECT_EQ(text, "abc ");
  EXPECT_EQ(length, 3);
}

// The cursor starts on the c in column 13, so the b in column 12 goes, the rest moves left and a
// blank fills the end.
TEST_F(EditFieldTest, BackspaceElsewhereDeletesLeftOfTheCursor) {
  cursor = 13;
  keys("\b\r");
  run("abcd");
  EXPECT_EQ(text, "acd ");
  EXPECT_EQ(cursor, 12);
}

// The filter looks at single characters, not at whether they form a number: x and a are dropped,
// while 7-.E+e9 passes as it is.
TEST_F(EditFieldTest, NumberOnlyIgnoresOtherCharacters) {
  numberOnly = 1;
  keys("x7-a.E+e9\r");
  run(std::string(10, ' '));
  EXPECT_EQ(text, "7-.E+e9   ");
  EXPECT_EQ(exitCode, 13);
}

// A plain key ends the field with its character code, an extended key with its scan code made
// negative, so the two kinds cannot be confused.
struct ExitCase {
  const char* name;
  std::string key;  // one or two characters, as the key read gives them
  int cursor;       // where the cursor starts
  int exitCode;
};

class EditFieldExitTest : public EditFieldTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(EditFieldExitTest, EndsWithTheKeysCodeAndKeepsTheText) {
  const ExitCase& c = GetParam();
  cursor = c.cursor;
  // A one-character string is sent as a character with scan code 0, a two-character one as
  // character 0 with the scan code from its second place.
  vc.backend.pushKey(static_cast<std::uint8_t>(c.key.size() == 1 ? c.key[0] : 0),
                     static_cast<std::uint8_t>(c.key.size() == 2 ? c.key[1] : 0));
  run("abcd");
  EXPECT_EQ(exitCode, c.exitCode);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(cursor, c.cursor);
}

// The four characters fill columns 11 to 14. Left and Right end the field just at those edges;
// elsewhere they move the cursor, as the MoveCase list checks.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditFieldExitTest,
    ::testing::Values(ExitCase{"Enter", "\r", 12, 13}, ExitCase{"Esc", "\x1b", 12, 27},
                      ExitCase{"Tab", "\t", 12, 9}, ExitCase{"CtrlY", "\x19", 12, 25},
                      ExitCase{"Up", ExtendedKey(scan::kUp), 12, -72},
                      ExitCase{"Down", ExtendedKey(scan::kDown), 12, -80},
                      ExitCase{"PgUp", ExtendedKey(scan::kPgUp), 12, -73},
                      ExitCase{"PgDn", ExtendedKey(scan::kPgDn), 12, -81},
                      ExitCase{"F1", ExtendedKey(scan::kF1), 12, -59},
                      ExitCase{"ShiftTab", ExtendedKey(scan::kShiftTab), 12, -15},
                      ExitCase{"LeftAtFirst", ExtendedKey(scan::kLeft), 11, -75},
                      ExitCase{"RightAtLast", ExtendedKey(scan::kRight), 14, -77}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  std::string initial;
  int startCursor;
  int scanCode;
  int cursorAfter;
  std::string textAfter;
};

class EditFieldKeyTest : public EditFieldTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EditFieldKeyTest, EditingKeyThenEnter) {
  const MoveCase& c = GetParam();
  cursor = c.startCursor;
  ext(c.scanCode);
  keys("\r");
  run(c.initial);
  EXPECT_EQ(exitCode, 13);
  EXPECT_EQ(cursor, c.cursorAfter);
  EXPECT_EQ(text, c.textAfter);
}

// End goes one past the last character that is not blank: ab gives 11 + 2 = 13. On a full field
// that would be 15, outside, so it stops at 14; on a blank field it goes to 11.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditFieldKeyTest,
    ::testing::Values(MoveCase{"Left", "abcd", 13, scan::kLeft, 12, "abcd"},
                      MoveCase{"Right", "abcd", 12, scan::kRight, 13, "abcd"},
                      MoveCase{"Home", "abcd", 14, scan::kHome, 11, "abcd"},
                      MoveCase{"EndAfterLastChar", "ab   ", 11, scan::kEnd, 13, "ab   "},
                      MoveCase{"EndOnFullField", "abcd", 11, scan::kEnd, 14, "abcd"},
                      MoveCase{"EndOnBlankField", "    ", 13, scan::kEnd, 11, "    "},
                      MoveCase{"Del", "abcd", 12, scan::kDel, 12, "acd "},
                      MoveCase{"DelAtLast", "abcd", 14, scan::kDel, 14, "abc "},
                      MoveCase{"AltC", "abcd", 13, scan::kAltC, 11, "    "}),
    [](const auto& info) { return std::string(info.param.name); });

// The restored text still follows the upper case setting, so ab.c comes back as AB.C.
TEST_F(EditFieldTest, AltCThenAltRShowsTheTextAsPassedIn) {
  upperCase = 1;
  cursor = 13;
  ext(scan::kAltC);
  ext(scan::kAltR);
  keys("\r");
  run("ab.c");
  EXPECT_EQ(text, "AB.C");
  EXPECT_EQ(cursor, 11);  // Alt-C moved it; Alt-R leaves it
}

TEST_F(EditFieldTest, FieldShowsInEditAttrWhileOpen) {
  // A key the field ends on is read after the field was drawn, so the cells
  // seen through a poll hook show the open field.
  std::uint8_t seen = 0;
  vc.machine().addPollHook([&] { seen = vc.attr(5, 11); });
  keys("\r");
  run("ab");
  EXPECT_EQ(seen, kEdit);
  EXPECT_EQ(vc.attr(5, 11), kDone);
}

// Length and exit code are set to 0 even here, and the queued x is left for the next reader.
TEST_F(EditFieldTest, EmptyTextReturnsAtOnce) {
  keys("x");
  run("");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(vc.con.keyboard.ReadKey(), "x");  // nothing was read
}

// The text is edited at its full width of six although just its first three characters are checked
// on screen. The blank at row 6, column 1 shows that the rest does not wrap onto the next row.
TEST_F(EditFieldTest, FieldRunningOffTheScreenKeepsItsText) {
  column = 78;
  cursor = 78;
  keys("XY\r");
  text = "abcdef";
  EditField(vc.con, text, length, exitCode, 0, 0, kDone, kEdit, row, column, cursor);
  EXPECT_EQ(text, "XYabcd");
  EXPECT_EQ(vc.text(5, 78, 3), "XYa");
  EXPECT_EQ(vc.ch(6, 1), ' ');
}

// Without a MouseReset (the installer never makes one) the field reacts to
// keys only: a click neither ends it nor moves its cursor.
TEST_F(EditFieldTest, WithoutAMouseResetClicksAreIgnored) {
  // Each click is a press followed by a release, sent as button state 0. Had the second one moved
  // the cursor, X would have given abXc.
  vc.backend.pushMouseCell(9, 9, button::kLeft);
  vc.backend.pushMouseCell(9, 9, 0);
  vc.backend.pushMouseCell(5, 13, button::kLeft);
  vc.backend.pushMouseCell(5, 13, 0);
  keys("X\x1b");
  run("abcd");
  EXPECT_EQ(exitCode, 27);
  EXPECT_EQ(text, "Xabc");
  EXPECT_EQ(row, 5);
  EXPECT_EQ(column, 11);
  EXPECT_EQ(vc.machine().mouse.visibility, -1);
}

// Turns the mouse on before each test, after which the field reacts to clicks and the pointer's
// visibility is expected to be 0.
class EditFieldMouseTest : public EditFieldTest {
 protected:
  void SetUp() override {
    vc.con.mouse.MouseReset();
    vc.con.mouse.MouseShow();
  }
};

// Column 13 is the c, so X goes in before it and the d drops out. A click that just moves the
// cursor leaves row and column alone.
TEST_F(EditFieldMouseTest, LeftClickInsideMovesTheCursor) {
  int visibleWhileWaiting = -9;
  vc.machine().addPollHook([&] { visibleWhileWaiting = vc.machine().mouse.visibility; });
  vc.backend.pushMouseCell(5, 13, button::kLeft);
  vc.backend.pushMouseCell(5, 13, 0);
  keys("X\r");
  run("abcd");
  EXPECT_EQ(text, "abXc");
  EXPECT_EQ(exitCode, 13);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(column, 11);
  EXPECT_EQ(visibleWhileWaiting, 0);            // the pointer shows while the field waits
  EXPECT_EQ(vc.machine().mouse.visibility, 0);  // shown again, as before
}

struct ClickCase {
  const char* name;
  int row, col, buttons, exitCode;
};

class EditFieldClickTest : public EditFieldMouseTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(EditFieldClickTest, EndsWithTheClickAndItsCell) {
  const ClickCase& c = GetParam();
  // No release is queued: the press alone ends the field.
  vc.backend.pushMouseCell(c.row, c.col, static_cast<std::uint8_t>(c.buttons));
  run("abcd");
  EXPECT_EQ(exitCode, c.exitCode);
  EXPECT_EQ(row, c.row);
  EXPECT_EQ(column, c.col);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(vc.attr(5, 11), kDone);
  EXPECT_EQ(vc.machine().mouse.visibility, 0);
}

// Column 15 is the first cell past the field. The right button ends it even from inside, where a
// left click would move the cursor.
INSTANTIATE_TEST_SUITE_P(Clicks, EditFieldClickTest,
                         ::testing::Values(ClickCase{"LeftOtherRow", 9, 12, button::kLeft, 1000},
                                           ClickCase{"LeftSameRowOutside", 5, 15, button::kLeft, 1000},
                                           ClickCase{"RightInside", 5, 12, button::kRight, 1001},
                                           ClickCase{"Middle", 2, 2, button::kMiddle, 1002}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cell lies outside the field, where the left button alone would end it with 1000; here Esc
// does.
TEST_F(EditFieldMouseTest, ButtonCombinationsAreIgnored) {
  vc.backend.pushMouseCell(9, 9, button::kLeft | button::kRight);
  vc.backend.pushMouseCell(9, 9, 0);
  keys("\x1b");
  run("abcd");
  EXPECT_EQ(exitCode, 27);
  EXPECT_EQ(row, 5);
}

}  // namespace
}  // namespace ks
