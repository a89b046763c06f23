// The loop entry and the main loop: the engine is called over and over; the
// keys it hands back that belong to the shell are carried out here.
#include "editor/kseditor/editor_shell.h"
#include "editor/kseditor/keys.h"

namespace ks {

namespace {
constexpr double kSecondsPerDay = 86400;
}  // namespace

void EditorShell::loopEntry() {
  for (;;) {
    con_.mouse.MouseHide();
    if (errorKind_ == kNoError) break;
    BadNameBox();  // ends the program, or takes a new name to check
    checkAndLoad();
  }
  DrawKeyBar();
  SetUpMouse();
  con_.screen.Locate(rec_.Top, rec_.Left);
  snapshotTime_ = con_.machine.timeOfDay();
}

void EditorShell::mainLoop() {
  for (;;) {
    engine_.QEdit(lines_, key_, action_, rec_);
    windowOpened_ = true;

    // One query per pass: the buttons held and the right-button presses;
    // the pointer's cell is then read from the driver without polling again.
    // A key the engine read goes first, as in the engine itself: the driver
    // keeps counting presses, so the mouse is looked at on a later pass
    // instead of its Esc replacing the key.
    const bool keyRead = !key_.empty() && key_ != keys::kMouseDone;
    if (!keyRead && (rightClicked() || rightQueryButtons_ != 0)) {
      const MouseDriver& driver = con_.machine.mouse;
      translateMouse(driver.x / MouseDriver::kUnitsPerCell + 1, driver.y / MouseDriver::kUnitsPerCell + 1);
    }

    // F2 (margin), F3 (display), F4 (undo) and F5 (print) are the shell's
    // too; the engine ignores them when they come back to it. Only a display
    // change may send the pointer to the key bar where F3 was clicked, and
    // none is made here, so a later mouse set-up puts it back in its cell.
    if (key_ == keys::kF3) f3Clicked_ = false;
    // Esc typed after Ctrl-P is text (batch files hold ESC for their
    // screen codes): the engine types it and no menu opens.
    const bool literalEsc = keyRead && key_ == keys::kEsc && engine_.literalNext();
    if (key_ == keys::kF7 || (key_ == keys::kEsc && !literalEsc)) {
      if (FileMenu() == MenuResult::kLoopEntry) return;
      // A right click's Esc goes no further: after Ctrl-P the engine would
      // type it.
      if (!keyRead && engine_.literalNext()) key_.clear();
    }

    // The time of day starts again at midnight: the minute is counted on
    // across it (waiting for the old time of day again would stop the
    // snapshots for good after one taken in the day's last minute).
    lastCheckTime_ = con_.machine.timeOfDay();
    double sinceSnapshot = lastCheckTime_ - snapshotTime_;
    if (sinceSnapshot < 0) sinceSnapshot += kSecondsPerDay;
    if (sinceSnapshot >= 60) {
      TakeSnapshot();
      snapshotTime_ = lastCheckTime_;
    }
  }
}

bool EditorShell::rightClicked() {
  // A right click counts once, by its press: a button still held after the
  // menu it opened has closed must not open it again, and a click quicker
  // than one pass of the loop must not be missed.
  int status = 0, count = 0, x = 0, y = 0;
  con_.mouse.MousePresses(2, status, count, x, y);
  rightQueryButtons_ = status;
  rightPressSeen_ = count > 0;
  return rightPressSeen_;
}

void EditorShell::translateMouse(int col, int row) {
  if (rightPressSeen_) {
    SetUpMouse();
    key_ = keys::kEsc;
    return;
  }
  if (row != rec_.ScreenRows) return;
  if (col >= 11 && col <= 19) {
    key_ = keys::kF2;
  } else if (col >= 22 && col <= 31) {
    key_ = keys::kF3;
    f3Clicked_ = true;
  } else if (col >= 34 && col <= 40) {
    key_ = keys::kF4;
  } else if (col >= 43 && col <= 50) {
    key_ = keys::kF5;
  } else if (col >= 53 && col <= 59) {
    key_ = keys::kF7;
  }
}

void EditorShell::TakeSnapshot() {
  undo_.assign(static_cast<std::size_t>(rec_.ArraySize) + 1, std::string());
  std::size_t last = lines_.empty() ? 0 : lines_.size() - 1;
  while (last > 0 && lines_[last].empty()) --last;
  for (std::size_t i = 1; i <= last && i < undo_.size(); ++i) undo_[i] = lines_[i];
}

}  // namespace ks
