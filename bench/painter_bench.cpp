// What the screen painter costs for the frame changes an editing session
// makes most: one typed character, the view moved a column (typing past the
// window's right edge, on a long line), the view moved a line, a cursor move.
// Frames are those of a framed text window on 80 x 25 holding lines of
// words, as the editor benchmark's text does. Prints the painter's time per frame (warm, median
// of the rounds) and the bytes sent, for xterm-256color from the system's
// terminal descriptions. Usage: bench_painter_bench [rounds, default 200]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "console/platform/terminal_caps.h"
#include "console/platform/terminal_painter.h"

namespace {

using ks::Cell;
using ks::CursorLook;

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kTextTop = 3;     // first text row of the window
constexpr int kTextBottom = 23;
constexpr int kCursorRow = 9;   // the row of the line being typed into
constexpr int kStepsPerRun = 60;

std::string wordsLine(int length) {
  std::string s;
  while (static_cast<int>(s.size()) < length) s += "word ";
  s.resize(static_cast<std::size_t>(length));
  return s;
}

// The window with its text from column `leftCol` of each line; the cursor's
// line is `cursorLineLength` long, the others 75; the column number sits in
// the status row.
std::vector<Cell> windowFrame(int leftCol, int topLine, int cursorLineLength) {
  std::vector<Cell> cells(static_cast<std::size_t>(kRows) * kCols);
  const auto put = [&](int row, int col, char ch, int attr) {
    cells[static_cast<std::size_t>((row - 1) * kCols + (col - 1))] =
        Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
  };
  for (int c = 1; c <= kCols; ++c) {
    put(1, c, ' ', 0x70);
    put(kRows, c, ' ', 0x70);
  }
  for (int r = 2; r < kRows; ++r) {
    put(r, 1, static_cast<char>(179), 0x1b);
    put(r, kCols, static_cast<char>(179), 0x1b);
  }
  for (int r = kTextTop; r <= kTextBottom; ++r) {
    const int line = topLine + (r - kTextTop);
    // Every seventh line is shorter, so that lines moved up or down differ.
    const std::string s = r == kCursorRow ? wordsLine(cursorLineLength) : wordsLine(line % 7 == 0 ? 40 : 75);
    for (int c = 2; c < kCols; ++c) {
      const int i = leftCol - 1 + (c - 2);
      put(r, c, i < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i)] : ' ', 0x1e);
    }
  }
  const std::string column = std::to_string(cursorLineLength);
  for (std::size_t i = 0; i < column.size(); ++i) put(kRows - 1, 6 + static_cast<int>(i), column[i], 0x70);
  return cells;
}

struct Case {
  const char* name;
  // Frame k of a run (k = 0 is the starting frame) and where the cursor is.
  std::function<std::vector<Cell>(int)> frame;
  std::function<CursorLook(int)> cursor;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  if (!ks::loadTerminfo("xterm-256color", -1)) {
    std::printf("bench_painter: no terminal description for xterm-256color\n");
    return 0;
  }
  const ks::TerminalCaps caps = ks::capsFromTerminfo();
  const auto fixedCursor = [](int) { return CursorLook{kCursorRow, 40, true, false}; };
  const std::vector<Case> cases = {
      {"typed character", [](int k) { return windowFrame(1, 1, 40 + k); },
       [](int k) { return CursorLook{kCursorRow, 2 + 40 + k, true, false}; }},
      {"view moved a column", [](int k) { return windowFrame(1 + k, 1, 100 + k); }, fixedCursor},
      {"view moved a line", [](int k) { return windowFrame(1, 1 + k, 60); }, fixedCursor},
      {"cursor moved down", [](int) { return windowFrame(1, 1, 60); },
       [](int k) { return CursorLook{kTextTop + k % (kTextBottom - kTextTop + 1), 10, true, false}; }},
  };
  std::printf("screen painter, xterm-256color, 80 x 25, %d rounds of %d frames\n", rounds, kStepsPerRun);
  for (const Case& c : cases) {
    ks::TerminalPainter painter(caps, ks::utf8Glyphs());
    std::vector<std::vector<Cell>> frames;
    for (int k = 0; k <= kStepsPerRun; ++k) frames.push_back(c.frame(k));
    std::vector<double> perFrame;
    std::size_t bytes = 0;
    std::string out;
    for (int round = 0; round < rounds; ++round) {
      painter.invalidate();
      out.clear();
      painter.paint(frames[0], kRows, c.cursor(0), out);
      std::size_t roundBytes = 0;
      const auto start = std::chrono::steady_clock::now();
      for (int k = 1; k <= kStepsPerRun; ++k) {
        out.clear();
        painter.paint(frames[static_cast<std::size_t>(k)], kRows, c.cursor(k), out);
        roundBytes += out.size();
      }
      const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
      perFrame.push_back(took.count() / kStepsPerRun);
      bytes = roundBytes;
    }
    std::nth_element(perFrame.begin(), perFrame.begin() + static_cast<std::ptrdiff_t>(perFrame.size() / 2), perFrame.end());
    std::printf("  %-22s %8.0f ns a frame %6zu bytes a frame\n", c.name, perFrame[perFrame.size() / 2],
                bytes / kStepsPerRun);
  }
  return 0;
}
