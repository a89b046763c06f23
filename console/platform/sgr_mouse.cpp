/*
 * Turns terminal mouse reports into driver updates in two stages. The parsers keep no state and
 * reject malformed reports; the tracker then combines each parsed report with the buttons
 * remembered from earlier ones. Reports must therefore be applied in arrival order, and even one
 * that yields no update may change the tracker.
 */
#include "console/platform/sgr_mouse.h"

#include <array>

namespace ks {

namespace {

constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonBit = 128;  // buttons 8 to 11 (back, forward)
constexpr int kNoButton = 3;

// Terminal button numbers 0 left, 1 middle, 2 right; driver bits 0 left,
// 1 right, 2 middle.
constexpr std::array<std::uint8_t, 3> kDriverBit = {1, 4, 2};

}  // namespace

std::optional<MouseReport> parseSgrMouse(std::string_view params, char final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  std::array<int, 3> v{};
  std::size_t n = 0;
  bool digit = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      // Checked before multiplying, so a value peaks at 1000009 and cannot overflow an int.
      if (n >= v.size() || v[n] > 100000) return std::nullopt;
      v[n] = v[n] * 10 + (c - '0');
      digit = true;
    } else if (c == ';') {
      if (!digit) return std::nullopt;
      ++n;
      digit = false;
    } else {
      return std::nullopt;
    }
  }
  // A trailing semicolon leaves digit false, so "0;5;" is rejected although n is 2.
  if (!digit || n != 2 || v[1] < 1 || v[2] < 1) return std::nullopt;
  return MouseReport{v[0], v[1], v[2], final == 'm'};
}

std::optional<MouseReport> parseX10Mouse(std::string_view b) {
  if (b.size() != 3) return std::nullopt;
  const int code = static_cast<unsigned char>(b[0]) - 32;
  const int col = static_cast<unsigned char>(b[1]) - 32;
  const int row = static_cast<unsigned char>(b[2]) - 32;
  if (code < 0 || col < 1 || row < 1) return std::nullopt;
  // X10 reports a release as button 3 without saying which one went up.
  const bool release = (code & 3) == kNoButton && !(code & (kMotionBit | kWheelBit));
  return MouseReport{code, col, row, release};
}

std::optional<MouseUpdate> MouseButtonTracker::apply(const MouseReport& r, int rows, int cols) {
  if (r.code & (kWheelBit | kExtraButtonBit)) return std::nullopt;
  const int button = r.code & 3;
  // SGR names the button that went up; X10 does not, so all go up.
  const std::uint8_t bits = button == kNoButton ? 7 : kDriverBit[static_cast<std::size_t>(button)];
  if (r.release) {
    // Judged before the bits are cleared: an X10 release with left held and right ignored must
    // still report left going up.
    const bool onlyIgnored = (held_ & bits) == 0 && (ignored_ & bits) != 0;
    held_ = static_cast<std::uint8_t>(held_ & ~bits);
    ignored_ = static_cast<std::uint8_t>(ignored_ & ~bits);
    if (onlyIgnored) return std::nullopt;
  } else if (button != kNoButton) {
    if (ignored_ & bits) return std::nullopt;
    // Only a new press is tested against the edge; with 80 columns, a drag from column 80 to 81
    // passes.
    if (!(held_ & bits) && (r.col > cols || r.row > rows)) {
      ignored_ = static_cast<std::uint8_t>(ignored_ | bits);
      return std::nullopt;
    }
    held_ = static_cast<std::uint8_t>(held_ | bits);
  }
  return MouseUpdate{mouseUnitsForCol(r.col), mouseUnitsForRow(r.row), held_};
}

}  // namespace ks
