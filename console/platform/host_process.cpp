#include "console/platform/host_process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ks {

namespace {

// A file that can be run: a folder passes the access test too.
bool isProgram(const char* path) {
  struct stat st {};
  return path != nullptr && *path != '\0' && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

}  // namespace

int RunCommandLine(const std::string& command) {
  const char* comspec = std::getenv("COMSPEC");
  const std::string interpreter = isProgram(comspec) ? comspec : "/bin/sh";
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execl(interpreter.c_str(), interpreter.c_str(), "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ks
