// Start-up: the command line, KS.PTR, the name check, the size limit and
// loading.
#include "tests/program/editor_fixture.h"

namespace ks::test {
namespace {

// Starts the editor with different command tails, pointer files and text files, and checks whether
// it begins editing or stops at a message box. The steps read the box around the middle row and
// the name on the top line, then send the keys that fit the expected outcome: F7 and q to leave
// the editor, another key to answer a box. After run() the tests look at the captured text, the
// size of the line array, the keys left for the next program and the files on disk.
constexpr int kBoxRow = 12;  // o + 12 on a 25-row screen

// The message also picks the way out: with one expected the step sends Escape to the box, without
// one it quits through the menu.
struct TailCase {
  const char* tail;
  const char* message;  // expected on the box's main line, or "" when editing
  const char* topName;  // the name on the top line ("" when none)
};

class CommandLineRun : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandLineRun, NameAndBox) {
  const TailCase& c = GetParam();
  EditorRun r;
  writeFile(r.file("BAT/GO.BAT"), "ECHO GO\r\n");
  std::string box, top;
  r.steps = {[&] {
    box = r.text(kBoxRow, 14, 55);
    top = r.text(1, 15, 55);
    r.keys(std::string(c.message).empty() ? "" : "\x1b");
    if (std::string(c.message).empty()) {
      r.ext(scan_code::kF7);
      r.keys("Q");
    }
  }};
  r.run(c.tail);
  // A wrong guess about the box would leave the program waiting for more, so a single step also
  // proves that it ended as planned.
  EXPECT_EQ(r.stepsRun, 1u);
  // Both messages in the table end in "!!", so its absence stands for no box.
  if (std::string(c.message).empty())
    EXPECT_EQ(box.find("!!"), std::string::npos) << box;
  else
    EXPECT_NE(box.find(c.message), std::string::npos) << box;
  if (std::string(c.topName).empty())
    EXPECT_EQ(top.find_first_not_of(' '), std::string::npos) << top;
  else
    EXPECT_NE(top.find(std::string(" ") + c.topName + " "), std::string::npos) << top;
}

// A name without drive and folder is refused, /C counts only in front of the name, and accepted
// names are shown in capitals. TOOLSCOM is refused too, so the binary check goes by the last
// letters and needs no dot. A file that does not exist, NEW.BAT, opens for editing.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandLineRun,
    ::testing::Values(TailCase{"", "Bad file name !!", ""},
                      TailCase{"/C GO.BAT", "Bad file name !!", ""},
                      TailCase{"/C C:\\BAT\\GO.BAT", "", "C:\\BAT\\GO.BAT"},
                      TailCase{"c:\\bat\\go.bat", "", "C:\\BAT\\GO.BAT"},
                      TailCase{"c:\\bat\\go.bat /c", "Bad file name !!", ""},
                      TailCase{"C:\\BAT\\TOOLS.COM", "Cannot edit binary files (EXE or COM) !!", "C:\\BAT\\TOOLS.COM"},
                      TailCase{"C:\\BAT\\TOOLSCOM", "Cannot edit binary files (EXE or COM) !!", "C:\\BAT\\TOOLSCOM"},
                      TailCase{"c:\\bat\\new.bat", "", "C:\\BAT\\NEW.BAT"}));

// The name is the first item of KS.PTR's first line and wins over one on the
// command line. It keeps its case (a lower-case exe passes the binary
// check), and a line without an end counts.
TEST(StartUp, NameFromKsPtr) {
  struct Case {
    const char* pointer;
    const char* tail;
    const char* shown;
  } cases[] = {
      {"  c:\\x.exe,second item\r\nnext line\r\n", "/L C:\\BAT\\GO.BAT", " c:\\x.exe "},
      {"C:\\BAT\\GO.BAT", "/L", " C:\\BAT\\GO.BAT "},
  };
  for (const Case& c : cases) {
    EditorRun r;
    writeFile(r.ks() / "KS.PTR", c.pointer);
    std::string top;
    r.steps = {[&] {
      top = r.text(1);
      r.ext(scan_code::kF7);
      r.keys("q");
    }};
    r.run(c.tail);
    EXPECT_NE(top.find(c.shown), std::string::npos) << top;
    EXPECT_EQ(r.exit.stuffedKeys, "KS /L\r");
  }
}

TEST(StartUp, MissingKsPtrShowsAMessageAndEndsCleanly) {
  EditorRun r;
  std::string box;
  r.steps = {[&] {
    box = r.text(kBoxRow, 14, 55) + r.text(kBoxRow + 2, 14, 55);
    r.keys(" ");
  }};
  r.run("/L");
  EXPECT_NE(box.find("KS.PTR"), std::string::npos) << box;
  EXPECT_NE(box.find("Press any key to exit program"), std::string::npos) << box;
  EXPECT_EQ(r.exit.stuffedKeys, "KS /L\r");  // every way out under /L leaves the keys
}

