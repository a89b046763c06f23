#pragma once
// Terminal mouse reports and the mouse driver's view of them. The terminal
// reports cells; the driver works in mouse units, 8 per cell each way.
// Reports of button motion (mode 1002) may say "no button" while one is
// held, so the tracker remembers which buttons went down until they go up.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ks {

// One report, as the terminal sends it: the button code (Cb) and the cell,
// counted from 1.
struct MouseReport {
  int code = 0;
  int col = 1;
  int row = 1;
  bool release = false;  // SGR 'm'
  bool operator==(const MouseReport&) const = default;
};

// Parses the parameter bytes of an SGR report "CSI < Cb ; Cx ; Cy M" (or
// 'm' for a release): `params` is the text between '<' and the final byte.
std::optional<MouseReport> parseSgrMouse(std::string_view params, char final);

// Parses the three bytes after "CSI M" of a classic (X10) report.
std::optional<MouseReport> parseX10Mouse(std::string_view threeBytes);

// What the mouse driver gets: position in mouse units, buttons down
// (bit 0 left, bit 1 right, bit 2 middle).
struct MouseUpdate {
  int x = 0;
  int y = 0;
  std::uint8_t buttons = 0;
  bool operator==(const MouseUpdate&) const = default;
};

// Mouse units of the middle of a cell (the pointer sits inside the cell).
inline int mouseUnitsForCol(int col) { return (col - 1) * 8 + 3; }
inline int mouseUnitsForRow(int row) { return (row - 1) * 8 + 3; }

class MouseButtonTracker {
 public:
  // Turns a report into a driver update; nullopt for reports that mean
  // nothing to the driver (wheel steps, the extra buttons). A terminal may
  // be larger than the screen of `cols` x `rows` cells: a press beyond it is
  // no click, and its button is left out until it goes up again. A release
  // or a drag there still counts (at the screen's edge).
  std::optional<MouseUpdate> apply(const MouseReport& r, int rows = 25, int cols = 80);
  std::uint8_t held() const { return held_; }

 private:
  std::uint8_t held_ = 0;
  std::uint8_t ignored_ = 0;  // buttons pressed beyond the screen
};

}  // namespace ks
