#pragma once
// The initialization files: KSEDITOR.INI (window geometry, screen mode and
// word-wrap margin, read and written here) and KS.INI (the menu system's
// configuration, of which only the colour keys are read). The lookup rules
// are deliberately loose: the first line that contains a key's name anywhere,
// in any case, gives its value.
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// The text after the first "=" of the first line containing `key` (compared
// without regard to case), trimmed of blanks and NULs; the whole line when it
// has no "=". `found` tells whether any line contained the key.
std::string IniValue(const std::vector<std::string>& lines, std::string_view key, bool* found = nullptr);

// A value's number: leading blanks, an optional sign, digits with blanks
// between them skipped, up to the first other character; 16-bit signed.
int IniNumber(std::string_view value);

// IniNumber of the key's value; 0 when no line holds the key.
int IniKeyNumber(const std::vector<std::string>& lines, std::string_view key);

// The lines of a text file: each ends at CR LF, a lone CR or a lone LF; a
// last line without an end is a line too.
std::vector<std::string> SplitTextLines(std::string_view text);

// The seven colour attributes taken from KS.INI.
struct Colours {
  int BackgroundColor = 127;
  int ProgramColor = 113;
  int CursorColor = 79;
  int GridLineColor = 127;
  int CommandLineColor = 112;
  int CommandLineLetterColor = 126;
  int BorderAccentColor = 126;
  bool operator==(const Colours&) const = default;
};

Colours DefaultColours();
Colours MonochromeColours();
// Looks the keys up in table order. CursorColor comes before AltCursorColor
// in the files this system writes, so its search finds the right line.
Colours ColoursFromLines(const std::vector<std::string>& lines);

// The six values kept in KSEDITOR.INI. WindowRow and WindowCol are the
// window's top-left frame corner.
struct Settings {
  int ScreenMode = 1;
  int Width = 78;
  int Rows = 21;
  int WindowRow = 2;
  int WindowCol = 1;
  int WordWrap = 0;
  bool operator==(const Settings&) const = default;
};

Settings DefaultSettingValues();
Settings SettingsFromLines(const std::vector<std::string>& lines);
// The seven lines of KSEDITOR.INI, without line ends.
std::vector<std::string> SettingsLines(const Settings& s);

// The settings signature compared at the end of a run: all six values.
using SettingsSignature = Settings;
inline SettingsSignature TakeSignature(const Settings& s) { return s; }

}  // namespace ks
