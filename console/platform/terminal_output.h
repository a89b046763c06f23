#pragma once
// The terminal screen: sets the terminal up (UTF-8 glyphs, raw mode, keypad
// transmit, alternate screen, button-motion SGR mouse reports), shows frames
// of code page 437 cells in the PC's colours through the painter, one write
// per frame, places and shapes the cursor, shows the too-small notice, and
// puts everything back when closed.
#include <termios.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/platform/terminal_caps.h"
#include "console/platform/terminal_frame.h"
#include "console/platform/terminal_painter.h"

namespace ks {

class TerminalOutput {
 public:
  // Takes the terminal `inFd`/`outFd`. Returns null and sets `error` when
  // that is not possible (not a terminal, no usable description).
  static std::unique_ptr<TerminalOutput> open(int inFd, int outFd, std::string& error);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Shows `frame` (rows x 80 cells) and the cursor; sends only what changed
  // since the last call. When the terminal is too small for the frame,
  // shows a notice instead and waits for a resize.
  void show(const std::vector<Cell>& frame, int rows, const CursorLook& cursor);
  // Sounds the terminal's bell.
  void bell();

  // After SIGWINCH or a stop: takes the new size; the next show redraws
  // everything.
  void resized();

  // Whether a frame of `rows` rows can be shown; when not, the notice shows.
  bool fits(int rows) const { return lines_ >= rows && columns_ >= VideoMemory::kCols; }

  int lines() const { return lines_; }
  // The terminal's height now, even before its resize signal is handled.
  int currentLines() const;
  int columns() const { return columns_; }
  bool colour() const { return caps_.colours > 0; }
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
  // Nothing is shown afterwards, and the terminal is left as it is: it is
  // not in the program's modes (the program goes on in the background).
  void abandon() { closed_ = true; }
  bool closed() const { return closed_; }

  // Asked before each write and when a write was interrupted: true gives up
  // the frame. An ending signal must not wait for a terminal that stopped
  // reading, or the text would not be kept before the program is ended.
  void giveUpWhen(std::function<bool()> giveUp) { giveUp_ = std::move(giveUp); }

 private:
  TerminalOutput() = default;
  void showNotice(int rows);
  // `evenWhenGivingUp`: the bytes that put the terminal back still go.
  void send(const std::string& bytes, bool evenWhenGivingUp = false);

  int inFd_ = -1;
  int outFd_ = -1;
  termios shellModes_{};
  bool modesSaved_ = false;
  TerminalCaps caps_;
  std::unique_ptr<TerminalPainter> painter_;
  std::string pending_;  // bytes of one frame, sent in one write
  bool mouse_ = false;
  bool closed_ = false;
  int lines_ = 25;
  int columns_ = 80;
  bool noticeShown_ = false;
  std::function<bool()> giveUp_;
};

}  // namespace ks
