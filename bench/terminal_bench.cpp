// What the terminal back end costs: bytes sent to the terminal for small
// and full-screen changes, and processor use and wake-ups of an idle
// program that polls the keyboard. The back end runs in a child process on
// a pseudo-terminal of 80 x 25; this process plays the terminal and counts
// the bytes. Usage: bench_terminal_bench [idle seconds, default 10] [--dump]
// (--dump also prints the bytes of each small step).
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "console/platform/machine.h"
#include "console/platform/terminal_backend.h"

namespace {

// --- child: the program under test ------------------------------------------

int toParent = -1;
int fromParent = -1;

// Tells the terminal side that a step is on the wire, waits for it to count.
void step(char id) {
  ::write(toParent, &id, 1);
  char go = 0;
  ::read(fromParent, &go, 1);
}

long voluntarySwitches() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return -1;
}

double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void fill(ks::Machine& m, char base, std::uint8_t attr) {
  for (int r = 1; r <= m.video.rows(); ++r)
    for (int c = 1; c <= 80; ++c)
      m.video.at(r, c) = ks::Cell{static_cast<std::uint8_t>(base + (r + c) % 26), attr};
}

int runChild(double idleSeconds) {
  std::string why;
  auto backend = ks::TerminalBackend::open(STDIN_FILENO, STDOUT_FILENO, why);
  if (!backend) {
    std::fprintf(stderr, "bench_terminal: %s\n", why.c_str());
    return 1;
  }
  ks::Machine m(*backend);
  m.setRows(25);
  m.video.cursorVisible = false;
  fill(m, 'a', 0x07);
  m.video.at(1, 1) = ks::Cell{'#', 0x1E};
  backend->present(m);
  step('0');  // first frame
  m.video.at(10, 40) = ks::Cell{'X', 0x07};
  backend->present(m);
  step('1');  // one cell, same colour as its neighbours
  m.video.at(12, 20) = ks::Cell{'Y', 0x4F};
  backend->present(m);
  step('2');  // one cell in a new colour
  m.video.cursorVisible = true;
  m.video.cursorRow = 15;
  m.video.cursorCol = 30;
  backend->present(m);
  step('3');  // the cursor shown and moved
  m.video.at(15, 30) = ks::Cell{'Z', 0x07};
  m.video.cursorCol = 31;
  backend->present(m);
  step('4');  // a typed character: the cell and the cursor one to the right
  fill(m, 'A', 0x1F);
  backend->present(m);
  step('5');  // every cell changed (new characters, one new colour)
  backend->present(m);
  step('6');  // nothing changed
  // An editor window scrolled by one line: rows 3-23 move up, a new row 23.
  for (int r = 3; r < 23; ++r)
    for (int c = 1; c <= 80; ++c) m.video.at(r, c) = m.video.at(r + 1, c);
  for (int c = 2; c < 80; ++c) m.video.at(23, c) = ks::Cell{static_cast<std::uint8_t>('a' + c % 26), 0x1F};
  backend->present(m);
  step('7');

  // Idle: poll as a program waiting for a key does, with a clock that
  // changes one cell a second.
  int lastSecond = -1;
  m.addPollHook([&] {
    const int s = static_cast<int>(m.timeOfDay()) % 10;
    if (s != lastSecond) {
      m.video.at(1, 80) = ks::Cell{static_cast<std::uint8_t>('0' + s), 0x1E};
      lastSecond = s;
    }
  });
  const long switches0 = voluntarySwitches();
  const double cpu0 = cpuSeconds();
  const long waits0 = backend->waits();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(idleSeconds);
  long polls = 0;
  while (std::chrono::steady_clock::now() < end) {
    m.poll();
    ++polls;
    while (!m.keyboard.empty()) m.keyboard.pop();
  }
  char report[256];
  const int n = std::snprintf(report, sizeof report, "%.6f %ld %ld %ld\n", cpuSeconds() - cpu0,
                              voluntarySwitches() - switches0, backend->waits() - waits0, polls);
  backend.reset();
  ::write(toParent, "9", 1);
  ::write(toParent, report, static_cast<std::size_t>(n));
  return 0;
}

// --- parent: the terminal ----------------------------------------------------

