// The file commands menu, saving with and without a backup, the drive box,
// the bad-name box, and the mouse in the main loop.
#include "tests/program/editor_fixture.h"

#include <optional>

#include "support/temp_drives.h"

namespace ks::test {
namespace {

constexpr int kCursorColor = 79;  // KS.INI default

// The menu item whose row carries the highlight (-1 when none does).
int highlighted(EditorRun& r) {
  for (int k = 0; k <= 6; ++k)
    if (r.attr(10 + k, 40) == kCursorColor) return k;
  return -1;
}

struct MoveCase {
  std::vector<int> scans;  // keys after opening; 0 stands for the digit key in `digits`
  std::string digits;
  int expected;
};

class MenuHighlight : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MenuHighlight, MovesSkippingSeparatorsWithoutWrapping) {
  EditorRun r;
  int item = -2;
  r.steps = {[&] { r.ext(scan_code::kF7); },
             [&] {
               for (int s : GetParam().scans) r.ext(s);
               r.keys(GetParam().digits);
             },
             [&] {
               item = highlighted(r);
               r.keys("\x1b");  // back to editing
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(item, GetParam().expected);
}

using scan_code::kDown, scan_code::kUp, scan_code::kEnd, scan_code::kHome;
INSTANTIATE_TEST_SUITE_P(Keys, MenuHighlight,
                         ::testing::Values(MoveCase{{kUp}, "", 0}, MoveCase{{kDown, kDown}, "", 2},
                                           MoveCase{{kDown, kDown, kDown}, "", 4}, MoveCase{{kEnd}, "", 6},
                                           MoveCase{{kEnd, kDown}, "", 6}, MoveCase{{kEnd, kUp}, "", 4},
                                           MoveCase{{kEnd, kHome}, "", 0}, MoveCase{{}, "222", 4},
                                           MoveCase{{}, "18", 4}, MoveCase{{}, "17", 0}));

TEST(FileMenu, BoxTextsAndHotLetters) {
  EditorRun r;
  std::vector<std::string> rows;
  std::vector<int> attrs;
  r.steps = {[&] { r.ext(scan_code::kF7); },
             [&] {
               for (int row = 7; row <= 25; ++row) rows.push_back(r.text(row));
               attrs = {r.attr(11, 37), r.attr(12, 28), r.attr(14, 28), r.attr(16, 28), r.attr(10, 38),
                        r.attr(18, 40), r.attr(12, 55), r.attr(25, 16)};
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(rows[7 - 7].substr(25, 29), std::string(29, '\xdf'));
  EXPECT_EQ(rows[8 - 7].substr(33, 13), "FILE COMMANDS");
  EXPECT_EQ(rows[10 - 7].substr(26, 27), " Save with backup and quit ");
  EXPECT_EQ(rows[11 - 7].substr(26, 27), " Save and continue editing ");
  EXPECT_EQ(rows[13 - 7].substr(26, 27), std::string(27, '\xc4'));
  EXPECT_EQ(rows[16 - 7].substr(26, 27), " Quit without saving       ");
  EXPECT_EQ(rows[25 - 7].substr(11, 58), "Use \x18\x19 keys to move highlight, or press highlighted letter");
  // Hot letters in CommandLineLetterColor, the selected item in CursorColor,
  // the shadow in ShadowAttr, the arrows in CommandLineLetterColor.
  EXPECT_EQ(attrs, (std::vector<int>{126, 126, 126, 126, 79, 8, 8, 126}));
}

TEST(FileMenu, SmallBSavesWithBackupAndQuits) {
  EditorRun r;
  writeFile(r.file("BAT/GO.BAT"), "ECHO OLD\r\n");
  r.steps = {[&] {
    r.keys("X");
    r.ext(scan_code::kF7);
    r.keys("b");
  }};
  r.run("C:\\BAT\\GO.BAT");
  EXPECT_EQ(readFile(r.file("BAT/GO.BAT")), "XECHO OLD\r\n");
  EXPECT_EQ(readFile(r.file("BAT/GO.BAK")), "ECHO OLD\r\n");
}

TEST(FileMenu, QuitWithoutSavingEndsAtOnceAfterChanges) {
  EditorRun r;
  writeFile(r.file("GO.BAT"), "ECHO OLD\r\n");
  r.steps = {[&] {
    r.keys("changed");
    r.ext(scan_code::kF7);
    r.keys("Q");
  }};
  r.run("C:\\GO.BAT");
  EXPECT_EQ(readFile(r.file("GO.BAT")), "ECHO OLD\r\n");
  EXPECT_EQ(r.exit.stuffedKeys, "");
}

TEST(FileMenu, SaveAndContinueThenReturnToEditing) {
  EditorRun r;
  std::string afterSave;
  r.steps = {[&] {
               r.keys("one");
               r.ext(scan_code::kF7);
               r.keys("c");
             },
             [&] {
               afterSave = readFile(r.file("NEW.TXT"));
               r.keys("!");
               r.ext(scan_code::kF7);
               r.keys("R");
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("s");
             }};
  r.run("C:\\NEW.TXT");
  EXPECT_EQ(afterSave, "one\r\n");
  EXPECT_EQ(readFile(r.file("NEW.TXT")), "one!\r\n");
  EXPECT_EQ(r.stepsRun, 3u);
}

struct ClickCase {
  int row, col;
  bool ends;
};

class MenuClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MenuClicks, OnlyItemRowsInsideTheBoxCount) {
  EditorRun r;
  bool open = false;
  r.steps = {[&] { r.ext(scan_code::kF7); },
             [&] { r.click(GetParam().row, GetParam().col); },
             [&] {
               open = r.text(8, 34, 13) == "FILE COMMANDS";
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  if (GetParam().ends) {
    EXPECT_EQ(r.stepsRun, 2u);
  } else {
    EXPECT_EQ(r.stepsRun, 3u);
    EXPECT_TRUE(open);
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, MenuClicks,
                         ::testing::Values(ClickCase{16, 40, true},    // Quit without saving
                                           ClickCase{13, 40, false},   // separator
                                           ClickCase{15, 40, false},   // separator
                                           ClickCase{16, 26, false},   // the frame, left of column 27
                                           ClickCase{16, 54, false})); // the frame, right of column 53

// Keys typed before a click come first: "c" saves and goes back to editing,
// and the click after it (on "Quit without saving") is no menu click.
TEST(FileMenu, KeysTypedBeforeAClickGoFirst) {
  EditorRun r;
  r.steps = {[&] { r.keys("abc"); },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("c");
               r.click(16, 30);
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_EQ(readFile(r.file("A.TXT")), "abc\r\n");
  EXPECT_EQ(r.stepsRun, 3u);
}

// The button that opened the menu from the key bar, held and dragged over
// the items, carries out none of them.
TEST(FileMenu, AButtonHeldFromTheKeyBarCarriesOutNothing) {
  EditorRun r;
  bool open = false;
  r.steps = {[&] { r.keys("abc"); },
             [&] { r.backend.pushMouseCell(25, 55, 1); },
             [&] { r.backend.pushMouseCell(16, 40, 1); },
             [&] { r.backend.pushMouseCell(12, 40, 1); },
             [&] { r.backend.pushMouseCell(12, 40, 0); },
             [&] {
               open = r.text(8, 34, 13) == "FILE COMMANDS";
               r.keys("s");
             }};
  r.run("C:\\A.TXT");
  EXPECT_TRUE(open);
  EXPECT_EQ(readFile(r.file("A.TXT")), "abc\r\n");
}

TEST(FileMenu, ClickOnReturnToEditingClosesTheMenu) {
  EditorRun r;
  std::string row14;
  r.steps = {[&] { r.ext(scan_code::kF7); }, [&] { r.click(14, 30); },
             [&] {
               row14 = r.text(8, 34, 13);
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_NE(row14, "FILE COMMANDS");
}

// --- Backups ---------------------------------------------------------------

struct BackupCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> before;  // drive files before the run
  std::vector<std::pair<const char*, const char*>> after;   // expected files ("" = absent)
};

class Backups : public ::testing::TestWithParam<BackupCase> {};

TEST_P(Backups, SaveWithBackup) {
  EditorRun r;
  for (const auto& [f, content] : GetParam().before) writeFile(r.file(f), content);
  r.steps = {[&] {
    r.keys("N");
    r.ext(scan_code::kF7);
    r.keys("B");
  }};
  r.run(GetParam().name);
  for (const auto& [f, content] : GetParam().after) {
    if (std::string(content).empty())
      EXPECT_FALSE(fs::exists(r.file(f))) << f;
    else
      EXPECT_EQ(readFile(r.file(f)), content) << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, Backups,
    ::testing::Values(BackupCase{"C:\\NEW.BAT", {}, {{"NEW.BAT", "N\r\n"}, {"NEW.BAK", ""}}},
                      BackupCase{"C:\\GO.BAT",
                                 {{"GO.BAT", "new old\r\n"}, {"GO.BAK", "older\r\n"}},
                                 {{"GO.BAT", "Nnew old\r\n"}, {"GO.BAK", "new old\r\n"}}},
                      BackupCase{"C:\\GO.BAK", {{"GO.BAK", "bak\r\n"}}, {{"GO.BAK", "Nbak\r\n"}}},
                      BackupCase{"C:\\OLD.DIR\\GO", {{"OLD.DIR/GO", "go\r\n"}},
                                 {{"OLD.DIR/GO", "Ngo\r\n"}, {"OLD.DIR/GO.BAK", "go\r\n"}}},
                      BackupCase{"C:\\OLD.DIR\\GO.BAT", {{"OLD.DIR/GO.BAT", "go\r\n"}},
                                 {{"OLD.DIR/GO.BAT", "Ngo\r\n"}, {"OLD.DIR/GO.BAK", "go\r\n"}}}));

// A file saved without a change keeps every character; only its line ends
// become CR LF.
TEST(Saving, UnchangedTextKeepsEveryCharacter) {
  const std::pair<std::string, std::string> forms[] = {
      {"AB\rCD\rEF\r", "AB\r\nCD\r\nEF\r\n"},
      {"A\rB\r\n", "A\r\nB\r\n"},
      {"A\r\r\nB", "A\r\n\r\nB\r\n"},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
  };
  for (const auto& [before, after] : forms) {
    EditorRun r;
    writeFile(r.file("GO.BAT"), before);
    r.steps = {[&] {
      r.ext(scan_code::kF7);
      r.keys("s");
    }};
    r.run("C:\\GO.BAT");
    EXPECT_EQ(readFile(r.file("GO.BAT")), after) << testing::PrintToString(before);
  }
}

// --- Failures while saving -------------------------------------------------

TEST(Saving, AFailedSaveShowsTheReasonAndKeepsEditing) {
  EditorRun r;
  writeFile(r.file("FILE.TXT"), "I am a file\r\n");
  std::string box;
  r.steps = {[&] {
               r.keys("text");
               r.ext(scan_code::kF7);
               r.keys("S");  // the path runs through a file: nothing can be written
             },
             [&] {
               box = r.text(12, 14, 55) + "|" + r.text(13, 14, 55) + "|" + r.text(10, 31, 19);
               r.keys(" ");
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\FILE.TXT\\GO.BAT");
  EXPECT_NE(box.find("Cannot save C:\\FILE.TXT\\GO.BAT !!"), std::string::npos) << box;
  EXPECT_NE(box.find("Reason: "), std::string::npos) << box;
  EXPECT_NE(box.find("* *  E R R O R  * *"), std::string::npos) << box;
  EXPECT_EQ(r.stepsRun, 3u);  // the program went on after the failed save
  EXPECT_EQ(r.shell->lines()[1], "text");
  EXPECT_EQ(readFile(r.file("FILE.TXT")), "I am a file\r\n");
}

// Long names are shortened so that the lines stay inside the box and its
// frame stays whole.
struct LongNameCase {
  std::string name;                // the file edited
  std::vector<std::string> dirs;   // folders made first
  std::string saveKey;             // "s" save and quit, "b" the same with a backup
  std::string expectedStart;       // how the first line of the box begins
  std::string expectedEnd;         // how it ends
};

class FailedSaveBox : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(FailedSaveBox, LinesStayInsideTheFrame) {
  EditorRun r;
  const LongNameCase& c = GetParam();
  for (const std::string& d : c.dirs) fs::create_directories(r.file(d));
  writeFile(r.file("A_RATHER_LONG_FOLDER_NAME/AND_ANOTHER_ONE/GO.BAT"), "old\r\n");
  std::vector<std::string> rows;
  std::string frame;
  r.steps = {[&] {
               r.keys("x");
               r.ext(scan_code::kF7);
               r.keys(c.saveKey);
             },
             [&] {
               for (int row = 12; row <= 13; ++row) {
                 rows.push_back(r.text(row, 14, 55));
                 frame += static_cast<char>(r.ch(row, 13));
                 frame += static_cast<char>(r.ch(row, 69));
               }
               r.keys(" ");
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run(c.name);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(frame, std::string(4, static_cast<char>(179))) << rows[0] << "|" << rows[1];
  EXPECT_NE(rows[0].find(c.expectedStart), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find(c.expectedEnd), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("Reason: "), std::string::npos) << rows[1];
  EXPECT_EQ(r.stepsRun, 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FailedSaveBox,
    ::testing::Values(
        // A folder already has the backup's name: the backup cannot be made.
        LongNameCase{"C:\\A_RATHER_LONG_FOLDER_NAME\\AND_ANOTHER_ONE\\GO.BAT",
                     {"A_RATHER_LONG_FOLDER_NAME/AND_ANOTHER_ONE/GO.BAK"}, "b", "Cannot make the backup ...", "ANOTHER_ONE\\GO.BAK !!"},
        // The name is a folder: nothing can be written there.
        LongNameCase{"C:\\A_RATHER_LONG_FOLDER_NAME\\AND_ANOTHER_ONE\\THE_LAST",
                     {"A_RATHER_LONG_FOLDER_NAME/AND_ANOTHER_ONE/THE_LAST"}, "s", "Cannot save ...", "ANOTHER_ONE\\THE_LAST !!"}));

// Types a character, saves with a backup and reads the error box, then quits
// without saving. The disk is full from the save until the box is read when
// `fullDisk` is set.
std::string failedBackupSaveBox(EditorRun& r, bool fullDisk) {
  std::optional<FileSizeLimit> limit;
  std::string box;
  r.steps = {[&] {
               if (fullDisk) limit.emplace(4);
               r.keys("x");
               r.ext(scan_code::kF7);
               r.keys("b");
             },
             [&] {
               box = r.text(12, 14, 55) + "|" + r.text(13, 14, 55);
               limit.reset();
               r.keys(" ");
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\GO.BAT");
  return box;
}

// A save with a backup that fails on a full disk leaves the file and its old
// backup as they were, so that quitting afterwards loses neither.
TEST(Saving, AFailedSaveWithBackupChangesNoFile) {
  EditorRun r;
  writeFile(r.file("GO.BAT"), "old text\r\n");
  writeFile(r.file("GO.BAK"), "older text\r\n");
  const std::string box = failedBackupSaveBox(r, true);
  EXPECT_NE(box.find("Cannot save C:\\GO.BAT !!"), std::string::npos) << box;
  EXPECT_NE(box.find("The text is kept."), std::string::npos) << box;
  EXPECT_EQ(readFile(r.file("GO.BAT")), "old text\r\n");
  EXPECT_EQ(readFile(r.file("GO.BAK")), "older text\r\n");
}

// A backup name held by a folder stops the save before any file changes.
TEST(Saving, ABackupNameThatIsAFolderStopsTheSave) {
  EditorRun r;
  writeFile(r.file("GO.BAT"), "old text\r\n");
  fs::create_directories(r.file("GO.BAK"));
  const std::string box = failedBackupSaveBox(r, false);
  EXPECT_NE(box.find("Cannot make the backup C:\\GO.BAK !!"), std::string::npos) << box;
  EXPECT_NE(box.find("Nothing was saved."), std::string::npos) << box;
  EXPECT_EQ(readFile(r.file("GO.BAT")), "old text\r\n");
  EXPECT_TRUE(fs::is_directory(r.file("GO.BAK")));
}

TEST(Saving, UnreadyCurrentDriveShowsTheDriveBoxAndWritesNothing) {
  EditorRun r;
  const fs::path floppy = r.drive().parent_path() / "a";
  fs::create_directories(floppy);
  r.extraDrives['A'] = floppy.string();
  r.currentDrive = 'A';
  writeFile(r.file("GO.BAT"), "old\r\n");
  std::string box;
  r.steps = {[&] {
               fs::remove_all(floppy);  // the disk is taken out
               r.keys("x");
               r.ext(scan_code::kF7);
               r.keys("s");
             },
             [&] {
               box = r.text(12, 14, 55) + "|" + r.text(14, 14, 55);
               r.keys(" ");
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\GO.BAT");
  EXPECT_NE(box.find("Drive door not closed or no disk in drive [A] !!"), std::string::npos) << box;
  EXPECT_NE(box.find("Press any key to continue"), std::string::npos) << box;
  EXPECT_EQ(readFile(r.file("GO.BAT")), "old\r\n");
  EXPECT_EQ(r.stepsRun, 3u);
}

// --- The bad-name box ---------------------------------------------------------

TEST(BadNameBox, TabEmptiesTheFieldAndARelativeNameGoesToTheRoot) {
  EditorRun r;
  writeFile(r.file("SUB/X"), "");
  std::string field;
  std::string top;
  r.steps = {[&] { r.keys("junk\t"); },
             [&] {
               field = r.text(14, 16, 51);
               r.keys("go.bat\r");
             },
             [&] {
               top = r.text(1);
               r.keys("hi");
               r.ext(scan_code::kF7);
               r.keys("s");
             }};
  r.run("");
  EXPECT_EQ(field, std::string(51, ' '));
  EXPECT_NE(top.find(" C:\\GO.BAT "), std::string::npos) << top;
  EXPECT_EQ(readFile(r.file("GO.BAT")), "hi\r\n");
}

TEST(BadNameBox, EscEndsWithoutWritingTheSettings) {
  EditorRun r;
  writeFile(r.ks() / "KSEDITOR.INI", "Rows=20\r\n");
  r.steps = {[&] { r.keys("\x1b"); }};
  r.run("");
  EXPECT_EQ(r.stepsRun, 1u);
  EXPECT_EQ(readFile(r.ks() / "KSEDITOR.INI"), "Rows=20\r\n");
}

TEST(BadNameBox, EscUnderMenuReturnLeavesTheKeys) {
  EditorRun r;
  writeFile(r.ks() / "KS.PTR", "C:\\BAD NAME.BAT\r\n");
  r.steps = {[&] { r.keys("\x1b"); }};
  r.run("/L");
  EXPECT_EQ(r.exit.stuffedKeys, "KS /L\r");
  EXPECT_EQ(r.stepsRun, 1u);
}

// --- The mouse and the timer in the main loop --------------------------------

// Keys typed ahead of a right click go into the text before the menu opens,
// so that none of them is taken for a menu command.
TEST(MainLoop, KeysTypedBeforeARightClickGoFirst) {
  EditorRun r;
  writeFile(r.file("GO.BAT"), "end\r\n");
  bool menuOpen = false;
  r.steps = {[&] {
               r.keys("abcdefghijklmnopqrstuvwxyz");
               r.click(10, 40, 2);
             },
             [&] {
               menuOpen = r.text(8, 34, 13) == "FILE COMMANDS";
               r.keys("s");
             }};
  r.run("C:\\GO.BAT");
  EXPECT_TRUE(menuOpen);
  EXPECT_EQ(readFile(r.file("GO.BAT")), "abcdefghijklmnopqrstuvwxyzend\r\n");
}

// Esc after Ctrl-P is typed as text and opens no menu; a right click after
// Ctrl-P opens the menu and types nothing when it closes.
TEST(MainLoop, EscAfterCtrlPIsTextARightClickIsNot) {
  struct Case {
    const char* name;
    bool byClick;
    const char* saved;
  };
  for (const Case& c : {Case{"Esc", false, "\x1b" "abc\r\n"}, Case{"right click", true, "abc\r\n"}}) {
    EditorRun r;
    writeFile(r.file("GO.BAT"), "abc\r\n");
    bool menuOpen = false;
    r.steps = {[&] {
                 r.keys("\x10");
                 if (c.byClick) {
                   r.click(10, 40, 2);
                 } else {
                   r.keys("\x1b");
                 }
               },
               [&] {
                 menuOpen = r.text(8, 34, 13) == "FILE COMMANDS";
                 if (menuOpen) r.keys("\x1b");
               },
               [&] {
                 r.ext(scan_code::kF7);
                 r.keys("s");
               }};
    r.run("C:\\GO.BAT");
    EXPECT_EQ(menuOpen, c.byClick) << c.name;
    EXPECT_EQ(readFile(r.file("GO.BAT")), c.saved) << c.name;
  }
}

TEST(MainLoop, RightClickOpensTheMenuAndKeyBarClicksPickKeys) {
  EditorRun r;
  bool byRight = false, byF7 = false, byGap = true;
  r.steps = {[&] { r.click(10, 40, 2); },
             [&] {
               byRight = r.text(8, 34, 13) == "FILE COMMANDS";
               r.keys("r");
             },
             // Key-bar labels act while the button is held, as a hand holds it.
             [&] { r.backend.pushMouseCell(25, 41, 1); },
             [&] {
               byGap = r.text(8, 34, 13) == "FILE COMMANDS";
               r.backend.pushMouseCell(25, 41, 0);
               r.backend.pushMouseCell(25, 55, 1);
             },
             [&] {
               byF7 = r.text(8, 34, 13) == "FILE COMMANDS";
               r.backend.pushMouseCell(25, 55, 0);
               r.keys("q");
             }};
  r.run("C:\\A.TXT");
  EXPECT_TRUE(byRight);
  EXPECT_FALSE(byGap);
  EXPECT_TRUE(byF7);
}

TEST(MainLoop, SnapshotAfterAMinuteWithoutKeys) {
  EditorRun r;
  r.steps = {[&] { r.keys("abc"); },
             [&] {
               EXPECT_EQ(r.shell->undoCopy()[1], "");
               r.backend.advance(61);  // no key: the loop's own passes take the snapshot
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\NEW.TXT");
  EXPECT_EQ(r.shell->undoCopy()[1], "abc");
}

// The minute between snapshots is counted on across midnight, when the time
// of day starts again at 0.
TEST(MainLoop, SnapshotsGoOnAcrossMidnight) {
  EditorRun r;
  r.backend.setTime(86399);  // one second before midnight: the first snapshot
  std::string at30;
  r.steps = {[&] { r.keys("abc"); },
             [&] { r.backend.setTime(30); },  // 31 seconds later
             [&] {
               at30 = r.shell->undoCopy()[1];
               r.backend.setTime(60);  // 61 seconds later
             },
             [&] {
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\NEW.TXT");
  EXPECT_EQ(at30, "");
  EXPECT_EQ(r.shell->undoCopy()[1], "abc");
}

}  // namespace
}  // namespace ks::test
