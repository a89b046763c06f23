#include "console/platform/terminal_colours.h"

#include <array>

namespace ks {

namespace {
// PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey.
// Terminal: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
constexpr std::array<int, 8> kPcToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

int terminalColourOfPc(int pcColour) { return kPcToTerminal[static_cast<std::size_t>(pcColour & 7)]; }

TerminalColour mapAttribute(std::uint8_t attr, int colours) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool bright = (fg & 8) != 0;
  const bool blink = (attr & 0x80) != 0;
  TerminalColour t;
  if (colours >= 16) {
    t.fg = terminalColourOfPc(fg) + (bright ? 8 : 0);
    t.bg = terminalColourOfPc(bg) + (blink ? 8 : 0);
  } else if (colours >= 8) {
    t.fg = terminalColourOfPc(fg);
    t.bg = terminalColourOfPc(bg);
    t.bold = bright;
  } else {
    t.bold = bright;
    t.reverse = bg != 0 && (fg & 7) < bg;
  }
  return t;
}

}  // namespace ks
