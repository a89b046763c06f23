// Host folders and files whose names are no DOS names: the program's own
// folder, the folder it starts in, and a file whose name ends in a dot.
#include "tests/program/editor_fixture.h"

namespace ks::test {
namespace {

// The program's folder reached by no DOS name of its own: its settings,
// KS.PTR and KSEDITOR.INI are still its own (through Z:), and nothing is
// written into a folder of a similar name.
TEST(HostNames, AProgramFolderThatNoDosNameReaches) {
  for (const char* folder : {"tools.", "my:tools", "a*b", "a\\b"}) {
    EditorRun r;
    writeFile(r.file(std::string(folder) + "/KSEDITOR.INI"),
              "[x]\r\nScreenMode=1\r\nWidth=40\r\nRows=10\r\nWindowRow=2\r\nWindowCol=1\r\nWordWrap=0\r\n");
    writeFile(r.file(std::string(folder) + "/KS.PTR"), "C:\\GO.BAT\r\n");
    writeFile(r.file("GO.BAT"), "ECHO GO\r\n");
    fs::create_directories(r.file("tools"));
    r.programFile = r.file(std::string(folder) + "/KSEDITOR").string();
    std::string top, box;
    int corner = 0;  // the scroll arrow at the window's right edge
    r.steps = {[&] {
                 top = r.text(3, 2, 7);
                 box = r.text(12);
                 corner = r.ch(2, 42);
                 r.keys("\x1b");
               },
               [&] { r.keys("q"); }};
    r.run("/L");
    EXPECT_EQ(top, "ECHO GO") << folder << ": " << box;
    EXPECT_EQ(corner, 24) << folder << ": the window is not the 40 columns of the program's own settings";
    EXPECT_FALSE(fs::exists(r.file("tools/KSEDITOR.INI"))) << folder;
  }
}

// Started in a folder whose host name holds what a DOS name may not: a
// relative name still finds the file there, and a save writes it.
TEST(HostNames, AStartFolderWithCharactersDosNamesMayNotHold) {
  for (const char* folder : {"a:b", "a*b", "a?b"}) {
    EditorRun r;
    writeFile(r.file(std::string(folder) + "/GO.BAT"), "ECHO EXISTING\r\n");
    r.startFolder = r.file(folder).string();
    std::string top;
    r.steps = {[&] {
                 top = r.text(3, 2, 13);
                 r.keys("x\x1b");
               },
               [&] { r.keys("s"); }};
    r.run("GO.BAT");
    EXPECT_EQ(top, "ECHO EXISTING") << folder;
    EXPECT_EQ(readFile(r.file(std::string(folder) + "/GO.BAT")), "xECHO EXISTING\r\n") << folder;
  }
}

// "notes." on the host is NOTES, for the searches and the loading alike;
// a save goes back to it.
TEST(HostNames, AFileWhoseNameEndsInADot) {
  EditorRun r;
  writeFile(r.file("notes."), "ECHO NOTES\r\n");
  std::string top;
  r.steps = {[&] {
               top = r.text(3, 2, 10);
               r.keys("x\x1b");
             },
             [&] { r.keys("s"); }};
  r.run("C:\\NOTES");
  EXPECT_EQ(top, "ECHO NOTES");
  EXPECT_EQ(readFile(r.file("notes.")), "xECHO NOTES\r\n");
  EXPECT_FALSE(fs::exists(r.file("NOTES")));
}

}  // namespace
}  // namespace ks::test
