#pragma once
// PC colour attributes as the terminal shows them. The PC numbers its eight
// colours blue-first (1 blue, 4 red); the terminal's (ANSI/curses) order is
// red-first, so red and blue (and cyan and brown/yellow) trade places.
#include <cstdint>

namespace ks {

struct TerminalColour {
  int fg = -1;  // terminal colour number; -1 on a terminal without colours
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColour&) const = default;
};

// Terminal colour number (0-7) of PC colour 0-7.
int terminalColourOfPc(int pcColour);

// How attribute `attr` shows on a terminal with `colours` colours (0 = none,
// 8, or 16 and more). With 16 colours the bright foregrounds are colours
// 8-15 and blink shows as a bright background; with 8 colours bright
// foregrounds show bold and blink is ignored; without colours, bright shows
// bold and a background lighter than the foreground shows reversed.
TerminalColour mapAttribute(std::uint8_t attr, int colours);

}  // namespace ks
