/*
 * Checks how DOS names turn into host paths and that no name leads out of its drive's folder. Most
 * tests lay out real files and symbolic links on the temporary drives, pass one name to several
 * services, and look at the host afterwards. Case is ignored but an exact spelling wins, ".."
 * stops at the root, and a link is followed only if it stays inside the drive. The last three
 * tests need no Dos: they call the name check, the wildcard match and the two error tables
 * directly.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "console/dos/dos_errors.h"
#include "console/dos/dos_names.h"
#include "dos_fixture.h"

namespace ks::test {
namespace {

TEST_F(DosTest, NoPathLeavesItsDriveFolder) {
  // The file is put beside the drive folders and in their parent, the places that a ".." passed
  // through to the host would reach.
  WriteHostFile(tmp / "outside/SECRET.TXT", "secret");
  WriteHostFile(tmp / "SECRET.TXT", "secret");
  const char* names[] = {
      "..\\outside\\SECRET.TXT",   "..\\..\\SECRET.TXT",          "C:\\..\\..\\outside\\SECRET.TXT",
      "C:\\..\\SECRET.TXT",        "\\..\\..\\..\\..\\SECRET.TXT", "C:\\D:\\SECRET.TXT",
      "C:/../outside/SECRET.TXT",  "C:\\..\\d\\..\\SECRET.TXT",
  };
  for (const char* name : names) {
    EXPECT_EQ(dos->FileExists(name), 0) << name;
    std::string contents;
    EXPECT_FALSE(dos->ReadTextFile(name, contents)) << name;
  }
  // The results are not checked, because some of these names are valid: "..\\..\\SECRET.TXT" stops
  // at the root and means C:\SECRET.TXT, which may be written and deleted. What counts is that
  // both files outside keep their text.
  for (const char* name : names) {
    dos->WriteTextFile(name, "x");
    dos->FileCreate(name);
    dos->FileDelete(name);
  }
  EXPECT_EQ(ReadHostFile(tmp / "outside/SECRET.TXT"), "secret");
  EXPECT_EQ(ReadHostFile(tmp / "SECRET.TXT"), "secret");
  // ".." stops at the root: the name lands inside the drive.
  dos->FileCreate("..\\..\\INSIDE.TXT");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_TRUE(HostExists(c("INSIDE.TXT")));
}

TEST_F(DosTest, SymbolicLinksOutOfTheDriveAreNotThere) {
  WriteHostFile(tmp / "outside/SECRET.TXT", "secret");
  WriteHostFile(c("REAL/IN.TXT"), "in");
  // Two links lead outside, one to a folder and one to a file. The third stays inside the drive
  // and shows that links are not refused as such.
  ASSERT_EQ(symlink((tmp / "outside").c_str(), c("OUT").c_str()), 0);
  ASSERT_EQ(symlink((tmp / "outside/SECRET.TXT").c_str(), c("LINK.TXT").c_str()), 0);
  ASSERT_EQ(symlink(c("REAL").c_str(), c("INLINK").c_str()), 0);
  // As a folder on the way, a link out counts as a missing directory and gives 76.
  EXPECT_EQ(dos->FileExists("OUT\\SECRET.TXT"), 0);
  EXPECT_EQ(dos->LastDosError(), 76);
  EXPECT_EQ(dos->FileExists("LINK.TXT"), 0);
  EXPECT_FALSE(dos->WriteTextFile("LINK.TXT", "overwritten"));
  EXPECT_FALSE(dos->WriteTextFile("OUT\\SECRET.TXT", "overwritten"));
  dos->DirChange("OUT");
  EXPECT_EQ(dos->LastDosError(), 76);
  EXPECT_EQ(dos->FileCount("*.*"), 0) << "LINK.TXT leads outside: not seen";
  EXPECT_EQ(ReadHostFile(tmp / "outside/SECRET.TXT"), "secret");
  EXPECT_EQ(dos->FileExists("INLINK\\IN.TXT"), -1) << "a link inside the drive works";
  // HostPathOf answers a refused name with an empty string; a name that is found comes back in the
  // host's own spelling, as the last line shows.
  EXPECT_EQ(dos->HostPathOf("LINK.TXT"), "");
  EXPECT_EQ(dos->HostPathOf("OUT\\SECRET.TXT"), "");
  EXPECT_EQ(dos->HostPathOf("real\\in.txt"), c("REAL/IN.TXT"));
}

TEST_F(DosTest, ACurrentDirectoryTurnedIntoALinkOutLeadsNowhere) {
  WriteHostFile(c("REAL/IN.TXT"), "in");
  WriteHostFile(tmp / "outside/SECRET.TXT", "secret");
  ASSERT_EQ(symlink(c("REAL").c_str(), c("WORK").c_str()), 0);
  // DirChange accepts WORK while it leads inside the drive. That answer does not hold for good, so
  // a relative name has to have its directory checked again at each use.
  dos->DirChange("WORK");
  ASSERT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(dos->FileExists("IN.TXT"), -1);
  // The folder is swapped for a link out of the drive behind our back.
  std::filesystem::remove(c("WORK"));
  ASSERT_EQ(symlink((tmp / "outside").c_str(), c("WORK").c_str()), 0);
  EXPECT_EQ(dos->FileExists("SECRET.TXT"), 0);
  EXPECT_EQ(dos->LastDosError(), 76);
  std::string text;
  EXPECT_FALSE(dos->ReadTextFile("SECRET.TXT", text));
  EXPECT_FALSE(dos->WriteTextFile("SECRET.TXT", "overwritten"));
  dos->FileCreate("NEW.TXT");
  EXPECT_EQ(dos->LastDosError(), 76);
  // The drive's current directory now leads outside, so the drive is not ready, although C: itself
  // is still mapped.
  EXPECT_EQ(dos->DriveReady("C"), 0);
  EXPECT_EQ(dos->LastDosError(), 77);
  EXPECT_EQ(dos->HostPathOf("SECRET.TXT"), "");
  EXPECT_EQ(ReadHostFile(tmp / "outside/SECRET.TXT"), "secret");
  EXPECT_FALSE(HostExists(tmp / "outside/NEW.TXT"));
  // Paths from the root still work, and so does the folder once it is back.
  EXPECT_EQ(dos->FileExists("\\REAL\\IN.TXT"), -1);
  std::filesystem::remove(c("WORK"));
  // WORK is still the current directory, so a real folder under that name is enough and no new
  // DirChange is needed.
  std::filesystem::create_directories(c("WORK"));
  dos->FileCreate("BACK.TXT");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_TRUE(HostExists(c("WORK/BACK.TXT")));
}

TEST_F(DosTest, ANameEndingInABackslashIsAFolderNeverAFile) {
  std::filesystem::create_directories(c("BATCH"));
  WriteHostFile(c("PLAIN.TXT"), "plain");
  // Nothing may be created as a file from a folder name.
  for (const char* name : {"NEWDIR\\", "C:\\NEWDIR\\", "NEWDIR/"}) {
    // The closing backslash makes NEWDIR a folder that has to exist already, so creating, writing
    // and even DirMake fail with 76 for a missing path.
    dos->FileCreate(name);
    EXPECT_EQ(dos->LastDosError(), 76) << name;
    EXPECT_FALSE(dos->WriteTextFile(name, "text")) << name;
    EXPECT_EQ(dos->LastDosError(), 76) << name;
    dos->DirMake(name);
    EXPECT_EQ(dos->LastDosError(), 76) << name << ": the folder to make is not there";
    EXPECT_FALSE(HostExists(c("NEWDIR"))) << name;
  }
  int h = 99;
  dos->FileOpen("PLAIN.TXT\\", h);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(dos->LastDosError(), 76) << "a file is no folder";
  EXPECT_EQ(dos->FileExists("C:\\PLAIN.TXT\\"), 0);
  // BATCH exists, so the path is good and there is just no file named: the answer is 0 without an
  // error.
  EXPECT_EQ(dos->FileExists("BATCH\\"), 0);
  EXPECT_EQ(dos->LastDosError(), 0);
  dos->FileCreate("BATCH\\");
  EXPECT_NE(dos->LastDosError(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(c("BATCH")));
  // DirChange wants a folder and so accepts the closing backslash, which DirCurrent then leaves
  // out.
  dos->DirChange("C:\\BATCH\\");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(dos->DirCurrent("C"), "\\BATCH");
  std::string text;
  EXPECT_TRUE(dos->ReadTextFile("\\PLAIN.TXT", text));
  EXPECT_EQ(text, "plain");
}

TEST_F(DosTest, ALinkOutOfTheDriveIsRefusedWithoutLookingAtItsTarget) {
  WriteHostFile(tmp / "outside/RO.TXT", "secret");
  // Each target would betray that it had been looked at: the read-only file by error 87, the
  // missing one by being created outside the drive.
  chmod((tmp / "outside/RO.TXT").c_str(), 0444);
  ASSERT_EQ(symlink((tmp / "outside/RO.TXT").c_str(), c("LINK.TXT").c_str()), 0);
  ASSERT_EQ(symlink((tmp / "outside/GONE").c_str(), c("DANGLING").c_str()), 0);
  for (const char* name : {"LINK.TXT", "DANGLING"}) {
    dos->FileCreate(name);
    EXPECT_EQ(dos->LastDosError(), 75) << name << ": access denied, not the target's read-only (87)";
    dos->DirMake(name);
    EXPECT_EQ(dos->LastDosError(), 75) << name;
    EXPECT_FALSE(dos->WriteTextFile(name, "x")) << name;
    EXPECT_EQ(dos->LastDosError(), 75) << name;
  }
  EXPECT_EQ(ReadHostFile(tmp / "outside/RO.TXT"), "secret");
  EXPECT_FALSE(HostExists(tmp / "outside/GONE"));
}

// A spelling that leads nowhere (a dangling link) is passed over for the
// next one in name order.
TEST_F(DosTest, ASpellingThatLeadsNowhereIsPassedOver) {
  // Neither spelling equals the Menu.txt asked for. Upper-case letters sort first, so the dangling
  // MENU.TXT is tried before menu.Txt and has to be skipped.
  ASSERT_EQ(symlink((tmp / "nowhere").c_str(), c("MENU.TXT").c_str()), 0);
  WriteHostFile(c("menu.Txt"), "found");
  std::string s;
  ASSERT_TRUE(dos->ReadTextFile("Menu.txt", s)) << dos->LastDosError();
  EXPECT_EQ(s, "found");
}

TEST_F(DosTest, TwoSpellingsOfOneNameResolveTheSameWayEveryTime) {
  WriteHostFile(c("Menu.Bat"), "mixed");
  WriteHostFile(c("MENU.BAT"), "upper");
  std::string s;
  // A host folder lists its names in no fixed order, so the choice must not depend on which
  // spelling is met first.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(dos->ReadTextFile("menu.bat", s));
    EXPECT_EQ(s, "upper") << "no exact match: the first spelling in name order";
    ASSERT_TRUE(dos->ReadTextFile("Menu.Bat", s));
    EXPECT_EQ(s, "mixed") << "an exact match wins";
    EXPECT_EQ(dos->FileSize("menu.BAT"), 5);
  }
  // Both texts are five bytes long, so the size cannot tell the files apart; the bytes read
  // through a handle can.
  int h = -1;
  dos->FileOpen("mEnU.bAt", h);
  char buf[5];
  dos->FileRead(h, buf, 5);
  EXPECT_EQ(std::string(buf, 5), "upper");
  dos->FileClose(h);
}

// Host names that differ only in case may be a file and a folder: a folder
// on the way is a folder, and the last name is of the kind the call wants.
TEST_F(DosTest, ASpellingOfTheOtherKindIsPassedOver) {
  // Upper case sorts first, so the file Bat comes before the folder bat, and the folder Go.txt
  // before the file go.txt. Taking the first match regardless of its kind would fail in both
  // places.
  WriteHostFile(c("Bat"), "a file that sorts first");
  std::filesystem::create_directory(c("bat"));
  WriteHostFile(c("bat/GO.BAT"), "old");
  std::filesystem::create_directory(c("Go.txt"));
  WriteHostFile(c("go.txt"), "text");
  std::string s;
  ASSERT_TRUE(dos->ReadTextFile("BAT\\GO.BAT", s)) << dos->LastDosError();
  EXPECT_EQ(s, "old");
  ASSERT_TRUE(dos->ReadTextFile("GO.TXT", s)) << dos->LastDosError();
  EXPECT_EQ(s, "text");
  int h = -1;
  dos->FileOpen("GO.TXT", h);
  ASSERT_GE(h, 0) << dos->LastDosError();
  char buf[4];
  dos->FileRead(h, buf, 4);
  EXPECT_EQ(std::string(buf, 4), "text");
  dos->FileClose(h);
  ASSERT_TRUE(dos->WriteTextFile("BAT\\GO.BAT", "new"));
  EXPECT_EQ(ReadHostFile(c("bat/GO.BAT")), "new");
  // The same name now finds the folder Go.txt, because DirChange looks for a directory where
  // ReadTextFile wanted a file.
  dos->DirChange("GO.TXT");
  EXPECT_EQ(dos->LastDosError(), 0);
}

// "MENU." and "SUB.\\MENU." name MENU in SUB: never a second host file.
TEST_F(DosTest, ANameEndingInADotHasAnEmptyExtension) {
  std::filesystem::create_directory(c("SUB"));
  WriteHostFile(c("SUB/MENU"), "menu");
  std::string s;
  ASSERT_TRUE(dos->ReadTextFile("SUB.\\MENU.", s)) << dos->LastDosError();
  EXPECT_EQ(s, "menu");
  EXPECT_EQ(dos->FileSize("SUB\\MENU."), 4);
  // Passed to the host as it stands, the name with its dot would create a second file beside MENU.
  ASSERT_TRUE(dos->WriteTextFile("SUB\\MENU.", "new"));
  EXPECT_EQ(ReadHostFile(c("SUB/MENU")), "new");
  EXPECT_FALSE(HostExists(c("SUB/MENU.")));
}

TEST(ValidFileName, AcceptsAndRefuses) {
  // -1 means valid. The check covers the form only and sets no limit of eight and three
  // characters. Each part of the path may have one dot, not in first place, and the last part must
  // not be empty. Wildcards and ".." are refused here although search and directory calls accept
  // them.
  const std::pair<const char*, int> cases[] = {
      {"C:\\BATCH\\MENU.BAT", -1}, {"MENU.BAT", -1},   {"A:X", -1},        {"LONGERNAME.EXTENSION", -1},
      {"\\DIR\\FILE", -1},         {"..\\X", 0},       {"A:", 0},          {"MY FILE.BAT", 0},
      {"", 0},                     {"C:\\DIR\\", 0},   {"C:\\\\X", 0},     {"1:\\X", 0},
      {"C:\\.X", 0},               {"C:.X", 0},        {"A.B.C", 0},       {"DIR.X\\A.B", -1},
      {"A*.BAT", 0},               {"A?.BAT", 0},      {"A/B", 0},         {"A;B", 0},
      {"A+B", 0},                  {"AB:C", 0},        {"A\tB", 0},        {"A,B", 0},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(ValidFileName(name), valid) << name;
  EXPECT_EQ(ValidFileName(std::string(64, 'A')), -1);
  EXPECT_EQ(ValidFileName(std::string(65, 'A')), 0);
}

TEST(Wildcards, MatchAsTheDosSearchDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // "*.*" also matches names without an extension, while "*" alone matches only those. A question
  // mark at the end of the base name may stand for nothing, so "MENU?.BAT" matches MENU.BAT, but
  // it never covers more than one character, so "M?.BAT" does not.
  const Case cases[] = {
      {"*.*", "ANY.TXT", true},      {"*.*", "NOEXT", true},        {"*", "NOEXT", true},
      {"*", "A.TXT", false},         {"*.BAT", "menu.bat", true},   {"M?NU.BAT", "MENU.BAT", true},
      {"MENU?.BAT", "MENU.BAT", true}, {"M?.BAT", "MENU.BAT", false}, {"MENU.BAT", "MENU.BA", false},
      {"A*.TXT", "ABC.TXT", true},   {"A*.TXT", "BAC.TXT", false},  {"*.B?T", "X.BAT", true},
  };
  for (const auto& k : cases) EXPECT_EQ(WildcardMatch(k.pattern, k.name), k.match) << k.pattern << " " << k.name;
}

TEST(ServiceErrors, BothTables) {
  // Each pair is a DOS error code and the number that LastDosError() uses for it: code 2, file not
  // found, becomes 53, and code 3, path not found, 76. Codes 1 and 33 share 127, so a number
  // cannot always be traced back to its code.
  const std::pair<int, int> dosCodes[] = {{0, 0},   {1, 127}, {2, 53},  {3, 76},  {5, 75},  {6, 52},
                                          {15, 77}, {17, 74}, {19, 64}, {20, 58}, {21, 61}, {22, 67},
                                          {23, 62}, {26, 82}, {27, 83}, {32, 87}, {33, 127}};
  for (const auto& [code, number] : dosCodes) EXPECT_EQ(ServiceErrorFromDosCode(code), number) << code;
  // Critical errors have a numbering of their own, so the functions must not be swapped: 0 is a
  // write-protected disk here and becomes 70, while in the table above 0 means no error.
  const std::pair<int, int> critical[] = {{0, 70}, {1, 68}, {2, 71}, {7, 72}, {9, 27}, {10, 25}, {12, 57}, {13, 127}};
  for (const auto& [code, number] : critical) EXPECT_EQ(ServiceErrorFromCritical(code), number) << code;
}

}  // namespace
}  // namespace ks::test
