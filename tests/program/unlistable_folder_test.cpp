// A folder that may be entered but not listed: searching it for a name
// fails, while the file itself can still be read and replaced by its exact
// name. A failed search must never pass for "no such file".
//
// Root lists every folder whatever its mode, so each run is made in a child
// process as an ordinary user when the tests run as root.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tests/program/editor_fixture.h"

namespace ks::test {
namespace {

constexpr uid_t kPlainUser = 65534;
constexpr int kBoxRow = 12;

// Runs `body` in a child process, as an ordinary user that owns the drive's
// files when the tests run as root. Returns what `body` returned, or a
// message when the child failed.
std::string inChildAsPlainUser(const fs::path& drive, const std::function<std::string()>& body) {
  if (::geteuid() == 0) {
    for (const auto& e : fs::recursive_directory_iterator(drive))
      if (::lchown(e.path().c_str(), kPlainUser, kPlainUser) != 0) return "cannot hand over " + e.path().string();
    if (::chown(drive.c_str(), kPlainUser, kPlainUser) != 0) return "cannot hand over the drive";
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kPlainUser) != 0 || ::setuid(kPlainUser) != 0))
      ::_exit(90);
    std::string out;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("the run failed: ") + e.what();
    }
    const bool written = ::write(pipeFds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(written ? 0 : 91);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
  return out;
}

// The folder may be entered and written by its owner, not listed.
void lockFolder(const fs::path& p) { ::chmod(p.c_str(), 0311); }

TEST(UnlistableFolder, AFileThereIsNotOpenedAsANewText) {
  EditorRun r;
  writeFile(r.file("LOCKED/GO.BAT"), "keep me\r\n");
  lockFolder(r.file("LOCKED"));
  const std::string box = inChildAsPlainUser(r.drive(), [&] {
    std::string seen;
    r.steps = {[&] {
      seen = r.text(kBoxRow, 14, 55);
      r.keys("\x1b");
    }};
    r.run("C:\\LOCKED\\GO.BAT");
    return seen;
  });
  EXPECT_NE(box.find("Cannot load C:\\LOCKED\\GO.BAT"), std::string::npos) << box;
  EXPECT_EQ(readFile(r.file("LOCKED/GO.BAT")), "keep me\r\n");
}

TEST(UnlistableFolder, SaveWithBackupStillKeepsTheOldFile) {
  EditorRun r;
  writeFile(r.file("LOCKED/GO.BAT"), "keep me\r\n");
  const std::string result = inChildAsPlainUser(r.drive(), [&] {
    // Loaded while the folder could be listed; locked before the save.
    r.steps = {[&] {
      lockFolder(r.file("LOCKED"));
      r.keys("x");
      r.ext(scan_code::kF7);
      r.keys("b");
    }};
    r.run("C:\\LOCKED\\GO.BAT");
    return std::string("ended");
  });
  EXPECT_EQ(result, "ended");
  EXPECT_EQ(readFile(r.file("LOCKED/GO.BAT")), "xkeep me\r\n");
  EXPECT_EQ(readFile(r.file("LOCKED/GO.BAK")), "keep me\r\n");
}

TEST(UnlistableFolder, AForcedEndWritesOverNoCopy) {
  EditorRun r;
  writeFile(r.file("LOCKED/GO.BAT"), "keep me\r\n");
  writeFile(r.file("LOCKED/GO.SAV"), "older copy\r\n");
  const std::string kept = inChildAsPlainUser(r.drive(), [&] {
    r.steps = {[&] {
                 lockFolder(r.file("LOCKED"));
                 r.keys("x");
               },
               [&] { r.backend.pushEndRequest(SIGHUP); }};
    r.run("C:\\LOCKED\\GO.BAT");
    return r.exit.keptCopy;
  });
  EXPECT_EQ(readFile(r.file("LOCKED/GO.SAV")), "older copy\r\n");
  EXPECT_EQ(kept, "C:\\KS\\GO.SAV");
  EXPECT_EQ(readFile(r.file("KS/GO.SAV")), "xkeep me\r\n");
}

}  // namespace
}  // namespace ks::test
