#pragma once
// State of the mouse driver: what a Microsoft-compatible driver keeps between
// calls. Positions are in mouse units, 8 per text cell each way.
#include <algorithm>
#include <array>
#include <cstdint>

namespace ks {

struct MouseDriver {
  static constexpr int kUnitsPerCell = 8;

  bool installed = true;  // a driver answers a reset (set by the back end)
  int x = 0;              // mouse units, 0-based
  int y = 0;
  std::uint8_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  // Presses counted per button (0 left, 1 right, 2 middle) since that
  // button's last press query, and the position of the last press.
  std::array<int, 3> pressCount{};
  std::array<int, 3> pressX{};
  std::array<int, 3> pressY{};
  // Show/hide counter: 0 shown, below 0 hidden; a reset sets -1.
  int visibility = -1;
  // Confinement in mouse units (inclusive).
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  // Text pointer masks: displayed word = (cell & screenMask) ^ pointerMask.
  std::uint16_t screenMask = 0x77FF;
  std::uint16_t pointerMask = 0x7700;

  void clampToRange() {
    x = std::clamp(x, minX, maxX);
    y = std::clamp(y, minY, maxY);
  }

  // Feeds one event from the back end: new position and the buttons now down.
  // A button that goes down counts a press at the new position.
  void event(int newX, int newY, std::uint8_t newButtons) {
    x = newX;
    y = newY;
    clampToRange();
    for (int b = 0; b < 3; ++b) {
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << b);
      if ((newButtons & bit) && !(buttons & bit)) {
        ++pressCount[b];
        pressX[b] = x;
        pressY[b] = y;
      }
    }
    buttons = newButtons;
  }
};

}  // namespace ks