// Reads what the child wrote to the terminal until it has been quiet for
// `quietMs`, returning the byte count.
std::string received;  // read since the last step was counted

long drain(int master, int quietMs) {
  long total = 0;
  char buf[65536];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, quietMs) <= 0) return total;
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return total;
    total += n;
    received.append(buf, static_cast<std::size_t>(n));
  }
}

std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  double idleSeconds = 10.0;
  bool dump = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dump") == 0) {
      dump = true;
    } else {
      idleSeconds = std::atof(argv[i]);
    }
  }
  int up[2], down[2];
  if (::pipe(up) != 0 || ::pipe(down) != 0) return 1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("NO_COLOR");
    toParent = up[1];
    fromParent = down[0];
    std::_Exit(runChild(idleSeconds));
  }
  ::close(up[1]);
  ::close(down[0]);

  const char* names[] = {
      "first frame (80 x 25)",
      "one cell, same colour",
      "one cell, new colour",
      "cursor shown and moved",
      "typed character (cell + cursor)",
      "full-screen change",
      "present with nothing changed",
      "window scrolled by one line",
  };
  long bytes[8] = {};
  std::string sent[8];
  std::string report;
  bool idleDone = false;
  long idleBytes = 0;
  while (!idleDone) {
    pollfd p[2] = {{up[0], POLLIN, 0}, {master, POLLIN, 0}};
    if (::poll(p, 2, 30000) <= 0) {
      std::fprintf(stderr, "bench_terminal: the child stopped answering\n");
      ::kill(pid, SIGKILL);
      return 1;
    }
    if (p[1].revents & POLLIN) {
      drain(master, 0);
      continue;
    }
    char id = 0;
    if (::read(up[0], &id, 1) != 1) break;
    if (id >= '0' && id <= '7') {
      drain(master, 50);
      bytes[id - '0'] = static_cast<long>(received.size());
      sent[id - '0'] = received;
      received.clear();
      ::write(down[1], "g", 1);
    } else if (id == '9') {
      char buf[256] = {};
      const ssize_t n = ::read(up[0], buf, sizeof buf - 1);
      if (n > 0) report.assign(buf, static_cast<std::size_t>(n));
      idleDone = true;
    }
  }
  idleBytes = static_cast<long>(received.size());
  drain(master, 100);
  int status = 0;
  ::waitpid(pid, &status, 0);

  std::printf("terminal back end, xterm-256color, 80 x 25\n");
  for (int i = 0; i < 8; ++i) {
    std::printf("  %-34s %7ld bytes\n", names[i], bytes[i]);
    if (dump && bytes[i] < 400) std::printf("      %s\n", printable(sent[i]).c_str());
  }
  double cpu = 0;
  long switches = 0, waits = 0, polls = 0;
  if (std::sscanf(report.c_str(), "%lf %ld %ld %ld", &cpu, &switches, &waits, &polls) != 4) {
    std::fprintf(stderr, "bench_terminal: no idle report\n");
    return 1;
  }
  const double cpuShare = 100.0 * cpu / idleSeconds;
  std::printf("idle for %.0f s, polling the keyboard, a clock cell changing each second:\n", idleSeconds);
  std::printf("  processor use                      %7.4f %% of one core\n", cpuShare);
  std::printf("  wake-ups (blocking waits ended)    %7.2f per second\n", static_cast<double>(waits) / idleSeconds);
  std::printf("  voluntary context switches        %7.2f per second\n", static_cast<double>(switches) / idleSeconds);
  std::printf("  polls                              %7.2f per second\n", static_cast<double>(polls) / idleSeconds);
  std::printf("  bytes sent                         %7.2f per second\n", static_cast<double>(idleBytes) / idleSeconds);
  // A cursor move (ESC [ row ; col H) is at most 8 bytes, the cell at most 3
  // bytes of UTF-8 plus its colours.
  const bool cellOk = bytes[1] <= 8 + 3;
  const bool idleOk = static_cast<double>(waits) / idleSeconds <= 2.0 && cpuShare < 0.05;
  std::printf("targets: one cell <= cursor move + cell: %s; idle <= 2 wake-ups/s and < 0.05%%: %s\n",
              cellOk ? "met" : "MISSED", idleOk ? "met" : "MISSED");
  return 0;
}
