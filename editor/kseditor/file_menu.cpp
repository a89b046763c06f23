// The file commands menu: its box, the highlight, hot letters and clicks,
// and the commands that save, quit or go back to editing.
#include "editor/kseditor/error_texts.h"
#include "editor/kseditor/editor_shell.h"
#include "editor/kseditor/keys.h"

namespace ks {

namespace {

struct HotLetter {
  int item;
  char letter;
  int col;
};
constexpr HotLetter kHotLetters[] = {{0, 'b', 38}, {1, 'c', 37}, {2, 'S', 28}, {4, 'R', 28}, {6, 'Q', 28}};

bool isSeparator(int item) { return item == 3 || item == 5; }

}  // namespace

EditorShell::MenuResult EditorShell::FileMenu() {
  drawMenu();
  // The click that opened the menu (on the key bar) is none of its clicks.
  int status = 0, presses = 0, x = 0, y = 0;
  con_.mouse.MousePresses(1, status, presses, x, y);
  for (;;) {
    const std::string key = con_.keyboard.ReadKey();
    // Keys typed before a click are handled before it; the click waits for
    // a pass without a key.
    if (key.empty()) {
      // An item is carried out by a press made on it: a button held from
      // before, or dragged over the items, carries out nothing.
      con_.mouse.MousePresses(1, status, presses, x, y);
      if (presses > 0) {
        const int col = x / MouseDriver::kUnitsPerCell + 1;
        const int item = y / MouseDriver::kUnitsPerCell + 1 - o() - 10;
        if (col >= 27 && col <= 53 && item >= 0 && item <= 6 && !isSeparator(item)) return carryOut(item);
      }
      if (rightClicked()) return returnToEditing();
      continue;
    }

    if (key == "2" || key == keys::kDown) {
      int next = selected_ + 1;
      if (isSeparator(next)) ++next;
      if (next <= 6) moveSelection(next);
    } else if (key == "8" || key == keys::kUp) {
      int next = selected_ - 1;
      if (isSeparator(next)) --next;
      if (next >= 0) moveSelection(next);
    } else if (key == "7" || key == keys::kHome) {
      moveSelection(0);
    } else if (key == "1" || key == keys::kEnd) {
      moveSelection(6);
    } else if (key == keys::kEsc) {
      return returnToEditing();
    } else if (key == keys::kEnter) {
      return carryOut(selected_);
    } else if (key.size() == 1) {
      char c = key[0];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      switch (c) {
        case 'B': moveSelection(0); return carryOut(0);
        case 'C': moveSelection(1); return carryOut(1);
        case 'S': moveSelection(2); return carryOut(2);
        case 'R': return carryOut(4);
        case 'Q': return carryOut(6);
        default: break;
      }
    }
  }
}

void EditorShell::drawMenu() {
  Screen& s = con_.screen;
  const Colours& c = colours_;
  const int top = o() + 7;
  con_.mouse.MouseHide();
  menuSave_ = s.SaveBox(top, 26, o() + 18, 56);
  s.ShowCursor(false);
  s.PutText(std::string(70, ' '), rec_.ScreenRows, 1, c.CommandLineColor);
  s.DrawFrame(top, 26, o() + 17, 54, 1, c.BackgroundColor);
  s.PutText(std::string(29, static_cast<char>(223)), top, 26, c.BorderAccentColor);
  s.ClearBox(o() + 8, 27, o() + 16, 53, c.BackgroundColor);
  s.SetBoxAttr(o() + 8, 55, o() + 18, 56, rec_.ShadowAttr);
  s.SetBoxAttr(o() + 18, 28, o() + 18, 56, rec_.ShadowAttr);
  s.PutText("FILE COMMANDS", o() + 8, 34, c.BackgroundColor);
  const std::string line(27, static_cast<char>(196));
  for (int r : {9, 13, 15}) s.PutText(line, o() + r, 27, c.GridLineColor);
  for (int k = 0; k < 7; ++k)
    if (!menuTexts_[k].empty()) s.PutText(menuTexts_[k], o() + 10 + k, 27, c.CommandLineColor);
  selected_ = 0;
  s.PutText("Use    keys to move highlight, or press highlighted letter", rec_.ScreenRows, 12, c.CommandLineColor);
  s.PutText("\x18\x19", rec_.ScreenRows, 16, c.CommandLineLetterColor);
  showSelection();
}

void EditorShell::showSelection() {
  Screen& s = con_.screen;
  s.PutText(menuTexts_[selected_], o() + 10 + selected_, 27, colours_.CursorColor);
  for (const HotLetter& h : kHotLetters)
    if (h.item != selected_) s.PutText(std::string(1, h.letter), o() + 10 + h.item, h.col, colours_.CommandLineLetterColor);
  con_.mouse.MouseShow();
}

void EditorShell::moveSelection(int item) {
  if (item == selected_) return;
  con_.screen.PutText(menuTexts_[selected_], o() + 10 + selected_, 27, colours_.CommandLineColor);
  selected_ = item;
  showSelection();
}

EditorShell::MenuResult EditorShell::carryOut(int item) {
  switch (item) {
    case 1:  // Save and continue editing
      saveRequested_ = true;
      SaveFile(false);
      return returnToEditing();
    case 0:  // Save with backup and quit
    case 2:  // Save and quit
      saveRequested_ = true;
      if (!SaveFile(item == 0)) {
        returnToEditing();
        action_ = 3;
        return MenuResult::kLoopEntry;
      }
      return QuitEditor();
    case 6:
      return QuitEditor();
    default:
      return returnToEditing();
  }
}

EditorShell::MenuResult EditorShell::returnToEditing() {
  restoreMenuSave();
  DrawKeyBar();
  SetUpMouse();
  return MenuResult::kReturnToEditing;
}

void EditorShell::restoreMenuSave() {
  con_.mouse.MouseHide();
  if (!menuSave_.empty()) con_.screen.RestoreBox(o() + 7, 26, o() + 18, 56, menuSave_);
  menuSave_.clear();
}

EditorShell::MenuResult EditorShell::QuitEditor() {
  restoreMenuSave();
  if (TakeSignature(currentSettings(windowOpened_)) != signature_) {
    if (!currentDriveReady()) {
      DriveBox();
      CloseMessageBox();
      action_ = 3;
      return MenuResult::kLoopEntry;
    }
    if (!WriteSettings()) {
      // The text is dealt with already; only the window settings are lost.
      ErrorMessageBox(boxLine("Cannot write ", settingsPath_, " !!"),
                      "Reason: " + DosErrorText(con_.dos.LastDosError()) + ".", true);
      CloseMessageBox();
    }
  }
  throw ProgramEnd{};
}

}  // namespace ks
