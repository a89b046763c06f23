// A small program on the terminal back end for the end-to-end test: shows
// every code page 437 glyph and some colours, and writes each key and mouse
// press it receives to a log file, one line each:
//   key <ascii> <scan> <shift 0/1>
//   press <button 0-2> <x> <y>
// 'f' switches to the largest row count the terminal can show and writes
// "LAST ROW <n>" on the last row (logged as "rows <n>").
// 'q' ends it normally; 's' hands "echo STUFFED-OK" and Enter to the
// terminal's input for whatever reads it next, logs "stuff 1" (or "stuff 0"
// where the system refuses) and ends. Usage: term_probe LOGFILE
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/platform/machine.h"
#include "console/platform/terminal_backend.h"

namespace {

void put(ks::Machine& m, int row, int col, const std::string& text, std::uint8_t attr) {
  for (char c : text) {
    if (!m.video.inside(row, col)) return;
    m.video.at(row, col++) = ks::Cell{static_cast<std::uint8_t>(c), attr};
  }
}

void drawProbe(ks::Machine& m) {
  put(m, 1, 1, "PROBE READY", 0x07);
  put(m, 2, 1, "GLYPHS:", 0x07);
  for (int code = 0; code < 256; ++code)
    m.video.at(3 + code / 32, 1 + code % 32) = ks::Cell{static_cast<std::uint8_t>(code), 0x07};
  put(m, 12, 1, "BLUEBG", 0x1F);   // bright white on blue
  put(m, 12, 8, "REDBG", 0x4E);    // yellow on red
  put(m, 12, 14, "CYANFG", 0x03);  // cyan on black
  put(m, 12, 21, "BROWNFG", 0x06); // brown on black
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: term_probe LOGFILE\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(log, "pid %d\n", static_cast<int>(::getpid()));
  std::fflush(log);
  std::string why;
  auto backend = ks::makeTerminalBackend(&why);
  if (!backend) {
    std::fprintf(stderr, "term_probe: %s\n", why.c_str());
    return 1;
  }
  {
    ks::Machine m(*backend);
    m.setRows(25);
    drawProbe(m);
    m.video.cursorRow = 20;
    m.video.cursorCol = 1;
    std::fprintf(log, "colour %d rows %d\n", backend->colour() ? 1 : 0, backend->largestRows());
    std::fflush(log);
    bool done = false;
    int keys = 0;
    while (!done) {
      m.poll();
      while (!m.keyboard.empty()) {
        const ks::KeyEntry k = m.keyboard.pop();
        std::fprintf(log, "key %d %d %d\n", k.ascii, k.scan, k.shift ? 1 : 0);
        put(m, 20, 1, "KEYS " + std::to_string(++keys) + " LAST " + std::to_string(k.ascii) + " " +
                          std::to_string(k.scan) + "      ", 0x07);
        if (k.ascii == 'q') done = true;
        if (k.ascii == 'f') {
          const int rows = backend->largestRows();
          m.setRows(rows);
          drawProbe(m);
          put(m, rows, 1, "LAST ROW " + std::to_string(rows), 0x07);
          std::fprintf(log, "rows %d\n", rows);
        }
        if (k.ascii == 's') {
          const bool ok = backend->stuffHostInput("echo STUFFED-OK\r");
          std::fprintf(log, "stuff %d\n", ok ? 1 : 0);
          done = true;
          break;
        }
      }
      for (int b = 0; b < 3; ++b) {
        if (m.mouse.pressCount[static_cast<std::size_t>(b)] > 0) {
          std::fprintf(log, "press %d %d %d\n", b, m.mouse.pressX[static_cast<std::size_t>(b)],
                       m.mouse.pressY[static_cast<std::size_t>(b)]);
          m.mouse.pressCount[static_cast<std::size_t>(b)] = 0;
        }
      }
      std::fflush(log);
    }
  }
  backend.reset();
  std::fprintf(log, "end\n");
  std::fclose(log);
  std::printf("probe ended\n");
  return 0;
}
