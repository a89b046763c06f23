#pragma once
// The terminal screen through ncursesw: sets the terminal up (UTF-8 locale,
// raw mode, keypad, button-motion SGR mouse reports), shows frames of code
// page 437 cells in the PC's colours, places and shapes the cursor, shows
// the too-small notice, and puts everything back when closed.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/platform/terminal_frame.h"

typedef struct screen SCREEN;  // from curses.h, kept out of this header

namespace ks {

class TerminalOutput {
 public:
  // Starts curses on the terminal `inFd`/`outFd`. Returns null and sets
  // `error` when that is not possible (not a terminal, unknown type).
  static std::unique_ptr<TerminalOutput> open(int inFd, int outFd, std::string& error);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Shows `frame` (rows x 80 cells) and the cursor; sends only what changed
  // since the last call. When the terminal is too small for the frame,
  // shows a notice instead and waits for a resize.
  void show(const std::vector<Cell>& frame, int rows, const CursorLook& cursor);

  // After SIGWINCH: takes the new size; the next show redraws everything.
  void resized();

  int lines() const { return lines_; }
  // The terminal's height now, even before its resize signal is handled.
  int currentLines() const;
  int columns() const { return columns_; }
  bool colour() const { return colours_ > 0; }
  bool mouseReports() const { return mouse_; }

  // Escape sequences the terminal description gives for key capability
  // `name`, or "" (for the input decoder).
  std::string keySequence(const std::string& name) const;

  // Bytes that put the terminal back, and that take it again after a stop,
  // for a signal handler to write.
  std::string restoreBytes() const;
  std::string resumeBytes() const;

  // Puts the terminal back as it was (modes, mouse, cursor, colours). Safe
  // to call twice; nothing is shown afterwards.
  void close();
  bool closed() const { return closed_; }

 private:
  TerminalOutput() = default;
  int pairFor(int fg, int bg);
  void showNotice(int rows);
  void sendRaw(const std::string& bytes);

  SCREEN* screen_ = nullptr;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  int outFd_ = -1;
  int colours_ = 0;  // 0 (none), 8 or 16
  bool mouse_ = false;
  bool closed_ = false;
  int lines_ = 25;
  int columns_ = 80;
  int shownRows_ = 0;       // rows of the last frame shown
  bool noticeShown_ = false;
  bool cursorKnown_ = false;
  CursorLook cursor_;
  int sentShape_ = -1;      // DECSCUSR shape last sent, -1 none
  std::string shapeCap_;    // DECSCUSR capability (Ss), "" when absent
  ScreenShadow shadow_;
  std::map<int, int> pairs_;  // (fg, bg) key -> colour pair
  int nextPair_ = 1;
};

}  // namespace ks
