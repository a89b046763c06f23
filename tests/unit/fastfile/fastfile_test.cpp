/*
 * Checks line cutting, character counting, path splitting, and the loading and saving of line
 * arrays against a temporary folder mapped as drive C. A load takes two calls in order:
 * LoadFileBuffer reads the file and returns its line count, then LinesFromBuffer fills an array
 * that the caller has sized from that count. Lines start at element 1, so an array needs one
 * element more than it has lines. Results of loads and saves are read from the Dos object that
 * FastFile was built on, through LastDosError.
 */
#include "editor/fastfile/fastfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "editor/strrest/strrest.h"
#include "support/temp_drives.h"

namespace ks::test {
namespace {

using namespace std::string_literals;

// The pieces are listed without their line ends; their number is also the count that
// CountImageLines must return.
struct CutCase {
  std::string image;
  std::vector<std::string> lines;
};

TEST(LineCutting, EveryRule) {
  // A CR ends a line and takes an LF right after it along, while an LF alone stays in the text. At
  // the end of the image zero bytes go first, then a single 0x1A: "AB\x1a\x1a" keeps one of its
  // two marks, and a 0x1A or zero byte in the middle is text. So "A\r\r\n" gives "A" and an empty
  // line.
  const CutCase cases[] = {
      {"", {}},
      {"\0\0"s, {}},
      {"\x1a", {}},
      {"ABC", {"ABC"}},
      {"X", {"X"}},
      {"AB\r\n", {"AB"}},
      {"AB\r\n\r\n", {"AB", ""}},
      {"\r\n", {""}},
      {"AB\r", {"AB"}},
      {"AB\rX", {"AB", "X"}},
      {"AB\rCD\rEF\r", {"AB", "CD", "EF"}},
      {"A\r\r\n", {"A", ""}},
      {"A\n\rB\n\r", {"A\n", "B\n"}},
      {"AB\r\nCD", {"AB", "CD"}},
      {"AB\x1a", {"AB"}},
      {"AB\r\n\x1a\0"s, {"AB"}},
      {"AB\0\0\0"s, {"AB"}},
      {"A\x1a" "B", {"A\x1a" "B"}},
      {"AB\x1a\x1a", {"AB\x1a"}},
      {"A\0B"s, {"A\0B"s}},
      {"A\nB\n", {"A\nB\n"}},
      {"A\rBC\rD", {"A", "BC", "D"}},
      {"\tx \x07\r\n", {"\tx \x07"}},
      {"\r\n\r\n\r\n", {"", "", ""}},
  };
  // Both functions must agree on every image, because a caller sizes its array from the count
  // before the lines are delivered.
  for (const auto& k : cases) {
    EXPECT_EQ(CountImageLines(k.image), static_cast<int>(k.lines.size())) << testing::PrintToString(k.image);
    std::vector<std::string> got;
    // The callback receives a view, so the piece is copied into a string of its own.
    ForEachImageLine(k.image, [&](std::string_view l) { got.emplace_back(l); });
    EXPECT_EQ(got, k.lines) << testing::PrintToString(k.image);
  }
}

TEST(CountCharsAndSplitPath, Examples) {
  EXPECT_EQ(CountChars("C:\\BATCH\\NEW\\GO.BAT", "\\"), 3);
  EXPECT_EQ(CountChars("abcabc", "ab"), 4);
  // Two characters, each matched by two set members, make 2 x 2 = 4.
  EXPECT_EQ(CountChars("aa", "aa"), 4) << "each character of the set counts on its own";
  EXPECT_EQ(CountChars("", "a"), 0);
  std::vector<std::string> parts;
  // The return value counts the parts, which start at element 1; the vector has one element more.
  // Here 4 parts make 5 elements.
  EXPECT_EQ(SplitPath("C:\\BATCH\\NEW\\GO.BAT", "\\", parts), 4);
  EXPECT_EQ(parts, (std::vector<std::string>{"", "C:", "BATCH", "NEW", "GO.BAT"}));
  // Separators at either end produce empty parts, so one letter between two backslashes counts as
  // three.
  EXPECT_EQ(SplitPath("\\A\\", "\\", parts), 3);
  EXPECT_EQ(parts, (std::vector<std::string>{"", "", "A", ""}));
  EXPECT_EQ(SplitPath("a;b,c", ";,", parts), 3);
  EXPECT_EQ(SplitPath("", "\\", parts), 1);
}

class FastFileTest : public ::testing::Test {
 protected:
  FastFileTest() {
    // The start folder is also the root of the drive, so "T.TXT" and "C:\\T.TXT" reach the same
    // host file.
    std::filesystem::create_directories(tmp / "c");
    config.drives = {{'C', tmp / "c"}};
    config.startFolder = tmp / "c";
    dos = std::make_unique<Dos>(config);
    ff = std::make_unique<FastFile>(*dos);
  }
  std::string c(const std::string& rel) const { return tmp / ("c/" + rel); }

