/*
 * Turns the text of an initialization file into settings or colours, and settings back into lines.
 * No parsed table is kept: SplitTextLines cuts the text into lines, and each key is then looked up
 * by scanning those lines from the top. A key that is missing, or whose value does not start with
 * a number, becomes 0 and not the struct's default, so callers wanting defaults must ask for them.
 */
#include "editor/kseditor/ini_files.h"

#include <cstdint>

#include "console/text_helpers.h"

namespace ks {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\0'; }

std::string lower(std::string_view s) {
  std::string out(s);
  LowerInPlace(out);
  return out;
}

}  // namespace

std::string IniValue(const std::vector<std::string>& lines, std::string_view key, bool* found) {
  const std::string k = lower(key);
  for (const std::string& line : lines) {
    // The whole line is searched, value and remarks included: "; Width=80" above "Width=78" gives
    // 80.
    if (lower(line).find(k) == std::string::npos) continue;
    if (found) *found = true;
    const std::size_t eq = line.find('=');
    return TrimBlanks(eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(eq + 1));
  }
  if (found) *found = false;
  return {};
}

int IniNumber(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && isBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  std::uint32_t n = 0;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (isBlank(c)) continue;
    if (c < '0' || c > '9') break;
    // Masking at each digit keeps the sum from overflowing and wraps it to 16 bits: 70000 becomes
    // 4464, and 65535 comes out as -1.
    n = (n * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFFu;
  }
  if (negative) n = (0x10000u - n) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
}

int IniKeyNumber(const std::vector<std::string>& lines, std::string_view key) {
  bool found = false;
  const std::string v = IniValue(lines, key, &found);
  return found ? IniNumber(v) : 0;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(i));
      break;
    }
    lines.emplace_back(text.substr(i, end - i));
    i = end + 1;
    // Only CR followed by LF counts as one end; LF followed by CR is two, with an empty line
    // between them.
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

Colours DefaultColours() { return Colours{}; }

// The values go by position, in the field order of Colours (112 is CursorColor), so reordering
// those fields would silently mix up the colours.
Colours MonochromeColours() { return Colours{7, 15, 112, 15, 7, 15, 15}; }

Colours ColoursFromLines(const std::vector<std::string>& lines) {
  Colours c;
  c.BackgroundColor = IniKeyNumber(lines, "BackgroundColor");
  c.ProgramColor = IniKeyNumber(lines, "ProgramColor");
  c.CursorColor = IniKeyNumber(lines, "CursorColor");
  c.GridLineColor = IniKeyNumber(lines, "GridLineColor");
  c.CommandLineColor = IniKeyNumber(lines, "CommandLineColor");
  c.CommandLineLetterColor = IniKeyNumber(lines, "CommandLineLetterColor");
  c.BorderAccentColor = IniKeyNumber(lines, "BorderAccentColor");
  return c;
}

Settings DefaultSettingValues() { return Settings{}; }

Settings SettingsFromLines(const std::vector<std::string>& lines) {
  Settings s;
  s.ScreenMode = IniKeyNumber(lines, "ScreenMode");
  s.Width = IniKeyNumber(lines, "Width");
  s.Rows = IniKeyNumber(lines, "Rows");
  s.WindowRow = IniKeyNumber(lines, "WindowRow");
  s.WindowCol = IniKeyNumber(lines, "WindowCol");
  s.WordWrap = IniKeyNumber(lines, "WordWrap");
  return s;
}

// No key's name may appear in a line above its own, or SettingsFromLines would read the wrong
// value back.
std::vector<std::string> SettingsLines(const Settings& s) {
  return {
      "[Kestra Editor Initialization File]",
      "ScreenMode=" + std::to_string(s.ScreenMode),
      "Width=" + std::to_string(s.Width),
      "Rows=" + std::to_string(s.Rows),
      "WindowRow=" + std::to_string(s.WindowRow),
      "WindowCol=" + std::to_string(s.WindowCol),
      "WordWrap=" + std::to_string(s.WordWrap),
  };
}

}  // namespace ks
