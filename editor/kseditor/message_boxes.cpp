// The shell's message box and the messages shown in it.
#include <algorithm>

#include "console/edit_field.h"
#include "console/text_helpers.h"
#include "editor/kseditor/error_texts.h"
#include "editor/kseditor/editor_shell.h"
#include "editor/kseditor/keys.h"

namespace ks {

namespace {

// The inside of the message box: columns 14 to 68.
constexpr int kBoxInside = 55;

// Starts half the length left of column 41, but not before 14: 40 characters start at 21, and 55
// start at 14 and end at 68.
int centredColumn(const std::string& text) { return std::max(14, 41 - static_cast<int>(text.size()) / 2); }

}  // namespace

// There is a single save slot, so a box must be closed before the next one opens. The pointer
// stays hidden; boxes that wait for a key show it again themselves.
void EditorShell::OpenMessageBox() {
  Screen& s = con_.screen;
  const Colours& c = colours_;
  con_.mouse.MouseHide();
  // Blanked before the save, so CloseMessageBox does not bring the row's old text back.
  if (!keepBottomRow_) s.PutText(std::string(70, ' '), rec_.ScreenRows, 1, c.CommandLineColor);
  // One row and two columns more than the frame, to take in the shadow.
  boxSave_ = s.SaveBox(o() + 9, 13, o() + 16, 71);
  boxOpen_ = true;
  s.DrawFrame(o() + 9, 13, o() + 15, 69, 1, c.BackgroundColor);
  s.PutText(std::string(57, static_cast<char>(223)), o() + 9, 13, c.BorderAccentColor);
  s.ClearBox(o() + 10, 14, o() + 14, 68, c.BackgroundColor);
  s.PutText(std::string(55, static_cast<char>(196)), o() + 11, 14, c.GridLineColor);
  s.SetBoxAttr(o() + 10, 70, o() + 16, 71, rec_.ShadowAttr);
  s.SetBoxAttr(o() + 16, 15, o() + 16, 71, rec_.ShadowAttr);
}

// Does nothing without an open box. The row offset must be the same as at opening, or the saved
// picture lands in the wrong place.
void EditorShell::CloseMessageBox() {
  if (!boxOpen_) return;
  con_.mouse.MouseHide();
  con_.screen.RestoreBox(o() + 9, 13, o() + 16, 71, boxSave_);
  boxSave_.clear();
  boxOpen_ = false;
}

void EditorShell::ShowPrintTitle() { con_.screen.PutText("* *  P R I N T  * *", o() + 10, 31, colours_.ProgramColor); }

void EditorShell::ShowErrorTitle() { con_.screen.PutText("* *  E R R O R  * *", o() + 10, 31, colours_.ProgramColor); }

// Enter stores the new name and clears errorKind_, so that loopEntry can check it; Esc leaves
// through ProgramEnd.
void EditorShell::BadNameBox() {
  Screen& s = con_.screen;
  const Colours& c = colours_;
  OpenMessageBox();
  s.PutText(std::string(80, ' '), rec_.ScreenRows, 1, c.CommandLineColor);
  if (errorKind_ == kBinary) {
    s.PutText("Cannot edit binary files (EXE or COM) !!", o() + 12, 21, c.BackgroundColor);
  } else if (errorKind_ == kLoadFailed) {
    const std::string msg = boxLine("Cannot load ", fileName_, ": " + loadError_ + " !!");
    s.PutText(msg, o() + 12, centredColumn(msg), c.BackgroundColor);
  } else {
    s.PutText("Bad file name !!", o() + 12, 33, c.BackgroundColor);
  }
  s.PutText("Re-enter full pathname of file, or <Esc> to exit.", o() + 13, 17, c.CommandLineColor);
  ShowErrorTitle();
  // Column 53 is 17 plus the 36 characters before "Esc" in the prompt, so a change of wording
  // moves it.
  s.PutText("Esc", o() + 13, 53, c.CommandLineLetterColor);
  s.PutText(std::string(53, ' '), o() + 14, 15, c.CursorColor);
  for (;;) {
    std::string text(51, ' ');
    int length = 0, exitCode = 0;
    int row = o() + 14, col = 16, cursorCol = 16;
    EditField(con_, text, length, exitCode, 0, 1, 7, c.CursorColor, row, col, cursorCol);
    if (exitCode == 27) {
      CloseMessageBox();
      throw ProgramEnd{};
    }
    if (exitCode == 13) {
      errorKind_ = kNoError;
      CloseMessageBox();
      const std::string typed = text.substr(0, static_cast<std::size_t>(length));
      // A name without a colon is taken from the root of the current drive: with C current,
      // "notes.txt" becomes "C:\notes.txt".
      const std::string name = typed.find(':') == std::string::npos ? currentDriveLetter() + ":\\" + typed : typed;
      fileName_ = TrimBlanks(name);
      return;
    }
  }
}

// Does not return: after the key it throws with the box still open, and endProgram clears the
// screen.
void EditorShell::TooLargeBox() {
  Screen& s = con_.screen;
  const Colours& c = colours_;
  s.ShowCursor(false);
  s.PutText(std::string(80, ' '), rec_.ScreenRows, 1, c.CommandLineColor);
  OpenMessageBox();
  // With the name held to 25 characters the message is at most 53 long, within the 55 columns
  // inside the box.
  const std::string msg = "File " + shortenedName(fileName_, 25) + " is to large to edit !!";
  s.PutText(msg, o() + 12, centredColumn(msg), c.BackgroundColor);
  s.PutText("Press any key to exit program", o() + 14, 27, c.CommandLineColor);
  ShowErrorTitle();
  s.PutText("any key", o() + 14, 33, c.CommandLineLetterColor);
  con_.mouse.MouseShow();
  waitForKey();
  throw ProgramEnd{};
}

void EditorShell::DriveBox() {
  Screen& s = con_.screen;
  const Colours& c = colours_;
  OpenMessageBox();
  s.PutText("Drive door not closed or no disk in drive [ ] !!", o() + 12, 17, c.CommandLineColor);
  s.PutText("Press any key to continue", o() + 14, 29, c.CommandLineColor);
  ShowErrorTitle();
  // Column 60 falls between the brackets of the message above.
  s.PutText(currentDriveLetter(), o() + 12, 60, c.CommandLineLetterColor);
  s.PutText("any key", o() + 14, 35, c.CommandLineLetterColor);
  con_.mouse.MouseShow();
  waitForKey();
}

void EditorShell::ErrorMessageBox(const std::string& line1, const std::string& line2, bool exiting) {
  Screen& s = con_.screen;
  const Colours& c = colours_;
  OpenMessageBox();
  ShowErrorTitle();
  // Callers fit their lines (boxLine); the frame is kept whatever comes.
  s.PutText(line1.substr(0, kBoxInside), o() + 12, centredColumn(line1), c.BackgroundColor);
  s.PutText(line2.substr(0, kBoxInside), o() + 13, centredColumn(line2), c.CommandLineColor);
  // This changes only the wording; ending the program is left to the caller, as QuitEditor does.
  if (exiting) {
    s.PutText("Press any key to exit program", o() + 14, 27, c.CommandLineColor);
    s.PutText("any key", o() + 14, 33, c.CommandLineLetterColor);
  } else {
    s.PutText("Press any key to continue", o() + 14, 29, c.CommandLineColor);
    s.PutText("any key", o() + 14, 35, c.CommandLineLetterColor);
  }
  con_.mouse.MouseShow();
  waitForKey();
}

void EditorShell::waitForKey() {
  while (con_.keyboard.ReadKey().empty()) {
  }
}

// The end of the name is kept, since the file's own name is there: a limit of 25 gives "..." and
// the last 22 characters. The limit is raised to at least 4, as the subtraction would wrap below
// 3.
std::string EditorShell::shortenedName(const std::string& name, std::size_t limit) const {
  if (name.size() <= limit) return name;
  limit = std::max<std::size_t>(limit, 4);
  return "..." + name.substr(name.size() - (limit - 3));
}

std::string EditorShell::boxLine(const std::string& before, const std::string& name, const std::string& after) const {
  const std::size_t around = before.size() + after.size();
  // "Cannot write " and " !!" take 16 columns and leave 39 for the name. Only the name gives way;
  // the words around it are not cut.
  const std::size_t room = around < static_cast<std::size_t>(kBoxInside) ? kBoxInside - around : 0;
  return before + shortenedName(name, room) + after;
}

}  // namespace ks