  // Loads a file into a fresh array with `spare` extra elements.
  LineArray load(const std::string& name, int spare = 200) {
    const int n = ff->LoadFileBuffer(name);
    // One element for index 0, n for the lines and the spare ones: a file of 3 lines gets 204
    // elements.
    LineArray lines(static_cast<std::size_t>(n + spare + 1));
    ff->LinesFromBuffer(lines);
    return lines;
  }

  // Declaration order matters: FastFile is built from *dos and Dos from the folder's path, and
  // members are destroyed in reverse, so each goes before what it was built on.
  TempFolder tmp;
  DosConfig config;
  std::unique_ptr<Dos> dos;
  std::unique_ptr<FastFile> ff;
};

TEST_F(FastFileTest, LoadsAFileInTwoCalls) {
  test::WriteHostFile(c("MENU.BAT"), "@ECHO OFF\r\n\tCALL X\r\n\r\nEND");  // odd size
  EXPECT_EQ(ff->LoadFileBuffer("menu.bat"), 4);
  EXPECT_EQ(dos->LastDosError(), 0);
  // Seven elements for four lines: 1 to 4 are filled, while 0, 5 and 6 must keep their text.
  LineArray lines(7, "keep");
  ff->LinesFromBuffer(lines);
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(lines, (LineArray{"keep", "@ECHO OFF", "\tCALL X", "", "END", "keep", "keep"}))
      << "elements after the last line stay as they were";
}

TEST_F(FastFileTest, LoadFailures) {
  test::WriteHostFile(c("EMPTY.TXT"), "");
  test::WriteHostFile(c("RO.TXT"), "x");
  chmod(c("RO.TXT").c_str(), 0444);
  // A read-only file fails to load with 75, although its bytes could be read.
  const std::pair<const char*, int> cases[] = {{"EMPTY.TXT", 62}, {"NONE.TXT", 53}, {"RO.TXT", 75}, {"", 64}};
  for (const auto& [name, error] : cases) {
    test::WriteHostFile(c("GOOD.TXT"), "good\r\n");
    ff->LoadFileBuffer("GOOD.TXT");  // a usable image that the failure must drop
    ff->LoadFileBuffer(name);
    EXPECT_EQ(dos->LastDosError(), error) << name;
    // Four elements would be enough for the one line of GOOD.TXT, so a leftover image would show
    // up in element 1.
    LineArray lines(4);
    ff->LinesFromBuffer(lines);
    EXPECT_EQ(lines, LineArray(4)) << name << ": no lines after a failed load";
  }
}

TEST_F(FastFileTest, TooFewElementsGives100AndChangesNothing) {
  test::WriteHostFile(c("T.TXT"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ff->LoadFileBuffer("T.TXT"), 3);
  // Three lines need elements 0 to 3, and this array ends at 2. The check comes before any
  // copying, so not even the lines that would fit are stored.
  LineArray lines = {"", "x", "y"};
  ff->LinesFromBuffer(lines);
  EXPECT_EQ(dos->LastDosError(), 100);
  EXPECT_EQ(lines, (LineArray{"", "x", "y"}));
}

TEST_F(FastFileTest, MemoryThresholds) {
  test::WriteHostFile(c("T.TXT"), std::string(100, 'x'));
  test::WriteHostFile(c("EMPTY.TXT"), "");
  struct Case {
    const char* name;
    std::int64_t stringSpace;
    std::int64_t farMemory;
    int error;
  };
  // A load needs 1280 bytes plus the file's size in both kinds of memory. For 100 bytes 1380 is
  // enough and 1379 is not: too little string space gives 14, too little far memory 7.
  const Case cases[] = {
      {"T.TXT", 1280 + 100, 1280 + 100, 0},  {"T.TXT", 1280 + 99, 1 << 20, 14},
      {"T.TXT", 1 << 20, 1280 + 99, 7},      {"EMPTY.TXT", 1279, 0, 14} /* checked before empty */,
      {"EMPTY.TXT", 1280, 0, 62},
  };
  for (const auto& k : cases) {
    ff->limits() = {k.stringSpace, k.farMemory};
    ff->LoadFileBuffer(k.name);
    EXPECT_EQ(dos->LastDosError(), k.error) << k.name << " " << k.stringSpace << " " << k.farMemory;
  }
  // Saving 3 lines of 1 byte: T = 9, an image of 10 bytes.
  test::WriteHostFile(c("OLD.TXT"), "old");
  LineArray lines = {"", "a", "b", "c"};
  ff->limits() = {1 << 20, 1280 + 9};
  ff->SaveLines("OLD.TXT", lines);
  EXPECT_EQ(dos->LastDosError(), 7);
  EXPECT_EQ(test::ReadHostFile(c("OLD.TXT")), "old") << "the file is not touched";
  // One byte more than the failing limit above, which is exactly 1280 plus the image of 10 bytes.
  ff->limits() = {1 << 20, 1280 + 10};
  ff->SaveLines("OLD.TXT", lines);
  EXPECT_EQ(dos->LastDosError(), 0);
  ff->limits() = {1 << 20, 0};
  ff->SaveLines("OLD.TXT", LineArray(5));
  EXPECT_EQ(dos->LastDosError(), 0) << "an empty text needs no memory";
}

TEST_F(FastFileTest, SavesElementsUpToTheLastNonEmptyOne) {
  // The last non-empty element is 3, so three lines are written: the empty one between A and B
  // becomes a bare CR LF, and the two at the end are dropped.
  ff->SaveLines("T.TXT", LineArray{"", "A", "", "B", "", ""});
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(test::ReadHostFile(c("T.TXT")), "A\r\n\r\nB\r\n");
  // With no text at all the file is still created, with a size of 0.
  ff->SaveLines("T.TXT", LineArray(10));
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_TRUE(test::HostExists(c("T.TXT")));
  EXPECT_EQ(test::ReadHostFile(c("T.TXT")), "");
  ff->SaveLines("T.TXT", LineArray{"", " \t trailing  ", "\x1a"});
  EXPECT_EQ(test::ReadHostFile(c("T.TXT")), " \t trailing  \r\n\x1a\r\n") << "lines are written as they are";
}

TEST_F(FastFileTest, LoadThenSaveGivesTheSameBytes) {
  const std::string text = "line 1\r\n\r\n\tline 3  \r\n";
  test::WriteHostFile(c("RT.TXT"), text);
  // The 200 spare elements are empty and must not come back as blank lines. The bytes can match
  // only because the text ends with CR LF, which a save puts after every line.
  LineArray lines = load("RT.TXT");
  ff->SaveLines("RT.TXT", lines);
  EXPECT_EQ(test::ReadHostFile(c("RT.TXT")), "line 1\r\n\r\n\tline 3  \r\n");
}

TEST_F(FastFileTest, SaveCreatesMissingFoldersOnlyForTwoBackslashes) {
  const LineArray lines = {"", "GO"};
  ff->SaveLines("C:\\NEWDIR\\GO.BAT", lines);
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(test::ReadHostFile(c("NEWDIR/GO.BAT")), "GO\r\n");
  ff->SaveLines("C:\\BATCH\\NEW\\GO.BAT", lines);
  EXPECT_EQ(dos->LastDosError(), 0);
  EXPECT_EQ(test::ReadHostFile(c("BATCH/NEW/GO.BAT")), "GO\r\n");
  // Only one backslash, so the missing folder is not made and the save fails with 76.
  ff->SaveLines("DIR\\GO.BAT", lines);
  EXPECT_EQ(dos->LastDosError(), 76);
  EXPECT_FALSE(test::HostExists(c("DIR")));
  // A file stands where the folder must be: nothing is made, nothing lost.
  test::WriteHostFile(c("FILE"), "a file");
  ff->SaveLines("C:\\FILE\\GO.BAT", lines);
  EXPECT_EQ(dos->LastDosError(), 76);
  EXPECT_EQ(test::ReadHostFile(c("FILE")), "a file");
}

TEST_F(FastFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
  const std::string old = "old text\r\nthat must survive\r\n";
  test::WriteHostFile(c("KEEP.BAT"), old);
  // 299 lines of 70 bytes plus CR LF make 21528 bytes, far beyond the limit of 1000 set below.
  LineArray lines(300, std::string(70, 'n'));
  lines[0].clear();
  {
    FileSizeLimit limit(1000);  // the disk fills up during the write
    ff->SaveLines("KEEP.BAT", lines);
  }
  EXPECT_EQ(dos->LastDosError(), 61);
  EXPECT_EQ(test::ReadHostFile(c("KEEP.BAT")), old);
  for (const auto& e : std::filesystem::directory_iterator(tmp / "c"))
    EXPECT_EQ(e.path().filename(), "KEEP.BAT") << "no temporary file left behind";

  chmod(c("KEEP.BAT").c_str(), 0444);
  ff->SaveLines("KEEP.BAT", lines);
  EXPECT_EQ(dos->LastDosError(), 87) << "a read-only file is in the way";
  EXPECT_EQ(test::ReadHostFile(c("KEEP.BAT")), old);
}

TEST_F(FastFileTest, AProcessFileSizeLimitIsAFullDiskNotTheEndOfTheProgram) {
  const std::string old = "old\r\n";
  test::WriteHostFile(c("KEEP.BAT"), old);
  LineArray lines(300, std::string(70, 'n'));
  lines[0].clear();
  DosConfig cfg = config;
  // The signal action and the size limit belong to a whole process, so a child takes them on and
  // the test runner is spared.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // As under "ulimit -f": the signal at its default action, which ends a
    // process that writes past the limit.
    signal(SIGXFSZ, SIG_DFL);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &lim);
    // Built after the signal was reset, so surviving it has to be the work of the tested code and
    // not of the test's own setup.
    Dos inner(cfg);
    FastFile f(inner);
    f.SaveLines("KEEP.BAT", lines);
    // _exit skips exit handlers and destructors; a plain return would let the child carry on as a
    // second test run in the same temporary folder.
    _exit(inner.LastDosError() == 61 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit status has a meaning only if the child ended by itself, so this must be asserted
  // first.
  ASSERT_TRUE(WIFEXITED(status)) << "the program was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "disk full: error 61";
  EXPECT_EQ(test::ReadHostFile(c("KEEP.BAT")), old);
}

TEST_F(FastFileTest, ASaveOntoAReadOnlyFileSystemLeavesTheOldFile) {
  const std::string old = "old\r\n";
  test::WriteHostFile(c("KEEP.BAT"), old);
  DosConfig cfg = config;
  // The function given here answers 0 or 1; 77 is kept apart for a machine where the mount could
  // not be made.
  int rc = RunOnReadOnlyFolder(tmp / "c", [&] {
    Dos inner(cfg);
    FastFile f(inner);
    f.SaveLines("KEEP.BAT", LineArray{"", "new"});
    return inner.LastDosError() == 70 ? 0 : 1;
  });
  if (rc == 77) GTEST_SKIP() << "this machine allows no private read-only mount (unshare/mount refused)";
  EXPECT_EQ(rc, 0) << "write-protected: error 70";
  EXPECT_EQ(test::ReadHostFile(c("KEEP.BAT")), old);
}

}  // namespace
}  // namespace ks::test
