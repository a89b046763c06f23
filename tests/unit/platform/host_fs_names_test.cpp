// Files reached by name after the name was checked: what stands at the name
// by then may be a link leading elsewhere, a fifo, or a file another program
// has just made.
#include "console/platform/host_fs.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_drives.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

class HostNamesTest : public ::testing::Test {
 protected:
  HostNamesTest() {
    fs::create_directories(tmp / "c");
    fs::create_directories(tmp / "outside");
    WriteHostFile(tmp / "outside/SECRET.TXT", "outside\r\n");
    fs::create_symlink(tmp / "outside/SECRET.TXT", tmp / "c/LINK");
    WriteHostFile(tmp / "c/INSIDE.TXT", "inside\r\n");
    fs::create_symlink(tmp / "c/INSIDE.TXT", tmp / "c/NEAR");
    root = fs::canonical(tmp / "c").string();
  }
  std::string c(const std::string& name) const { return tmp / ("c/" + name); }

  TempFolder tmp;
  std::string root;
};

TEST_F(HostNamesTest, OpeningThroughALinkThatLeadsOutsideTheFolderIsRefused) {
  const struct {
    host::OpenMode mode;
    const char* what;
  } cases[] = {{host::OpenMode::ReadOnly, "read"},
               {host::OpenMode::ReadWrite, "read and write"},
               {host::OpenMode::CreateTruncate, "create"},
               {host::OpenMode::Append, "append"}};
  for (const auto& k : cases) {
    int fd = -1;
    EXPECT_EQ(host::OpenFile(c("LINK"), k.mode, fd, root), EACCES) << k.what;
    EXPECT_EQ(fd, -1) << k.what;
    EXPECT_EQ(ReadHostFile(tmp / "outside/SECRET.TXT"), "outside\r\n") << k.what << ": the file outside was touched";
    // A link that stays inside is fine.
    ASSERT_EQ(host::OpenFile(c("NEAR"), k.mode, fd, root), 0) << k.what;
    host::CloseFd(fd);
  }
  EXPECT_EQ(ReadHostFile(c("INSIDE.TXT")), "") << "creating through a link empties the file it leads to";
}

TEST_F(HostNamesTest, AFifoOrADeviceIsNoFileAndNothingWaits) {
  ASSERT_EQ(::mkfifo(c("PIPE").c_str(), 0644), 0);
  for (const std::string& path : {c("PIPE"), std::string("/dev/null")}) {
    for (host::OpenMode mode : {host::OpenMode::ReadOnly, host::OpenMode::ReadWrite, host::OpenMode::Append}) {
      int fd = -1;
      EXPECT_EQ(host::OpenFile(path, mode, fd), ENOENT) << path;
      EXPECT_EQ(fd, -1);
    }
  }
}

TEST_F(HostNamesTest, AReplacementThroughALinkThatLeadsOutsideIsRefused) {
  for (const std::string& backup : {std::string(), c("LINK.BAK")}) {
    host::ReplaceOptions options;
    options.within = root;
    options.backup = backup;
    const int err = host::ReplaceFile(c("LINK"), "new\r\n", host::Flush::Lazy, options);
    if (backup.empty()) {
      EXPECT_EQ(err, EACCES);
    } else {
      // The link itself moves to the backup name; what it leads to stays.
      EXPECT_EQ(err, 0);
      EXPECT_EQ(ReadHostFile(c("LINK")), "new\r\n");
    }
    EXPECT_EQ(ReadHostFile(tmp / "outside/SECRET.TXT"), "outside\r\n");
  }
  host::ReplaceOptions inside;
  inside.within = root;
  EXPECT_EQ(host::ReplaceFile(c("NEAR"), "near\r\n", host::Flush::Lazy, inside), 0);
  EXPECT_EQ(ReadHostFile(c("INSIDE.TXT")), "near\r\n");
}

TEST_F(HostNamesTest, ANewFileNeverReplacesOneMadeMeanwhile) {
  host::ReplaceOptions newOnly;
  newOnly.newOnly = true;
  {
    host::Replacement r;
    EXPECT_EQ(r.begin(c("INSIDE.TXT"), newOnly), EEXIST);
    EXPECT_EQ(r.begin(c("NEAR"), newOnly), EEXIST) << "a link is a name that is taken";
  }
  host::Replacement r;
  ASSERT_EQ(r.begin(c("GO.SAV"), newOnly), 0);
  std::size_t done = 0;
  ASSERT_EQ(r.write("mine", 4, done), 0);
  WriteHostFile(c("GO.SAV"), "theirs");  // another program takes the name
  EXPECT_EQ(r.commit(), EEXIST);
  EXPECT_EQ(ReadHostFile(c("GO.SAV")), "theirs");
  int left = 0;
  for (const auto& e : fs::directory_iterator(tmp / "c")) left += e.path().filename().string().rfind(".ks-", 0) == 0;
  EXPECT_EQ(left, 0) << "the new file is not left behind";
}

// A file server holds a lease on the file and gives it up when told (SIGIO),
// as lease holders do: the open waits for it rather than failing.
TEST_F(HostNamesTest, AFileUnderALeaseIsWaitedFor) {
  const std::string file = c("LEASED.TXT");
  WriteHostFile(file, "text\r\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    static int leased = -1;
    leased = ::open(file.c_str(), O_RDONLY);
    ::signal(SIGIO, [](int) { ::fcntl(leased, F_SETLEASE, F_UNLCK); });
    const char ok = ::fcntl(leased, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::sleep(10);
    ::_exit(0);
  }
  char ok = 'n';
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  if (ok == 'y') {
    int fd = -1;
    EXPECT_EQ(host::OpenFile(file, host::OpenMode::ReadWrite, fd), 0);
    if (fd >= 0) host::CloseFd(fd);
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  if (ok != 'y') GTEST_SKIP() << "no lease could be taken here";
}

// A user who may write a file through its group saves it: the file keeps
// its group (the saving user belongs to it), so no one gains or loses access.
TEST_F(HostNamesTest, ASaveByAMemberOfTheFilesGroupKeepsTheGroup) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to make the other user";
  const std::string file = c("GROUP.TXT");
  WriteHostFile(file, "old\r\n");
  ASSERT_EQ(::chown(file.c_str(), 1001, 2000), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(c("").c_str(), 0777), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {2000};
    if (::setgroups(1, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(host::ReplaceFile(file, "new\r\n") == 0 ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(ReadHostFile(file), "new\r\n");
  EXPECT_EQ(st.st_gid, 2000u);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

}  // namespace
}  // namespace ks::test
