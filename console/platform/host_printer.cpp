#include "console/platform/host_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/platform/host_fs.h"

extern char** environ;

namespace ks::host {

namespace {

// Is the command's first word a program that can be started? A command that
// cannot start must fail the printer's ready test, and the shell would only
// tell us later, through its exit status.
bool commandStartable(const std::string& command) {
  std::size_t b = command.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  std::size_t e = command.find_first_of(" \t;|&<>", b);
  std::string word = command.substr(b, e == std::string::npos ? std::string::npos : e - b);
  if (word.find('/') != std::string::npos) return access(word.c_str(), X_OK) == 0;
  std::string path = EnvVar("PATH").value_or("/usr/bin:/bin");
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t colon = path.find(':', pos);
    std::string dir = path.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + word;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  return false;
}

// A device is opened, never created: a missing /dev/lp0 is a printer that is
// off line, not a new file in /dev that swallows every print-out. Elsewhere
// a missing file is made; a fifo a spooler reads, or a link to a device,
// is written to as it is. The open never waits: a fifo that no spooler
// reads is a printer that is off line (ENXIO), not one that stops the
// program.
int openTarget(const std::string& target, int& fd) {
  const bool device = target.rfind("/dev/", 0) == 0;
  fd = open(target.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (device ? 0 : O_CREAT), 0666);
  if (fd < 0) return errno;
  int err = 0;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  if (!err) err = MakeBlocking(fd);
  if (err) {
    close(fd);
    fd = -1;
  }
  return err;
}

}  // namespace

bool Printer::startCommand() {
  const std::string command = target_.substr(1);
  if (!commandStartable(command)) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // A command that dies while we write must not end this program.
  signal(SIGPIPE, SIG_IGN);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return false;
  }
  pid_ = pid;
  pipeFd_ = fds[1];
  return true;
}

std::size_t Printer::send(std::string_view data) {
  if (data.empty()) return 0;
  std::size_t done = 0;
  if (!target_.empty() && target_[0] == '|') {
    if (pipeFd_ < 0 && !startCommand()) return 0;
    if (WriteFd(pipeFd_, data.data(), data.size(), done) != 0) endJob();
    return done;
  }
  int fd = -1;
  if (target_.empty() || openTarget(target_, fd) != 0) return 0;
  WriteFd(fd, data.data(), data.size(), done);
  CloseFd(fd);
  return done;
}

bool Printer::endJob() {
  if (pipeFd_ >= 0) close(pipeFd_);
  pipeFd_ = -1;
  bool ok = true;
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A spooler that refused the job says so only through its exit status.
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  pid_ = -1;
  return ok;
}

}  // namespace ks::host