TEST(StartUp, NewFileHasRoomForAThousandLines) {
  EditorRun r;
  r.steps = {[&] {
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\NEW.TXT");
  EXPECT_EQ(r.shell->record().ArraySize, 1000);
  // One element more than ArraySize, as the text's first line is at index 1.
  EXPECT_EQ(r.shell->lines().size(), 1001u);
  EXPECT_FALSE(fs::exists(r.file("NEW.TXT")));
}

struct SizeCase {
  int size;
  bool loads;
};

class SizeLimit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeLimit, TwentyFiveThousandBytesAtMost) {
  EditorRun r;
  // Whole 28-byte lines are added until the size is reached, then the text is cut to leave space
  // for a final CR LF. For 25000, 893 lines make 25004 bytes, cut to 24998 and closed to exactly
  // 25000.
  std::string body;
  while (body.size() < static_cast<std::size_t>(GetParam().size)) body += "ECHO 123456789012345678901\r\n";
  body.resize(static_cast<std::size_t>(GetParam().size - 2));
  body += "\r\n";
  writeFile(r.file("BIG.TXT"), body);
  std::string box;
  r.steps = {[&] {
    box = r.text(kBoxRow, 14, 55) + "|" + r.text(kBoxRow + 2, 14, 55);
    // When the file loads, F7 must open the menu before q can quit; otherwise q is just the key
    // that closes the box.
    if (GetParam().loads) r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\BIG.TXT");
  if (GetParam().loads) {
    const int lines = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    // An existing file gets 200 spare lines: 893 + 200 = 1093 for the case that loads.
    EXPECT_EQ(r.shell->record().ArraySize, lines + 200);
    EXPECT_EQ(r.shell->undoCopy()[1], r.shell->lines()[1]);  // first snapshot taken
  } else {
    EXPECT_NE(box.find("File C:\\BIG.TXT is to large to edit !!"), std::string::npos) << box;
    EXPECT_NE(box.find("Press any key to exit program"), std::string::npos) << box;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeLimit, ::testing::Values(SizeCase{25000, true}, SizeCase{25001, false}));

TEST(StartUp, TooLargeBoxShortensALongName) {
  EditorRun r;
  const std::string name = "C:\\LONGFOLDER\\SUBFOLDER\\BIGFILE.TXT";  // 35 characters
  writeFile(r.file("LONGFOLDER/SUBFOLDER/BIGFILE.TXT"), std::string(25001, 'x'));
  std::string line;
  r.steps = {[&] {
    line = r.text(kBoxRow);
    r.keys("x");
  }};
  r.run(name);
  // Only the last 22 characters of the name are kept, here "\SUBFOLDER\BIGFILE.TXT".
  const std::string msg = "File ..." + name.substr(name.size() - 22) + " is to large to edit !!";
  // The message is centred on column 41: its 53 characters start at column 41 - 26 = 15, which is
  // index 14 in the row's text.
  EXPECT_EQ(line.substr(static_cast<std::size_t>(41 - static_cast<int>(msg.size()) / 2 - 1), msg.size()), msg);
}

TEST(StartUp, AFileThatCannotBeLoadedIsNeverShownAsAnEmptyText) {
  EditorRun r;
  writeFile(r.file("RO.TXT"), "keep me\r\n");
  // The file stays readable; taking away write permission is what makes the load fail.
  fs::permissions(r.file("RO.TXT"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string box, top;
  r.steps = {[&] {
               box = r.text(kBoxRow, 14, 55) + "|" + r.text(kBoxRow + 1, 14, 55);
               r.keys("c:\\ok.txt\r");  // re-enter another name
             },
             [&] {
               top = r.text(1);
               r.ext(scan_code::kF7);
               r.keys("q");
             }};
  r.run("C:\\RO.TXT");
  EXPECT_NE(box.find("Cannot load C:\\RO.TXT"), std::string::npos) << box;
  EXPECT_NE(box.find("Re-enter full pathname of file, or <Esc> to exit."), std::string::npos) << box;
  EXPECT_NE(top.find(" C:\\OK.TXT "), std::string::npos) << top;
  EXPECT_EQ(readFile(r.file("RO.TXT")), "keep me\r\n");
}

TEST(StartUp, EmptyFileLoadsAsAnEmptyText) {
  EditorRun r;
  writeFile(r.file("EMPTY.TXT"), "");
  std::string box;
  r.steps = {[&] {
    box = r.text(kBoxRow, 14, 55);
    r.ext(scan_code::kF7);
    r.keys("q");
  }};
  r.run("C:\\EMPTY.TXT");
  EXPECT_EQ(box.find("!!"), std::string::npos) << box;
  // No lines plus the 200 spare ones. A name without a file gets 1000 instead, so an empty file is
  // not treated as a new one.
  EXPECT_EQ(r.shell->record().ArraySize, 200);
}

}  // namespace
}  // namespace ks::test
