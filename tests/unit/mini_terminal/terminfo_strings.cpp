#include "terminfo_strings.h"

#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <stdexcept>

namespace ks::test {

bool loadXtermTerminfo() {
  static const bool loaded = [] {
    // Loading needs a file descriptor but no terminal: /dev/null will do.
    const int fd = open("/dev/null", O_WRONLY);
    int err = 0;
    const bool ok = setupterm("xterm-256color", fd, &err) == 0;  // 0 is OK, which only <curses.h> names
    if (fd >= 0) close(fd);
    return ok;
  }();
  return loaded;
}

std::string terminfoString(const char* name, int p1, int p2) {
  if (!loadXtermTerminfo()) throw std::runtime_error("xterm-256color terminfo entry not available");
  const char* cap = tigetstr(name);
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1))
    throw std::runtime_error(std::string("xterm-256color has no string capability ") + name);
  const char* expanded = tiparm(cap, p1, p2);
  if (expanded == nullptr) throw std::runtime_error(std::string("cannot expand capability ") + name);
  return expanded;
}

}  // namespace ks::test
