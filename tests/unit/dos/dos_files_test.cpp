/*
 * Checks the file services of Dos: existence, size, handles, create, rename, delete, copy, line
 * counts, and reading or saving whole texts. A typical test prepares files on the host, calls a
 * service with a DOS name, then checks both the service error and what is left on the host. Copies
 * and saves must be all or nothing: when one fails, the old file is intact and no temporary file
 * remains. FileSizeLimit plays the full disk and sits in a block of its own, so that it ends
 * before the test goes on.
 */
#include <sys/stat.h>

#include "dos_fixture.h"

namespace ks::test {
namespace {

TEST_F(DosTest, FileExistsTellsMissingFileFromMissingDirectory) {
  WriteHostFile(c("BAT/MENU.BAT"), "x");
  // One name with the answer expected for it, -1 for found and 0 for not found. A file missing
  // from an existing folder is no error; a missing folder or an unmapped drive adds 76, and an
  // empty name 64.
  struct Case {
    const char* name;
    int result;
    int error;
  };
  const Case cases[] = {
      {"C:\\BAT\\MENU.BAT", -1, 0}, {"bat\\menu.bat", -1, 0}, {"C:\\BAT\\*.BAT", -1, 0},
      {"C:\\BAT\\NONE.BAT", 0, 0},  {"C:\\BAT\\*.TXT", 0, 0},   {"C:\\NODIR\\MENU.BAT", 0, 76},
      {"C:\\BAT", 0, 0} /* a directory is no file */,           {"", 0, 64},
      {"Q:\\MENU.BAT", 0, 76},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(dos->FileExists(k.name), k.result) << k.name;
    EXPECT_EQ(dos->LastDosError(), k.error) << k.name;
  }
  // Names may have up to 64 characters, so 65 is the shortest length that is refused.
  EXPECT_EQ(dos->FileExists(std::string(65, 'A')), 0);
  EXPECT_EQ(dos->LastDosError(), 64);
}

TEST_F(DosTest, FileSizeOfMissingFileIsMinusOneWith53) {
  WriteHostFile(c("A.TXT"), "12345");
  EXPECT_EQ(dos->FileSize("A.TXT"), 5);
  // LastDosFailed() is the last error as a truth value: 0 after a success, -1 after the 53 below.
  EXPECT_EQ(dos->LastDosFailed(), 0);
  EXPECT_EQ(dos->FileSize("B.TXT"), -1);
  EXPECT_EQ(dos->LastDosError(), 53);
  EXPECT_EQ(dos->LastDosFailed(), -1);
}

TEST_F(DosTest, ShortReadGives62AndZeroCountGives83) {
  // 140 bytes against reads of 100: the first read is full, the second gets the last 40 and
  // reports 62. Those 40 bytes are valid all the same, so a caller must not throw the buffer away
  // on a 62.
  WriteHostFile(c("F.BIN"), std::string(140, 'x'));
  int h = -1;
  dos->FileOpen("F.BIN", h);
  // DOS keeps handles 0 to 4 for its standard devices, so the first file gets 5 or more.
  ASSERT_GE(h, 5);
  char buf[100];
  dos->FileRead(h, buf, 100);
  EXPECT_EQ(dos->LastDosError(), 0);
  dos->FileRead(h, buf, 100);  // 40 bytes before the end
  EXPECT_EQ(dos->LastDosError(), 62);
  EXPECT_EQ(std::string(buf, 40), std::string(40, 'x'));
  dos->FileRead(h, buf, 0);
  EXPECT_EQ(dos->LastDosError(), 83);
  // This is the size of the whole file, although the reads have moved the position to its end.
  EXPECT_EQ(dos->HandleSize(h), 140);
  dos->FileClose(h);
  EXPECT_EQ(dos->LastDosError(), 0);
  // The first close has ended the handle, so a second one is error 52 and not a silent success.
  dos->FileClose(h);
  EXPECT_EQ(dos->LastDosError(), 52);
}

TEST_F(DosTest, FileCloseRefusesTheStandardHandles) {
  dos->FileClose(2);
  EXPECT_EQ(dos->LastDosError(), 52);
  // F_GETFD only asks about the descriptor; -1 would mean that the host's standard error had been
  // closed after all.
  EXPECT_NE(fcntl(2, F_GETFD), -1) << "standard error stays open";
}

TEST_F(DosTest, FileOpenRefusesMissingReadOnlyAndDirectories) {
  WriteHostFile(c("RO.TXT"), "x");
  chmod(c("RO.TXT").c_str(), 0444);
  std::filesystem::create_directories(c("SUB"));
  // FileOpen gives a handle for writing as well as reading, so a file without write permission is
  // refused with 75, just like a directory.
  const std::pair<const char*, int> cases[] = {{"NONE.TXT", 53}, {"RO.TXT", 75}, {"SUB", 75}, {"X:\\A", 76}};
  for (const auto& [name, error] : cases) {
    // The 99 shows that a failed open sets the handle to -1 and does not leave the caller an old
    // number.
    int h = 99;
    dos->FileOpen(name, h);
    EXPECT_EQ(h, -1) << name;
    EXPECT_EQ(dos->LastDosError(), error) << name;
  }
}

TEST_F(DosTest, ADirectoryReadAsAFileIsAccessDenied) {
  std::filesystem::create_directories(c("SUB"));
  // 256 is the smallest buffer that FileLineCount takes, so the 75 below comes from the directory
  // and not from the buffer.
  std::string buffer(256, ' ');
  int stage = -1;
  dos->FileCopy("SUB", "COPY.TXT", buffer, stage);
  EXPECT_EQ(dos->LastDosError(), 75);
  EXPECT_EQ(stage, 1) << "the source is what failed";
  // The copy stopped at the source, so not even an empty destination may be there.
  EXPECT_FALSE(HostExists(c("COPY.TXT")));
  EXPECT_EQ(dos->FileLineCount("sub", buffer), -1);
  EXPECT_EQ(dos->LastDosError(), 75);
  std::string text;
  EXPECT_FALSE(dos->ReadTextFile("SUB", text));
  EXPECT_EQ(dos->LastDosError(), 75);
}

TEST_F(DosTest, FileWriteAndCreate) {
  WriteHostFile(c("OLD.TXT"), "old contents");
  dos->FileCreate("old.txt");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(ReadHostFile(c("OLD.TXT")), "") << "an existing file is truncated, in its own spelling";
  dos->FileCreate("New.Txt");
  EXPECT_TRUE(HostExists(c("New.Txt"))) << "a new name is created as given";
  int h = -1;
  // Created as New.Txt, opened as NEW.TXT: the search ignores case, while the host keeps the
  // spelling used at creation.
  dos->FileOpen("NEW.TXT", h);
  dos->FileWrite(h, "hello", 5);
  EXPECT_EQ(dos->LastDosError(), 0);
  // A count of zero is refused with 83, as in FileRead, and the five bytes already written stay as
  // they are.
  dos->FileWrite(h, "x", 0);
  EXPECT_EQ(dos->LastDosError(), 83);
  dos->FileClose(h);
  EXPECT_EQ(ReadHostFile(c("New.Txt")), "hello");

  dos->FileCreate("C:\\NODIR\\X.TXT");
  EXPECT_EQ(dos->LastDosError(), 76);
  WriteHostFile(c("RO.TXT"), "keep");
  chmod(c("RO.TXT").c_str(), 0444);
  // FileCreate tells the read-only file, 87, from the directory below, 75. FileOpen gives 75 for
  // both.
  dos->FileCreate("RO.TXT");
  EXPECT_EQ(dos->LastDosError(), 87) << "a read-only file is in the way";
  EXPECT_EQ(ReadHostFile(c("RO.TXT")), "keep");
  std::filesystem::create_directories(c("DIR"));
  dos->FileCreate("DIR");
  EXPECT_EQ(dos->LastDosError(), 75);
}

TEST_F(DosTest, FileWriteOntoAFullDiskGives61) {
  int h = -1;
  dos->FileCreate("BIG.TXT");
  dos->FileOpen("BIG.TXT", h);
  {
    // Only 10 of the 16 bytes fit, and a write that is cut short like this must count as a full
    // disk.
    FileSizeLimit limit(10);
    dos->FileWrite(h, "0123456789ABCDEF", 16);
  }
  EXPECT_EQ(dos->LastDosError(), 61);
  dos->FileClose(h);
}

TEST_F(DosTest, FileRenameOntoAnExistingNameFailsWith58) {
  WriteHostFile(c("A.TXT"), "a");
  WriteHostFile(c("B.TXT"), "b");
  std::filesystem::create_directories(c("SUB"));
  // Renaming never replaces a file: b.txt matches B.TXT, which keeps its contents.
  dos->FileRename("A.TXT", "b.txt");
  EXPECT_EQ(dos->LastDosError(), 58);
  EXPECT_EQ(ReadHostFile(c("B.TXT")), "b");
  dos->FileRename("NONE.TXT", "C.TXT");
  EXPECT_EQ(dos->LastDosError(), 53);
  // A rename cannot cross drives and gives 74, but it may move a file to another folder of the
  // same drive, as the next call does.
  dos->FileRename("A.TXT", "D:\\A.TXT");
  EXPECT_EQ(dos->LastDosError(), 74);
  dos->FileRename("A.TXT", "SUB\\MOVED.TXT");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(ReadHostFile(c("SUB/MOVED.TXT")), "a");
  // The new name finds the very file being renamed. That must not count as an existing name as
  // long as the spelling differs; with the same spelling it is error 58, as the loop below checks.
  dos->FileRename("SUB\\MOVED.TXT", "SUB\\Moved.txt");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_TRUE(HostExists(c("SUB/Moved.txt"))) << "a rename may change only the spelling";
  EXPECT_FALSE(HostExists(c("SUB/MOVED.TXT")));
  // The same name, also with the dot that ends a name without extension.
  WriteHostFile(c("SUB/NOEXT"), "n");
  for (const auto& [from, to] : {std::pair{"SUB\\Moved.txt", "SUB\\Moved.txt"}, {"SUB\\NOEXT", "SUB\\NOEXT."}}) {
    dos->FileRename(from, to);
    EXPECT_EQ(dos->LastDosError(), 58) << to;
  }
  dos->FileRename("SUB\\NOEXT", "SUB\\NoExt.");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_TRUE(HostExists(c("SUB/NoExt"))) << "the dot is no part of the host name";
  std::string text;
  EXPECT_TRUE(dos->ReadTextFile("SUB\\NOEXT", text));
}

TEST_F(DosTest, FileDelete) {
  WriteHostFile(c("A.TXT"), "a");
  dos->FileDelete("a.txt");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_FALSE(HostExists(c("A.TXT")));
  dos->FileDelete("a.txt");
  EXPECT_EQ(dos->LastDosError(), 53);
}

// One row of the copy table. The stage says how far FileCopy got: 0 if the buffer was refused, 1
// if the source failed, 2 once the destination is reached. A successful copy also ends with 2, so
// only the error tells success from failure there.
struct CopyCase {
  const char* name;
  const char* source;
  const char* destination;
  int bufferSize;
  int stage;
  int error;
};

TEST_F(DosTest, FileCopyStages) {
  WriteHostFile(c("SRC.TXT"), std::string(1000, 's'));
  // 64 and 65 are the two sides of the buffer limit: 64 is refused with 83, 65 is enough. The last
  // row copies 1000 bytes as 15 pieces of 65 and a short one of 25.
  const CopyCase cases[] = {
      {"buffer too short", "SRC.TXT", "DST.TXT", 64, 0, 83},
      {"missing source", "NONE.TXT", "DST.TXT", 100, 1, 53},
      {"missing destination folder", "SRC.TXT", "NODIR\\DST.TXT", 100, 2, 76},
      {"success", "SRC.TXT", "D:\\DST.TXT", 65, 2, 0},
  };
  for (const auto& k : cases) {
    std::string buffer(k.bufferSize, ' ');
    int stage = -1;
    dos->FileCopy(k.source, k.destination, buffer, stage);
    EXPECT_EQ(stage, k.stage) << k.name;
    EXPECT_EQ(dos->LastDosError(), k.error) << k.name;
  }
  EXPECT_EQ(ReadHostFile(tmp / "d/DST.TXT"), std::string(1000, 's'));
  struct stat a {}, b {};
  stat(c("SRC.TXT").c_str(), &a);
  stat((tmp / "d/DST.TXT").c_str(), &b);
  EXPECT_EQ(a.st_mtime, b.st_mtime) << "the copy keeps the source's time stamp";
}

TEST_F(DosTest, FileCopyOntoItselfKeepsTheFile) {
  WriteHostFile(c("SELF.TXT"), "precious");
  std::string buffer(100, ' ');
  int stage = -1;
  // Both names lead to one file. Truncating the destination first would empty the source before it
  // was read, so the copy is refused with 75.
  dos->FileCopy("SELF.TXT", "c:\\self.txt", buffer, stage);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(dos->LastDosError(), 75);
  EXPECT_EQ(ReadHostFile(c("SELF.TXT")), "precious");
}

TEST_F(DosTest, FileCopyOntoAFullDiskLeavesNoPartialFileAndTheOldOneIntact) {
  WriteHostFile(c("SRC.TXT"), std::string(5000, 's'));
  WriteHostFile(c("OLD.TXT"), "old");
  std::string buffer(512, ' ');
  // The first 512-byte piece fits below the limit of 1000, the second does not, so the copy breaks
  // off halfway. NEW.TXT must then be gone, and OLD.TXT must not have been touched.
  for (const char* dest : {"NEW.TXT", "OLD.TXT"}) {
    int stage = -1;
    {
      FileSizeLimit limit(1000);
      dos->FileCopy("SRC.TXT", dest, buffer, stage);
    }
    EXPECT_EQ(dos->LastDosError(), 61) << dest;
    EXPECT_EQ(stage, 2) << dest;
  }
  EXPECT_FALSE(HostExists(c("NEW.TXT")));
  EXPECT_EQ(ReadHostFile(c("OLD.TXT")), "old");
  // rfind with position 0 tests whether the name starts with .ks-, the prefix that marks a
  // temporary file.
  for (const auto& e : std::filesystem::directory_iterator(tmp / "c"))
    EXPECT_EQ(e.path().filename().string().rfind(".ks-", 0), std::string::npos) << "no temporary file left";
}

TEST_F(DosTest, FileLineCountCounts) {
  // A carriage return ends a line, a line feed alone does not: "a\nb\n" is one line, "a\rb" two.
  // Text after the last return adds a line, but mere line feeds do not, hence 1 for "abc\r\n\n\n".
  // Without a return, any file that is not empty has one line.
  const std::pair<std::string, int> cases[] = {
      {"", 0},          {"abc", 1},         {"abc\r\n", 1},      {"abc\r\ndef", 2}, {"\r\n\r\n", 2},
      {"abc\r\n\n\n", 1}, {"a\nb\n", 1},    {"\n\n", 1},         {"a\rb", 2},
      {std::string(300, 'x') + "\r\n" + std::string(300, 'y'), 2},
      {std::string(255, 'x') + "\r" + "\n", 1} /* the LF starts the next chunk */,
  };
  // The file is read in chunks of this size. In the last row 255 letters and the CR fill the first
  // chunk exactly, and the LF that opens the second must not pass for new text. The row before it
  // has lines longer than a chunk.
  std::string buffer(256, ' ');
  for (const auto& [text, lines] : cases) {
    WriteHostFile(c("T.TXT"), text);
    EXPECT_EQ(dos->FileLineCount("T.TXT", buffer), lines) << '"' << text.substr(0, 20) << '"';
    EXPECT_EQ(dos->LastDosError(), 0);
  }
  EXPECT_EQ(dos->FileLineCount("NONE.TXT", buffer), -1);
  EXPECT_EQ(dos->LastDosError(), 53);
  std::string small(255, ' ');
  EXPECT_EQ(dos->FileLineCount("T.TXT", small), -1);
  EXPECT_EQ(dos->LastDosError(), 83);
}

TEST_F(DosTest, WriteTextFileThroughALinkToALongHostName) {
  // Host file systems commonly allow 255 bytes for a name. With 250 in use, a temporary name made
  // by lengthening the target's would not fit.
  const std::string longName(250, 'n');
  WriteHostFile(c(longName), "old");
  ASSERT_EQ(symlink(c(longName).c_str(), c("L.TXT").c_str()), 0);
  EXPECT_TRUE(dos->WriteTextFile("L.TXT", "new")) << dos->LastDosError();
  EXPECT_EQ(ReadHostFile(c(longName)), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(c("L.TXT"))) << "the link stays, its target is replaced";
}

// The old file takes its backup name only after the new text is written: a
// write that fails, or a backup name that cannot be used, changes no file.
TEST_F(DosTest, WriteTextFileWithABackupName) {
  // Restores the starting state for a scenario. Mode 0750 is not what a new file would normally
  // get, so finding it later shows that it was carried over; remove_all clears GO.BAK even if it
  // is a directory.
  const auto setUp = [&] {
    WriteHostFile(c("GO.BAT"), "old");
    chmod(c("GO.BAT").c_str(), 0750);
    std::filesystem::remove_all(c("GO.BAK"));
    WriteHostFile(c("GO.BAK"), "older");
  };
  setUp();
  EXPECT_TRUE(dos->WriteTextFile("GO.BAT", "new", true, "GO.BAK")) << dos->LastDosError();
  EXPECT_EQ(ReadHostFile(c("GO.BAT")), "new");
  EXPECT_EQ(ReadHostFile(c("GO.BAK")), "old");
  struct stat st {};
  stat(c("GO.BAT").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0750u) << "the new file keeps the old one's permissions";

  setUp();
  {
    // Two bytes fit and eight are needed, so the text itself fails, before the backup name is
    // touched. LastFailureWasBackup() therefore stays false.
    FileSizeLimit limit(2);
    EXPECT_FALSE(dos->WriteTextFile("GO.BAT", "new text", true, "GO.BAK"));
  }
  EXPECT_EQ(dos->LastDosError(), 61);
  EXPECT_FALSE(dos->LastFailureWasBackup());
  EXPECT_EQ(ReadHostFile(c("GO.BAT")), "old");
  EXPECT_EQ(ReadHostFile(c("GO.BAK")), "older");

  setUp();
  // A directory in place of GO.BAK cannot be replaced by a file, so this time the backup step
  // fails, and LastFailureWasBackup() is how a caller tells the two apart.
  std::filesystem::remove(c("GO.BAK"));
  std::filesystem::create_directory(c("GO.BAK"));
  EXPECT_FALSE(dos->WriteTextFile("GO.BAT", "new", true, "GO.BAK"));
  EXPECT_EQ(dos->LastDosError(), 75);
  EXPECT_TRUE(dos->LastFailureWasBackup());
  EXPECT_EQ(ReadHostFile(c("GO.BAT")), "old");
  EXPECT_TRUE(std::filesystem::is_directory(c("GO.BAK")));
  for (const auto& entry : std::filesystem::directory_iterator(c("")))
    EXPECT_EQ(entry.path().filename().string().rfind(".ks-", 0), std::string::npos) << "no temporary file is left";

  // A new file has nothing to keep: the backup name is left alone.
  std::filesystem::remove_all(c("GO.BAK"));
  WriteHostFile(c("GO.BAK"), "older");
  EXPECT_TRUE(dos->WriteTextFile("NEW.BAT", "new", true, "NEW.BAK"));
  EXPECT_TRUE(dos->WriteTextFile("GO2.BAT", "new", true, "GO.BAK"));
  EXPECT_EQ(ReadHostFile(c("GO.BAK")), "older");
  EXPECT_FALSE(HostExists(c("NEW.BAK")));

  // A link moves aside as it is, and the new text takes its name.
  WriteHostFile(c("TARGET.TXT"), "target");
  // With a backup name the link itself is renamed to L.BAK. Without one, a save goes through the
  // link and replaces the target's text.
  ASSERT_EQ(symlink(c("TARGET.TXT").c_str(), c("L.TXT").c_str()), 0);
  EXPECT_TRUE(dos->WriteTextFile("L.TXT", "new", true, "L.BAK"));
  EXPECT_TRUE(std::filesystem::is_symlink(c("L.BAK")));
  EXPECT_EQ(ReadHostFile(c("L.TXT")), "new");
  EXPECT_EQ(ReadHostFile(c("TARGET.TXT")), "target");
}

// A file far larger than any text or settings file is refused, not read
// into memory.
TEST_F(DosTest, ReadTextFileRefusesAHugeFile) {
  WriteHostFile(c("KS.INI"), "x");
  std::filesystem::resize_file(c("KS.INI"), std::uintmax_t{1} << 40);  // sparse: takes no disk
  // The old contents show that a refused read empties the string, so a caller cannot take stale
  // text for the file's.
  std::string s = "old";
  EXPECT_FALSE(dos->ReadTextFile("KS.INI", s));
  EXPECT_EQ(dos->LastDosError(), 7);
  EXPECT_TRUE(s.empty());
}

// A backup name that is the file itself would take the file away with the
// move: the save stops before anything changes.
TEST_F(DosTest, WriteTextFileRefusesABackupThatIsTheFileItself) {
  std::filesystem::create_directory(c("SUB"));
  // One spelling differs only in case, the other takes a detour through SUB, so comparing the
  // names as given would not be enough.
  for (const char* backup : {"go.bat", "SUB\\..\\GO.BAT"}) {
    SCOPED_TRACE(backup);
    WriteHostFile(c("GO.BAT"), "old");
    EXPECT_FALSE(dos->WriteTextFile("GO.BAT", "new", true, backup));
    EXPECT_EQ(dos->LastDosError(), 75);
    EXPECT_TRUE(dos->LastFailureWasBackup());
    EXPECT_EQ(ReadHostFile(c("GO.BAT")), "old");
  }
  // GO.BAT a link to its own backup name.
  std::filesystem::remove(c("GO.BAT"));
  WriteHostFile(c("GO.BAK"), "old text");
  // Moving this link onto GO.BAK would replace the only copy of the text with a link that points
  // to itself.
  ASSERT_EQ(symlink("GO.BAK", c("GO.BAT").c_str()), 0);
  EXPECT_FALSE(dos->WriteTextFile("GO.BAT", "new", true, "GO.BAK"));
  EXPECT_TRUE(dos->LastFailureWasBackup());
  EXPECT_EQ(ReadHostFile(c("GO.BAK")), "old text");
  EXPECT_EQ(ReadHostFile(c("GO.BAT")), "old text");
}

// A file and its backup name as two hard links to one file (what a save
// whose last step failed leaves): the backup keeps the old text.
TEST_F(DosTest, WriteTextFileWithABackupThatIsAHardLinkToTheFile) {
  WriteHostFile(c("GO.BAT"), "old text");
  // Here both names are one file as well, yet the save must go through. Renaming one hard link
  // onto another of the same file does nothing and reports success, so the move alone does not
  // separate the two names.
  ASSERT_EQ(link(c("GO.BAT").c_str(), c("GO.BAK").c_str()), 0);
  EXPECT_TRUE(dos->WriteTextFile("GO.BAT", "new", true, "GO.BAK")) << dos->LastDosError();
  EXPECT_EQ(ReadHostFile(c("GO.BAT")), "new");
  EXPECT_EQ(ReadHostFile(c("GO.BAK")), "old text");
  for (const auto& entry : std::filesystem::directory_iterator(c("")))
    EXPECT_EQ(entry.path().filename().string().rfind(".ks-", 0), std::string::npos) << "no temporary name is left";
}

// Written with or without waiting for the disk, a replacement that fails
// leaves the old file, and one that succeeds keeps its permissions.
TEST_F(DosTest, WriteTextFileOntoAFullDiskKeepsTheOldFile) {
  for (const bool waitForDisk : {true, false}) {
    SCOPED_TRACE(waitForDisk ? "flushed" : "lazy");
    // Each pass starts afresh, because the one before leaves "new+more" in the file.
    WriteHostFile(c("KS.INI"), "old settings");
    chmod(c("KS.INI").c_str(), 0640);
    {
      FileSizeLimit limit(4);
      EXPECT_FALSE(dos->WriteTextFile("KS.INI", "new settings that do not fit", waitForDisk));
    }
    EXPECT_EQ(dos->LastDosError(), 61);
    EXPECT_EQ(ReadHostFile(c("KS.INI")), "old settings");
    EXPECT_TRUE(dos->WriteTextFile("KS.INI", "new", waitForDisk));
    EXPECT_EQ(ReadHostFile(c("KS.INI")), "new");
    struct stat st {};
    stat(c("KS.INI").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions are kept";
    EXPECT_TRUE(dos->AppendTextFile("KS.INI", "+more"));
    std::string back;
    EXPECT_TRUE(dos->ReadTextFile("ks.ini", back));
    EXPECT_EQ(back, "new+more");
    for (const auto& entry : std::filesystem::directory_iterator(c("")))
      EXPECT_EQ(entry.path().filename().string().rfind(".ks-", 0), std::string::npos) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace ks::test
