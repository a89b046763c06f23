/*
 * Exercises the drive side of the Dos services on real temporary folders: the current drive and
 * directory, the drive map and its settings, searches, and the printer targets. Many tests change
 * the fixture's config and call restart(), which builds a new Dos from it and destroys the old
 * one. Service calls report through LastDosError(), which a later call overwrites, so it is read
 * directly after the call it belongs to.
 */
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "console/platform/host_fs.h"
#include "dos_fixture.h"

namespace ks::test {
namespace {

TEST_F(DosTest, StartsOnTheDriveHoldingTheStartFolder) {
  EXPECT_EQ(dos->DriveCurrent(), 'C');
  EXPECT_EQ(dos->DirCurrent(""), "\\");
  std::filesystem::create_directories(tmp / "d/WORK/DEEP");
  // This folder lies below the one mapped as D:, so D: becomes current and the remainder,
  // WORK/DEEP, becomes its directory, while C: stays at its root.
  config.startFolder = tmp / "d/WORK/DEEP";
  restart();
  EXPECT_EQ(dos->DriveCurrent(), 'D');
  EXPECT_EQ(dos->DirCurrent(""), "\\WORK\\DEEP");
  EXPECT_EQ(dos->DirCurrent("c"), "\\");
  config.startFolder = tmp / "outside";
  restart();
  EXPECT_EQ(dos->DriveCurrent(), 'C') << "outside every drive: the lowest letter, at its root";
  EXPECT_EQ(dos->DirCurrent(""), "\\");
}

TEST_F(DosTest, DirectoriesAndDrives) {
  dos->DirMake("C:\\BATCH");
  EXPECT_EQ(dos->LastDosError(), 0);
  dos->DirMake("C:\\batch");
  EXPECT_EQ(dos->LastDosError(), 75) << "exists already";
  dos->DirMake("C:\\NONE\\SUB");
  EXPECT_EQ(dos->LastDosError(), 76);
  dos->DirChange("batch");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(dos->DirCurrent("C"), "\\BATCH");
  // A bare name goes to the current directory, which is C:\BATCH since the DirChange above.
  dos->FileCreate("IN.BAT");
  EXPECT_TRUE(HostExists(c("BATCH/IN.BAT")));
  // Three steps up from a directory one level deep: the surplus steps stop at the root and do not
  // leave the drive's folder.
  dos->DirChange("..\\..\\..");
  EXPECT_EQ(dos->DirCurrent("C"), "\\");
  dos->DirChange("NOWHERE");
  EXPECT_EQ(dos->LastDosError(), 76);

  dos->DriveSet("d");
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(dos->DriveCurrent(), 'D');
  // An empty name and an unmapped letter fail with different errors, 82 and 77, and neither moves
  // the current drive away from D:.
  dos->DriveSet("");
  EXPECT_EQ(dos->LastDosError(), 82);
  dos->DriveSet("Q");
  EXPECT_EQ(dos->LastDosError(), 77);
  EXPECT_EQ(dos->DriveCurrent(), 'D');
  // The empty string cannot be mistaken for a root directory, which reads as a single backslash.
  EXPECT_EQ(dos->DirCurrent("Q"), "");
  EXPECT_EQ(dos->LastDosError(), 77);
}

TEST_F(DosTest, WithoutDrivesTheStartFolderIsDriveC) {
  // This configuration maps no drive, so the start folder itself becomes C: and the file made
  // there shows up in tmp/d on the host.
  DosConfig bare;
  bare.startFolder = tmp / "d";
  Dos d(bare);
  EXPECT_EQ(d.DriveCurrent(), 'C');
  d.FileCreate("X.TXT");
  EXPECT_TRUE(HostExists(tmp / "d/X.TXT"));
}

TEST_F(DosTest, DriveLastStopsAtTheFirstGap) {
  std::filesystem::create_directories(tmp / "f");
  // With C, D and F mapped, E is the gap: seen from C: the last drive is D:, seen from F: it is
  // F:, so the answer depends on the current drive.
  config.drives['F'] = tmp / "f";
  restart();
  EXPECT_EQ(dos->DriveLast(), 'D');
  EXPECT_EQ(dos->DriveCurrent(), 'C');
  dos->DriveSet("F");
  EXPECT_EQ(dos->DriveLast(), 'F');
}

TEST_F(DosTest, DriveReadyProbesAndLeavesNothingBehind) {
  // An empty name stands for the current drive, and a letter may carry its colon.
  EXPECT_EQ(dos->DriveReady(""), -1);
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(dos->DriveReady("d:"), -1);
  EXPECT_FALSE(HostExists(c("LIKE-WOW.MAN")));
  EXPECT_FALSE(HostExists(tmp / "d/LIKE-WOW.MAN"));
  EXPECT_EQ(dos->DriveReady("Q"), 0);
  EXPECT_EQ(dos->LastDosError(), 77);

  // A file that already has the probe's name belongs to the user, so the probe may neither
  // overwrite nor delete it, and the drive still counts as ready.
  WriteHostFile(c("LIKE-WOW.MAN"), "a user's own file");
  EXPECT_EQ(dos->DriveReady("C"), -1);
  EXPECT_EQ(ReadHostFile(c("LIKE-WOW.MAN")), "a user's own file");

  // The current directory of the drive vanished under it.
  std::filesystem::create_directories(tmp / "d/GONE");
  // The directory has to exist when it is made current. Once it is removed, the drive reports 77
  // although its root folder is still there.
  dos->DirChange("D:\\GONE");
  std::filesystem::remove(tmp / "d/GONE");
  EXPECT_EQ(dos->DriveReady("D"), 0);
  EXPECT_EQ(dos->LastDosError(), 77);
}

TEST_F(DosTest, DriveReadyOnAReadOnlyFolderIsWriteProtected) {
  const std::string folder = tmp / "d";
  DosConfig cfg = config;
  int rc = RunOnReadOnlyFolder(folder, [&] {
    Dos inner(cfg);
    const int ready = inner.DriveReady("D");
    // Folds both conditions into one exit value: 0 only if the drive is not ready and the error is
    // 70, not the 77 of a drive that is not there.
    return ready == 0 && inner.LastDosError() == 70 ? 0 : 1;
  });
  // This 77 is the helper's result for a refused mount, not the service error 77. The lambda
  // returns only 0 or 1, so the two cannot be confused.
  if (rc == 77) GTEST_SKIP() << "this machine allows no private read-only mount (unshare/mount refused)";
  EXPECT_EQ(rc, 0);
}

TEST_F(DosTest, DriveFreeAndVersion) {
  EXPECT_GT(dos->DriveFree("C"), 0);
  EXPECT_LE(dos->DriveFree(""), INT32_MAX);
  EXPECT_EQ(dos->DriveFree("Q"), 0);
  EXPECT_EQ(dos->LastDosError(), 77);
  // 622 is reported when the configuration names no version. The call also clears the 77 left by
  // DriveFree("Q").
  EXPECT_EQ(dos->DosVersion(), 622);
  EXPECT_EQ(dos->LastDosError(), 0);
}

TEST(DosConfigTest, ReadsDrivesVersionAndPrinterFromTheEnvironment) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "c");
  std::filesystem::create_directories(tmp / "data");
  // The list mixes the accepted forms: blanks around an entry, a lower-case letter, and a relative
  // folder, which is taken from the folder passed to FromLookup, so D=data becomes tmp/data. The
  // entry "bad" has no equals sign and is dropped.
  std::map<std::string, std::string> env = {
      {"KS_DRIVES", " c=" + tmp.path() + "/c ; D=data;bad;X=" + tmp.path() + "/missing"},
      {"KS_DOS_VERSION", "210"},
      {"KS_PRINTER", "/dev/null"},
  };
  auto lookup = [&](const std::string& n) -> std::optional<std::string> {
    auto it = env.find(n);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  DosConfig cfg = DosConfig::FromLookup(lookup, tmp.path(), tmp / "prog");
  // C, D and X: parsing does not check that a folder exists. Dos itself leaves out X, hence the 77
  // below.
  EXPECT_EQ(cfg.drives.size(), 3u);
  EXPECT_EQ(cfg.drives['D'], tmp.path() + "/data");
  EXPECT_EQ(cfg.dosVersion, 210);
  EXPECT_EQ(cfg.printer, "/dev/null");
  Dos dos(cfg);
  EXPECT_EQ(dos.DosVersion(), 210);
  dos.DriveSet("X");
  EXPECT_EQ(dos.LastDosError(), 77) << "a folder that does not exist maps no drive";

  // The lookup captures env by reference, so clearing the map makes the second call see no
  // settings at all, and the defaults show.
  env.clear();
  DosConfig plain = DosConfig::FromLookup(lookup, tmp / "c", tmp / "prog");
  EXPECT_EQ(plain.drives.size(), 1u);
  EXPECT_EQ(plain.drives['C'], tmp / "c");
  EXPECT_EQ(plain.dosVersion, 622);
  EXPECT_EQ(plain.printer, "|lp");
}

TEST(DosConfigTest, KsDosVersionTakesOnlyAPlainNumber) {
  // Blanks around a number are ignored; everything else falls back to 622. "6.22" therefore gives
  // 622 through the fallback and not by being read, and 99999 is refused as out of range.
  const std::pair<const char*, int> cases[] = {
      {"210", 210}, {" 330 ", 330}, {"6.22", 622}, {"3x", 622}, {"", 622}, {"0", 622}, {"-5", 622}, {"99999", 622},
  };
  for (const auto& [value, version] : cases) {
    auto lookup = [&](const std::string& n) -> std::optional<std::string> {
      if (n == "KS_DOS_VERSION") return std::string(value);
      return std::nullopt;
    };
    EXPECT_EQ(DosConfig::FromLookup(lookup, "/", "").dosVersion, version) << '"' << value << '"';
  }
}

TEST_F(DosTest, AMissingPrinterDeviceIsOffLineAndNeverCreated) {
  // The process number keeps the name apart from real devices and from test runs going on at the
  // same time.
  const std::string device = "/dev/ks-no-such-printer-" + std::to_string(getpid());
  config.printer = device;
  restart();
  // 7 is neither of the two results, 0 and -1, so the check below shows that PrinterWrite has set
  // the variable.
  int result = 7;
  dos->PrinterWrite(1, "text", result);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(dos->PrinterLine("line"));
  const bool created = HostExists(device);
  if (created) std::filesystem::remove(device);
  EXPECT_FALSE(created) << "no file is made in /dev";
  config.printer = "/dev/null";
  restart();
  dos->PrinterWrite(1, "text", result);
  EXPECT_EQ(result, -1) << "an existing device is written";
}

TEST_F(DosTest, ProgramPathThroughTheDriveMap) {
  EXPECT_EQ(dos->ProgramPath(), "C:\\KS\\KSEDITOR");
  WriteHostFile(tmp / "outside/bin/kseditor", "");
  // The program now lies on no configured drive, so its folder is mapped as Z:, and the path keeps
  // the host's lower-case spelling.
  config.programFile = tmp / "outside/bin/kseditor";
  restart();
  EXPECT_EQ(dos->ProgramPath(), "Z:\\kseditor");
  EXPECT_EQ(dos->FileExists("Z:\\KSEDITOR"), -1) << "the program's folder is drive Z:";

  // Inside drive C but too deep for "...\\KSEDITOR.INI" to be a DOS name.
  const std::string deep = "PROGRAMS/KESTRA-COMPANION-TOOLS/EDITOR-BIN/X86-64";  // 49 characters
  WriteHostFile(c(deep + "/KSEDITOR"), "");
  WriteHostFile(c(deep + "/KSEDITOR.INI"), "ini");
  config.programFile = c(deep + "/KSEDITOR");
  restart();
  EXPECT_EQ(dos->ProgramPath(), "Z:\\KSEDITOR");
  std::string s;
  EXPECT_TRUE(dos->ReadTextFile("Z:\\KSEDITOR.INI", s));
  WriteHostFile(c("SHALLOW/KSEDITOR"), "");
  config.programFile = c("SHALLOW/KSEDITOR");
  restart();
  EXPECT_EQ(dos->ProgramPath(), "C:\\SHALLOW\\KSEDITOR");
}

TEST_F(DosTest, SearchesCountAndNameFilesAndDirectories) {
  WriteHostFile(c("B/ONE.BAT"), "");
  WriteHostFile(c("B/TWO.BAT"), "");
  WriteHostFile(c("B/A_VERY_LONG_NAME.BAT"), "");
  WriteHostFile(c("B/README"), "");
  WriteHostFile(c("B/.hidden.bat"), "");
  std::filesystem::create_directories(c("B/SUB.BAT"));
  std::filesystem::create_directories(c("B/.git"));
  // Four files: ONE, TWO, the long name and .hidden.bat, since case is ignored; SUB.BAT is a
  // folder. The next search adds README and gives five.
  EXPECT_EQ(dos->FileCount("B\\*.BAT"), 4);
  EXPECT_EQ(dos->FileCount("B\\*.*"), 5);
  EXPECT_EQ(dos->FileCount("B\\*"), 1) << "a star alone matches names without extension";
  EXPECT_EQ(dos->FileCount("B\\T?O.BAT"), 1);
  EXPECT_EQ(dos->FileCount("B\\*.TXT"), 0);
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(dos->FileCount("NONE\\*.*"), 0);
  EXPECT_EQ(dos->LastDosError(), 76);
  std::string table;
  dos->FileNames("B\\*.BAT", table);
  // Each name fills a field of 12 characters, padded with blanks or cut off. The long name is cut
  // to A_VERY_LONG_ and runs straight into ONE.BAT, while FileNameList keeps it whole.
  EXPECT_EQ(table, ".hidden.bat A_VERY_LONG_ONE.BAT     TWO.BAT     ");
  EXPECT_EQ(dos->FileNameList("B\\*.BAT")[1], "A_VERY_LONG_NAME.BAT");
  dos->FileNames("B\\*.TXT", table);
  // FileNames reports 53 when nothing matches, where FileCount returns 0 without an error.
  EXPECT_EQ(dos->LastDosError(), 53);
  ASSERT_EQ(symlink(c("B").c_str(), c("B/LOOP").c_str()), 0);
  EXPECT_EQ(dos->DirCount("B\\*.*"), 1) << "dot names and links are not counted";
  dos->DirNames("B\\*.*", table);
  EXPECT_EQ(table, "SUB.BAT     ");
}

TEST_F(DosTest, PrinterWriteAppendsToAFileTarget) {
  int result = 0;
  dos->PrinterWrite(1, " \r", result);
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(dos->PrinterLine("LINE"));
  EXPECT_EQ(ReadHostFile(tmp / "printer.out"), " \rLINE\r\n");
  // Printing nothing still succeeds, while number 2 names no printer and gives 0.
  dos->PrinterWrite(1, "", result);
  EXPECT_EQ(result, -1);
  dos->PrinterWrite(2, "x", result);
  EXPECT_EQ(result, 0);
  config.printer = tmp / "no/such/folder/lpt";
  restart();
  dos->SetDosError(5);
  dos->PrinterWrite(1, "abc", result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dos->LastDosError(), 5) << "the printer leaves the service error alone";
}

// A spooler's fifo, or a link to a device, takes the print-out as it is.
TEST_F(DosTest, PrinterWritesToAFifoAndThroughALinkToADevice) {
  const std::string fifo = tmp / "spool";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The spooler's end, open before the job starts, read once it is over.
  const int spooler = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // O_NONBLOCK lets the open return though nothing writes to the fifo yet; a blocking one would
  // hang the test here.
  ASSERT_GE(spooler, 0);
  config.printer = fifo;
  restart();
  int result = 0;
  dos->PrinterWrite(1, "hello", result);
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(dos->PrinterLine("LINE"));
  restart();
  char spooled[64];
  const ssize_t n = ::read(spooler, spooled, sizeof spooled);
  ::close(spooler);
  // A failed read gives -1, which must not be converted to a huge length; it becomes an empty
  // string and a plain mismatch.
  EXPECT_EQ(std::string(spooled, n > 0 ? static_cast<std::size_t>(n) : 0), "helloLINE\r\n");
  std::filesystem::create_symlink("/dev/null", tmp / "lpt1");
  config.printer = tmp / "lpt1";
  restart();
  dos->PrinterWrite(1, "x", result);
  EXPECT_EQ(result, -1);
}

// A fifo that no spooler reads is a printer that is off line: the program
// never waits for a reader.
TEST_F(DosTest, AFifoWithoutASpoolerIsOffLine) {
  const std::string fifo = tmp / "spool";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  config.printer = fifo;
  restart();
  // The child takes the risk of waiting, so a blocked write ends with its alarm and does not hang
  // the test run. It leaves through _exit, so it never returns into the rest of the tests.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);  // a wait for a reader ends the child here
    int result = 7;
    dos->PrinterWrite(1, "hello", result);
    ::_exit(result == 0 && !dos->PrinterLine("LINE") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "the printer waited for a spooler";
  // The exit status has a meaning only after a normal exit; for a child killed by the alarm, -1
  // takes its place.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST_F(DosTest, PrinterCommandGetsTheJobOnItsInput) {
  // The leading bar makes the remainder a command line that receives the job on its standard
  // input.
  config.printer = "|cat > " + (tmp / "job.txt");
  restart();
  int result = 0;
  dos->PrinterWrite(1, " \r", result);
  EXPECT_EQ(result, -1);
  dos->PrinterLine("one");
  // The job must be ended before job.txt is read, since the command may not have written
  // everything until it finishes.
  EXPECT_TRUE(dos->PrinterEndJob());
  EXPECT_EQ(ReadHostFile(tmp / "job.txt"), " \rone\r\n");
  config.printer = "|cat >/dev/null; exit 3";  // a spooler that refuses the job after reading it
  restart();
  // The line is accepted because the command reads it; the refusal shows only in exit status 3,
  // which PrinterEndJob turns into false.
  EXPECT_TRUE(dos->PrinterLine("one"));
  EXPECT_FALSE(dos->PrinterEndJob());
  config.printer = "|ks-no-such-spooler-command";
  restart();
  dos->PrinterWrite(1, " \r", result);
  EXPECT_EQ(result, 0) << "a command that cannot start is a printer off line";
}

}  // namespace
}  // namespace ks::test
