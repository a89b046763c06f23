// The screen around the engine's window: set-up, top line, background,
// function-key bar, and the mouse set-up after each redraw.
#include "editor/kseditor/screen_frame.h"

#include <string>

#include "editor/kseditor/editor_shell.h"

namespace ks {

DisplaySetup DisplaySetupFor(int displayType) {
  switch (displayType) {
    case 1: return {1, 7, 25, 0};   // monochrome
    case 2: return {1, 7, 50, 0};   // Hercules
    case 3: return {0, 8, 25, 0};   // CGA
    case 4: return {1, 7, 25, 0};   // EGA monochrome
    case 5: return {0, 8, 43, 0};   // EGA colour
    case 6: return {1, 8, 50, 0};   // VGA or colour adapter running monochrome
    case 7: return {0, 8, 50, 0};   // VGA colour
    case 8: return {1, 7, 25, 0};   // MCGA monochrome
    case 9: return {1, 7, 25, 0};   // MCGA colour
    case 10: return {0, 8, 25, 0};  // EGA with a low-resolution colour display
    case 11: return {0, 8, 50, 1};  // VGA monochrome display in a colour mode
    default: return {0, 8, 25, 0};
  }
}

int MenuRowOffsetFor(int rows) { return rows == 50 ? 13 : rows == 43 ? 7 : 0; }

void EditorShell::SetUpScreen() {
  const DisplaySetup d = DisplaySetupFor(con_.screen.DisplayType());
  rec_.MonoDisplay = static_cast<std::int16_t>(d.mono);
  rec_.ShadowAttr = static_cast<std::int16_t>(d.shadow);
  rec_.GreyDisplay = static_cast<std::int16_t>(d.grey);
  int rows = d.rows;
  if (screenMode_ == 1) rows = 25;
  if (cl_.plain) {
    DefaultSettings();
    rows = 25;
  }
  // A terminal that cannot show the rows asked for gets the largest it can.
  rec_.ScreenRows = static_cast<std::int16_t>(con_.screen.SetTextRows(rows));
  if (cl_.monochrome) {
    rec_.MonoDisplay = 1;
    rec_.ShadowAttr = 7;
  }
  SetMenuOffset();
  if (rec_.MonoDisplay == 1) {
    rec_.TextAttr = 7;
    colours_ = MonochromeColours();
  } else {
    rec_.TextAttr = 79;
  }
  bringWindowOntoScreen();
}

void EditorShell::SetMenuOffset() { rec_.MenuRowOffset = static_cast<std::int16_t>(MenuRowOffsetFor(rec_.ScreenRows)); }

void EditorShell::DrawScreenFrame() {
  Screen& s = con_.screen;
  s.PutText(std::string(80, ' '), 1, 1, colours_.CommandLineColor);
  s.PutText("KSEditor v6.10", 1, 1, colours_.CommandLineColor);
  con_.indicators.ClockDisplay(1, 70, colours_.CommandLineColor, 1);
  s.PutText(std::string(static_cast<std::size_t>(rec_.ScreenRows - 2) * 80, static_cast<char>(178)), 2, 1, 7);
  if (errorKind_ != kBadName) {
    const int col = 39 - static_cast<int>(fileName_.size()) / 2;
    s.PutText(" " + fileName_ + " ", 1, col, colours_.CommandLineLetterColor);
  }
}

void EditorShell::DrawKeyBar() {
  Screen& s = con_.screen;
  const int row = rec_.ScreenRows;
  const int bar = colours_.CommandLineColor;
  const int letters = colours_.CommandLineLetterColor;
  s.PutText(std::string(80, ' '), row, 1, bar);
  s.PutText("F1-Help  F2-Margin  F3-Display  F4-Undo  F5-Print  F7-Save             ", row, 2, bar);
  con_.indicators.LockKeyDisplay(row, 72, colours_.ProgramColor, bar, 1);
  s.PutText("F1", row, 2, letters);
  s.PutText("F2", row, 11, letters);
  s.PutText("F3", row, 22, letters);
  s.PutText("F4", row, 34, letters);
  s.PutText("F5", row, 43, letters);
  s.PutText("F7", row, 53, letters);
}

void EditorShell::SetUpMouse() {
  Mouse& m = con_.mouse;
  int col = 0, row = 0, buttons = 0;
  m.MouseState(col, row, buttons);
  rec_.MousePresent = static_cast<std::int16_t>(m.MouseReset());
  if (rec_.MonoDisplay == 1)
    m.MousePointerColour(-2, -2);
  else if (rec_.GreyDisplay == 1)
    m.MousePointerColour(0, 15);
  else
    m.MousePointerColour(15, 1);
  if (f3Clicked_) {
    m.MouseMoveTo(col * 8 - 5, rec_.ScreenRows * 8 - 5);
    f3Clicked_ = false;
  } else {
    m.MouseMoveTo(col * 8 - 5, row * 8 - 5);
  }
  m.MouseShow();
}

}  // namespace ks
