// KSEDITOR.INI and KS.INI as the shell reads and writes them.
#include <algorithm>

#include "console/dos/dos_errors.h"
#include "editor/kseditor/editor_shell.h"

namespace ks {

bool EditorShell::readIniLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  if (!con_.dos.ReadTextFile(path, text)) return false;
  // A file edited with line feeds alone reads as the lines it has, and a
  // last line without an end (a file written by another program) counts.
  lines = SplitTextLines(text);
  return true;
}

void EditorShell::ReadColours() {
  std::vector<std::string> lines;
  colours_ = readIniLines(coloursPath_, lines) ? ColoursFromLines(lines) : DefaultColours();
}

void EditorShell::ReadSettings() {
  std::vector<std::string> lines;
  if (!readIniLines(settingsPath_, lines)) {
    DefaultSettings();
    // Only a missing file is made anew: one that is there but could not be
    // read is left as it is.
    if (con_.dos.LastDosError() == service_error::kFileNotFound) WriteSettings();
    return;
  }
  ApplySettings(SettingsFromLines(lines));
}

void EditorShell::ApplySettings(const Settings& s) {
  screenMode_ = s.ScreenMode;
  rec_.Cols = static_cast<std::int16_t>(s.Width);
  rec_.Rows = static_cast<std::int16_t>(s.Rows);
  rec_.Top = static_cast<std::int16_t>(s.WindowRow);
  rec_.Left = static_cast<std::int16_t>(s.WindowCol);
  rec_.RightMargin = static_cast<std::int16_t>(s.WordWrap);
}

void EditorShell::DefaultSettings() {
  ApplySettings(DefaultSettingValues());
  rec_.ScreenRows = 25;
  rec_.MenuRowOffset = 0;
}

Settings EditorShell::currentSettings(bool windowOpen) const {
  // Once the engine has opened its window, Top and Left hold the text origin,
  // one row and one column inside the frame corner that the file keeps.
  const int corner = windowOpen ? 1 : 0;
  return Settings{screenMode_, rec_.Cols, rec_.Rows, rec_.Top - corner, rec_.Left - corner, rec_.RightMargin};
}

bool EditorShell::WriteSettings() {
  std::string text;
  for (const std::string& line : SettingsLines(currentSettings(windowOpened_))) text += line + "\r\n";
  // Written at start-up when missing and at the end when a setting changed:
  // neither the first screen nor the end need wait for the disk over a file
  // that a crash could only set back to its defaults.
  return con_.dos.WriteTextFile(settingsPath_, text, /*waitForDisk=*/false);
}

void EditorShell::bringWindowOntoScreen() {
  // The frame stays between the top line and the key bar, with room inside
  // it for the engine's least window of 3 text rows and 11 text columns
  // (the engine opens its text one cell inside the corner).
  const int screenRows = rec_.ScreenRows;
  const int top = std::clamp(static_cast<int>(rec_.Top), 2, std::max(2, screenRows - 5));
  rec_.Top = static_cast<std::int16_t>(top);
  rec_.Rows = static_cast<std::int16_t>(std::min(static_cast<int>(rec_.Rows), std::max(3, screenRows - top - 2)));
  rec_.Left = static_cast<std::int16_t>(std::clamp(static_cast<int>(rec_.Left), 1, 68));
}

}  // namespace ks
