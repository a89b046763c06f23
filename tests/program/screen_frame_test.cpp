// The screen frame, the display set-up and the settings files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tests/program/editor_fixture.h"

namespace ks::test {
namespace {

// Drives whole runs of the editor on a simulated screen, keyboard, mouse and drive, and checks
// what the frame shows and how the settings files shape it. A test puts files and switches in
// place, fills r.steps with lambdas, and r.run() starts the program with a command tail and plays
// them in order. A step reads the screen as it stands and then queues keys or mouse events, so
// their effect is looked at in a later step. Values leave the steps through captured locals; the
// checks after run() compare these, the final edit record and the files on disk.
TEST(ScreenFrame, TopLineKeyBarAndLockCells) {
  EditorRun r;
  writeFile(r.file("BAT/GO.BAT"), "ECHO GO\r\n");
  r.backend.setLockFlags(kbflag::kNumLock | kbflag::kCapsLock);
  std::string top, bar, locks;
  std::vector<int> attrs;
  r.steps = {[&] {
    top = r.text(1);
    bar = r.text(25);
    locks = r.text(25, 72, 8);
    // The cells sit on both sides of each colour change. The name with its two blanks fills
    // columns 33 to 47, so 1 and 48 lie outside it. On the key bar column 2 is the F of F1, 4 is
    // the dash after it and 53 the F of F7; column 75 is the gap between NUM and CAPS, which has
    // an attribute of its own.
    attrs = {r.attr(1, 1), r.attr(1, 33), r.attr(1, 34), r.attr(1, 47), r.attr(1, 48),
             r.attr(25, 2), r.attr(25, 4), r.attr(25, 53), r.attr(25, 72), r.attr(25, 75)};
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\BAT\\GO.BAT");
  EXPECT_EQ(top.substr(0, 14), "KSEditor v6.10");
  EXPECT_EQ(top.substr(32, 15), " C:\\BAT\\GO.BAT ");  // columns 33 to 47
  // A result of 0 means column 70 itself holds a digit; a blank there with a digit at column 71
  // would give 1 and fail.
  EXPECT_EQ(top.substr(69, 2).find_first_of("0123456789"), 0u) << top;  // the clock at column 70
  EXPECT_EQ(bar.substr(1, 58), "F1-Help  F2-Margin  F3-Display  F4-Undo  F5-Print  F7-Save");
  EXPECT_EQ(locks, "NUM CAPS");
  // CommandLineColor 112, CommandLineLetterColor 126 (KS.INI defaults).
  EXPECT_EQ(attrs, (std::vector<int>{112, 126, 126, 126, 112, 126, 112, 126, 112, 113}));
}

TEST(ScreenFrame, BadNameLeavesTheMiddleOfTheTopLineEmptyOverTheBackground) {
  EditorRun r;
  std::string top;
  int bg = 0, bgAttr = 0;
  r.steps = {[&] {
    // Columns 15 to 69 lie between the 14 characters of the program name and the clock at column
    // 70.
    top = r.text(1, 15, 55);
    bg = r.ch(2, 1);
    bgAttr = r.attr(2, 1);
    r.keys("\x1b");
  }};
  r.run("");
  EXPECT_EQ(top, std::string(55, ' '));
  EXPECT_EQ(bg, 178);
  EXPECT_EQ(bgAttr, 7);
}


// The thumb of the vertical scroll bar stands for the cursor's line within
// the text: it moves when the text grows or shrinks under a cursor that
// stays on its line.
TEST(ScreenFrame, TheLineThumbFollowsTheTextsLength) {
  EditorRun r;
  writeFile(r.file("A.TXT"), "a\r\nb\r\nc\r\n");
  int grown = 0, shrunk = 0;
  r.steps = {[&] {
               r.ext(scan::kPgDn);
               r.ext(scan::kPgDn);
             },
             [&] { r.keys("x"); },  // on line 43: the text now ends there
             [&] {
               // Character 8 is the thumb. A 0 is stored when it is not at the expected row, so
               // the check after the run fails.
               grown = r.ch(22, 80) == 8 ? 22 : 0;
               r.keys("\b");  // and now on line 3 again
             },
             [&] {
               shrunk = r.ch(4, 80) == 8 ? 4 : 0;
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(grown, 22) << "the thumb at the bottom of its track";
  EXPECT_EQ(shrunk, 4) << "the thumb back at the top";
}

// One display set-up: the display and settings the run starts with, then what the screen must
// show.
struct DisplayCase {
  bool colour;
  const char* ini;
  // Switches put straight in front of the file name, so a switch needs its trailing blank.
  const char* tail;
  int rows;
  // How many rows lower the menu stands than on a 25-row screen: 0 there, 13 on 50 rows.
  int offset;
  int topLineAttr;
  // Attribute of a cell in the menu's shadow, ten rows below its title.
  int shadow;
};

class DisplaySetUp : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplaySetUp, RowsOffsetAndColours) {
  const DisplayCase& c = GetParam();
  EditorRun r;
  r.backend.setColour(c.colour);
  writeFile(r.ks() / "KSEDITOR.INI", c.ini);
  writeFile(r.file("A.TXT"), "x\r\n");
  int rows = 0, titleRow = 0, topAttr = 0, shadowAttr = 0;
  r.steps = {[&] {
               rows = r.rows();
               topAttr = r.attr(1, 1);
               r.ext(scan_code::kF7);
             },
             [&] {
               // Searches the whole screen, since the title's row depends on the number of rows.
               // If no row matches, titleRow stays 0 and its check fails.
               for (int row = 1; row <= r.rows(); ++row)
                 if (r.text(row, 34, 13) == "FILE COMMANDS") titleRow = row;
               shadowAttr = r.attr(titleRow + 10, 40);
               r.keys("q");
             }};
  r.run(std::string(c.tail) + "C:\\A.TXT");
  EXPECT_EQ(rows, c.rows);
  // The title is on row 8 of a 25-row screen and on row 13 + 8 = 21 of a 50-row one.
  EXPECT_EQ(titleRow, c.offset + 8);
  EXPECT_EQ(topAttr, c.topLineAttr);
  EXPECT_EQ(shadowAttr, c.shadow);
}

// ScreenMode=0 gives 50 rows and ScreenMode=1 gives 25, but /NE keeps 25 rows even with
// ScreenMode=0. The monochrome display and /M share top line attribute 7 and differ in the shadow:
// 8 for the display, 7 for the switch.
INSTANTIATE_TEST_SUITE_P(
    Displays, DisplaySetUp,
    ::testing::Values(DisplayCase{true, "ScreenMode=0\r\nWidth=78\r\nRows=21\r\nWindowRow=2\r\nWindowCol=1\r\n", "", 50, 13, 112, 8},
                      DisplayCase{true, "ScreenMode=1\r\nWidth=78\r\nRows=21\r\nWindowRow=2\r\nWindowCol=1\r\n", "", 25, 0, 112, 8},
                      // monochrome display: 50 rows, monochrome colours, shadow 8
                      DisplayCase{false, "ScreenMode=0\r\nWidth=78\r\nRows=21\r\nWindowRow=2\r\nWindowCol=1\r\n", "", 50, 13, 7, 8},
                      DisplayCase{true, "ScreenMode=1\r\nWidth=78\r\nRows=21\r\nWindowRow=2\r\nWindowCol=1\r\n", "/M ", 25, 0, 7, 7},
                      DisplayCase{true, "ScreenMode=0\r\nRows=40\r\n", "/NE ", 25, 0, 112, 8}));

TEST(ScreenFrame, PlainSwitchGivesTheDefaultWindowWhateverTheSettingsSay) {
  EditorRun r;
  // The file's values all differ from the defaults checked below, so a single setting that got
  // through would show: WindowRow=5, for one, would put the text origin on row 6 instead of 3.
  writeFile(r.ks() / "KSEDITOR.INI", "ScreenMode=0\r\nWidth=40\r\nRows=10\r\nWindowRow=5\r\nWindowCol=9\r\nWordWrap=50\r\n");
  r.steps = {[&] {
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("/NE C:\\A.TXT");
  const EditRecord& rec = r.shell->record();
  EXPECT_EQ(rec.ScreenRows, 25);
  EXPECT_EQ(rec.Cols, 78);
  EXPECT_EQ(rec.Rows, 21);
  EXPECT_EQ(rec.Top, 3);  // text origin inside the corner at (2, 1)
  EXPECT_EQ(rec.Left, 2);
  EXPECT_EQ(rec.RightMargin, 0);
}

struct PointerCase {
  const char* tail;
  // The cell under the pointer, attribute in the high byte, is ANDed with the first mask and XORed
  // with the second. 0x00FF keeps only the character and 0x1F00 then sets attribute 1F; 0x77FF
  // with 0x7700 flips the colour bits, so 07 becomes 70.
  int screenMask, pointerMask;
};

class MousePointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(MousePointer, ColoursAndPutBackInItsCell) {
  EditorRun r;
  // shown starts at a value the check refuses, so a last step that never ran cannot pass for a
  // visible pointer.
  int x = 0, y = 0, shown = -1;
  r.steps = {[&] { r.backend.pushMouseCell(10, 40, 0); },
             [&] {
               r.ext(scan_code::kF7);  // the menu and its return set the mouse up again
               r.keys("\x1b");
             },
             [&] {
               x = r.con->machine.mouse.x;
               y = r.con->machine.mouse.y;
               shown = r.con->machine.mouse.visibility;
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run(std::string(GetParam().tail) + "C:\\A.TXT");
  EXPECT_EQ(r.con->machine.mouse.screenMask, GetParam().screenMask);
  EXPECT_EQ(r.con->machine.mouse.pointerMask, GetParam().pointerMask);
  // A cell is 8 units wide and high, and the pointer is put inside it, not on its edge: column 40
  // covers 312 to 319 and gets 315, row 10 covers 72 to 79 and gets 75.
  EXPECT_EQ(x, 40 * 8 - 5);
  EXPECT_EQ(y, 10 * 8 - 5);
  EXPECT_EQ(shown, 0);
}

// Bright white on blue for colour; the cell inverted on monochrome.
INSTANTIATE_TEST_SUITE_P(Displays, MousePointer,
                         ::testing::Values(PointerCase{"", 0x00FF, 0x1F00}, PointerCase{"/M ", 0x77FF, 0x7700}));

// A click on "F3-Display" changes no display here, so the right click after
// it puts the pointer back where it was, not on the key bar.
TEST(MousePointerAfterF3Click, StaysInItsCellAtTheNextSetUp) {
  EditorRun r;
  int x = 0, y = 0;
  // Column 25 falls within "F3-Display", which takes columns 22 to 31 of the key bar. Press and
  // release are separate steps, so the program sees both states of the button.
  r.steps = {[&] { r.backend.pushMouseCell(25, 25, 1); },
             [&] { r.backend.pushMouseCell(25, 25, 0); },
             [&] { r.click(10, 40, 2); },
             [&] {
               x = r.con->machine.mouse.x;
               y = r.con->machine.mouse.y;
               // No F7 goes before the q, because the right click has already brought up the menu.
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  // A pointer put back on the key bar would give 25 * 8 - 5 = 195 here.
  EXPECT_EQ(x, 40 * 8 - 5);
  EXPECT_EQ(y, 10 * 8 - 5);
}

// --- KSEDITOR.INI and KS.INI ---------------------------------------------------

TEST(SettingsFile, MissingFileIsWrittenWithTheDefaults) {
  EditorRun r;
  r.steps = {[&] {
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\A.TXT");
  // The whole text is compared, so the order of the settings, the header and the CR LF ends are
  // all fixed. The file is written even though the run changed nothing.
  EXPECT_EQ(readFile(r.ks() / "KSEDITOR.INI"),
            "[Kestra Editor Initialization File]\r\nScreenMode=1\r\nWidth=78\r\nRows=21\r\nWindowRow=2\r\n"
            "WindowCol=1\r\nWordWrap=0\r\n");
  EXPECT_EQ(r.shell->record().Rows, 21);
  EXPECT_EQ(r.shell->record().Cols, 78);
}

TEST(SettingsFile, UntouchedWhenNothingChanged) {
  // Written by the program, edited by hand with line feeds alone, and
  // written by a tool that leaves the last line without an end.
  struct Form {
    // end stands between the lines, last after the final one; an empty last leaves the file
    // without a closing line end.
    std::string end, last;
  };
  for (const Form& form : {Form{"\r\n", "\r\n"}, Form{"\n", "\n"}, Form{"\r\n", ""}}) {
    EditorRun r;
    const std::string& end = form.end;
    const std::string ini = "; mine" + end + "ScreenMode=1" + end + "Width=70" + end + "Rows=18" + end + "WindowRow=3" +
                            end + "WindowCol=2" + end + "WordWrap=65" + form.last;
    writeFile(r.ks() / "KSEDITOR.INI", ini);
    r.steps = {[&] {
      r.ext(scan_code::kF7);
      r.keys("q");
    }};
    r.run("C:\\A.TXT");
    // The comparison is byte for byte: the "; mine" line and the style of line ends must survive
    // the run.
    EXPECT_EQ(readFile(r.ks() / "KSEDITOR.INI"), ini);
    const EditRecord& rec = r.shell->record();
    // The record holds the text origin, one row and one column inside the corner, so WindowRow=3
    // and WindowCol=2 come out as 4 and 3.
    EXPECT_EQ(std::vector<int>({rec.Cols, rec.Rows, rec.Top, rec.Left, rec.RightMargin}),
              std::vector<int>({70, 18, 4, 3, 65}))
        << (end == "\n" ? "line feeds" : form.last.empty() ? "no last end" : "CR LF");
  }
}

// A settings file that is there but cannot be read (here: far too large to
// be one) gives the defaults and is not written over.
TEST(SettingsFile, OneThatCannotBeReadIsLeftAsItIs) {
  EditorRun r;
  const auto ini = r.ks() / "KSEDITOR.INI";
  // A valid setting at the front tells the two outcomes apart: had the file been read, the margin
  // would be 65 and not 0.
  writeFile(ini, "WordWrap=65\r\n");
  // Growing the file to 32 MiB fills the rest with zero bytes and keeps the first line.
  std::filesystem::resize_file(ini, 32 << 20);
  r.steps = {[&] {
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(std::filesystem::file_size(ini), 32u << 20);
  EXPECT_EQ(r.shell->record().RightMargin, 0);
}

TEST(SettingsFile, RewrittenAfterTheWindowMoved) {
  EditorRun r;
  // Eighteen text rows leave space to move down: the frame ends on row 2 + 18 + 1 = 21. With 21
  // rows it would end on row 24, right above the key bar.
  writeFile(r.ks() / "KSEDITOR.INI", "[Kestra Editor Initialization File]\r\nScreenMode=1\r\nWidth=70\r\nRows=18\r\nWindowRow=2\r\nWindowCol=1\r\nWordWrap=0\r\n");
  // Drag the window's top edge one row down, a step at a time as a hand does.
  r.steps = {[&] { r.backend.pushMouseCell(2, 20, 1); },
             [&] { r.backend.pushMouseCell(3, 20, 1); },
             [&] { r.backend.pushMouseCell(3, 20, 0); },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  // WindowRow alone goes from 2 to 3. Rows stays 18, so dragging the top edge moves the window and
  // does not resize it.
  EXPECT_EQ(readFile(r.ks() / "KSEDITOR.INI"),
            "[Kestra Editor Initialization File]\r\nScreenMode=1\r\nWidth=70\r\nRows=18\r\nWindowRow=3\r\n"
            "WindowCol=1\r\nWordWrap=0\r\n");
}

TEST(SettingsFile, UnreadyDriveAtTheEndKeepsEditingUntilItIsReady) {
  EditorRun r;
  // A drive letter is a host folder. This one lies beside the folder of drive C, so it can be
  // removed without touching the settings or the text.
  const fs::path floppy = r.drive().parent_path() / "a";
  fs::create_directories(floppy);
  r.extraDrives['A'] = floppy.string();
  r.currentDrive = 'A';
  writeFile(r.ks() / "KSEDITOR.INI", "[Kestra Editor Initialization File]\r\nScreenMode=1\r\nWidth=70\r\nRows=18\r\nWindowRow=2\r\nWindowCol=1\r\nWordWrap=0\r\n");
  std::string box;
  r.steps = {[&] { r.backend.pushMouseCell(2, 20, 1); },
             [&] { r.backend.pushMouseCell(3, 20, 1); },
             [&] {
               r.backend.pushMouseCell(3, 20, 0);
               fs::remove_all(floppy);  // the disk is taken out
               r.ext(scan_code::kF7);
               // This first attempt to quit brings up the message box instead of ending the run;
               // the next step reads it.
               r.keys("q");
             },
             [&] {
               box = r.text(12, 14, 55);
               r.keys(" ");
             },
             [&] {
               fs::create_directories(floppy);  // and put back
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_NE(box.find("no disk in drive [A] !!"), std::string::npos) << box;
  // All five steps ran, so the failed attempt returned to editing and only the second q ended the
  // program.
  EXPECT_EQ(r.stepsRun, 5u);
  EXPECT_NE(readFile(r.ks() / "KSEDITOR.INI").find("WindowRow=3\r\n"), std::string::npos);
}

// A current folder the program may not write in (here a system folder that
// refuses new files even to root) is no drive trouble: saving the file
// elsewhere and quitting after a window move both go ahead.
TEST(SettingsFile, ACurrentFolderWithoutWriteAccessIsNoUnreadyDrive) {
  const fs::path locked = "/sys/kernel";
  // O_EXCL makes the probe ask for a new file and never open one that exists. Only EACCES shows
  // the refusal the test needs; success or another error skips it, and a descriptor that was
  // opened is closed first.
  const int fd = ::open((locked / "LIKE-WOW.MAN").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0 || errno != EACCES) {
    if (fd >= 0) ::close(fd);
    GTEST_SKIP() << "no folder here refuses new files to everyone";
  }
  EditorRun r;
  r.extraDrives['A'] = locked.string();
  r.currentDrive = 'A';
  writeFile(r.ks() / "KSEDITOR.INI", "[Kestra Editor Initialization File]\r\nScreenMode=1\r\nWidth=70\r\nRows=18\r\nWindowRow=2\r\nWindowCol=1\r\nWordWrap=0\r\n");
  r.steps = {[&] {
               r.keys("abc");
               r.ext(scan_code::kF7);
               // The c command saves and goes on editing, so the window can still be dragged in
               // the steps that follow.
               r.keys("c");
             },
             [&] { r.backend.pushMouseCell(2, 20, 1); },
             [&] { r.backend.pushMouseCell(3, 20, 1); },
             [&] {
               r.backend.pushMouseCell(3, 20, 0);
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(readFile(r.file("A.TXT")), "abc\r\n");
  // No message box took a key, so the four steps were enough to reach the end.
  EXPECT_EQ(r.stepsRun, 4u);
  EXPECT_NE(readFile(r.ks() / "KSEDITOR.INI").find("WindowRow=3\r\n"), std::string::npos);
}

TEST(SettingsFile, NothingChangedTestsNoDrive) {
  EditorRun r;
  const fs::path floppy = r.drive().parent_path() / "a";
  fs::create_directories(floppy);
  r.extraDrives['A'] = floppy.string();
  r.currentDrive = 'A';
  writeFile(r.ks() / "KSEDITOR.INI", "ScreenMode=1\r\nWidth=78\r\nRows=21\r\nWindowRow=2\r\nWindowCol=1\r\n");
  r.steps = {[&] {
    // The current drive is gone before quitting, as in the floppy test above, but no setting has
    // changed, so no message box may appear.
    fs::remove_all(floppy);
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(r.stepsRun, 1u);  // ended at once
}

struct IniCase {
  const char* ini;
  int rows, cols, margin;
};

class SettingsValues : public ::testing::TestWithParam<IniCase> {};

TEST_P(SettingsValues, ReadAsWritten) {
  EditorRun r;
  writeFile(r.ks() / "KSEDITOR.INI", GetParam().ini);
  r.steps = {[&] {
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(r.shell->record().Rows, GetParam().rows);
  EXPECT_EQ(r.shell->record().Cols, GetParam().cols);
  EXPECT_EQ(r.shell->record().RightMargin, GetParam().margin);
}

// Names match in either case and with blanks around them, and text after a number is ignored: "21
// lines" gives 21. Blanks between digits are dropped, so "1 5" gives 15. A file without WordWrap
// gives margin 0.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsValues,
    ::testing::Values(IniCase{"ScreenMode=1\r\nWidth=60\r\n  wordwrap = 65  \r\nRows=21 lines\r\nWindowRow=2\r\nWindowCol=1\r\n", 21, 60, 65},
                      IniCase{"ScreenMode=1\r\nWidth=60\r\nRows=1 5\r\nWindowRow=2\r\nWindowCol=1\r\n", 15, 60, 0}));

// A corner that names no cell of the screen, or puts the frame over the top
// line or the key bar, is brought between them.
TEST(SettingsFile, CornerOffTheScreenIsBroughtOntoIt) {
  struct Case {
    const char* windowRow;
    const char* rows;
    int cornerRow, textRows;
  };
  // The corner is held between rows 2 and 20, and the text rows are then cut to at most 23 minus
  // the corner row. WindowRow=60 becomes 20 and leaves 3 of the 5 rows; 19 is kept but leaves 4 of
  // 21; 0 becomes 2, where all 21 fit.
  for (const Case& c : {Case{"60", "5", 20, 3}, Case{"21", "21", 20, 3}, Case{"19", "21", 19, 4}, Case{"0", "21", 2, 21},
                        Case{"-5", "5", 2, 5}}) {
    EditorRun r;
    writeFile(r.ks() / "KSEDITOR.INI", std::string("ScreenMode=1\r\nWidth=30\r\nRows=") + c.rows +
                                           "\r\nWindowRow=" + c.windowRow + "\r\nWindowCol=0\r\n");
    r.steps = {[&] {
      r.ext(scan_code::kF7);
      r.keys("q");
    }};
    r.run("C:\\A.TXT");
    const EditRecord& rec = r.shell->record();
    EXPECT_EQ(rec.Top - 1, c.cornerRow) << c.windowRow;
    EXPECT_EQ(rec.Rows, c.textRows) << c.windowRow;
    EXPECT_LE(rec.Top + rec.Rows, 24) << "the bottom frame row is above the key bar";
    EXPECT_EQ(rec.Left - 1, 1);
  }
}

struct ColourCase {
  const char* ksIni;
  int cursorColor;
};

class KsIniColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(KsIniColours, MenuHighlightUsesCursorColor) {
  EditorRun r;
  writeFile(r.ks() / "KS.INI", GetParam().ksIni);
  int highlight = 0;
  r.steps = {[&] { r.ext(scan_code::kF7); },
             [&] {
               // Row 10, column 30 is a cell of the highlighted menu entry.
               highlight = r.attr(10, 30);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(highlight, GetParam().cursorColor);
}

// "AltCursorColor" also contains "CursorColor", and the line that comes first decides: 31 in the
// first case, 47 in the second. An empty file gives 0.
INSTANTIATE_TEST_SUITE_P(Order, KsIniColours,
                         ::testing::Values(ColourCase{"[KS]\r\nCursorColor=31\r\nAltCursorColor=47\r\n", 31},
                                           ColourCase{"[KS]\r\nAltCursorColor=47\r\nCursorColor=31\r\n", 47},
                                           ColourCase{"", 0}));

TEST(KsIniColours, NoFileGivesTheDefaultsAndIsNotCreated) {
  EditorRun r;
  r.steps = {[&] {
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(r.shell->colours(), Colours{});
  // Unlike KSEDITOR.INI, a missing KS.INI is not written with defaults.
  EXPECT_FALSE(fs::exists(r.ks() / "KS.INI"));
}

}  // namespace
}  // namespace ks::test
