#pragma once
// The engine's own help: a box of four pages over the top of the screen,
// paged with PgUp/PgDn (or Up/Down) in a circle. Esc closes it; any other key
// closes it and stays in the keyboard buffer for the engine to handle; a
// left-button press closes it too. The area under the box is saved when it
// opens and put back when it closes.
#include <array>
#include <string>

#include "console/console.h"
#include "console/screen.h"

namespace ks {

// The help image: 34 lines of 57 code page 437 characters. Lines 1 and 10
// are the top and bottom of the box; lines 2-9, 11-18, 19-26 and 27-34 are
// the four pages.
const std::array<std::string, 34>& HelpLines();

class HelpScreen {
 public:
  // Where the box sits, whatever the window's position and size.
  static constexpr int kTop = 2;
  static constexpr int kLeft = 22;
  static constexpr int kWidth = 57;
  static constexpr int kPageRows = 8;
  static constexpr int kBoxAttr = 112;
  static constexpr int kShadowAttr = 8;
  static constexpr int kIndicatorAttr = 240;  // blinking black on white

  explicit HelpScreen(Console& con) : con_(con) {}

  // Opens the box, waits until it is closed, and closes it.
  void Run();

  // The steps of Run, for callers that drive the loop themselves.
  void Open();
  // One poll: pages on PgUp/PgDn/Up/Down. Returns false once the help is to
  // close (Esc taken out of the buffer, any other key left in it, or a
  // left-button press).
  bool Step();
  void Close();

  bool isOpen() const { return open_; }
  // First help line of the page shown: 2, 11, 19 or 27.
  int pageStart() const { return pageStart_; }

 private:
  void ShowPage();

  Console& con_;
  bool open_ = false;
  int pageStart_ = 2;
  bool cursorWasVisible_ = true;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  ScreenImage saved_;
};

}  // namespace ks
