#include "console/platform/terminal_frame.h"

#include "console/platform/machine.h"

namespace ks {

std::vector<Cell> composeFrame(const Machine& m, bool withPointer) {
  std::vector<Cell> frame = m.video.cells();
  const MouseDriver& mouse = m.mouse;
  if (withPointer && mouse.installed && mouse.visibility >= 0) {
    const int row = mouse.y / MouseDriver::kUnitsPerCell + 1;
    const int col = mouse.x / MouseDriver::kUnitsPerCell + 1;
    if (m.video.inside(row, col)) {
      Cell& c = frame[static_cast<std::size_t>(row - 1) * VideoMemory::kCols + static_cast<std::size_t>(col - 1)];
      const auto word = static_cast<std::uint16_t>(c.ch | (c.attr << 8));
      const auto shown = static_cast<std::uint16_t>((word & mouse.screenMask) ^ mouse.pointerMask);
      c.ch = static_cast<std::uint8_t>(shown & 0xFF);
      c.attr = static_cast<std::uint8_t>(shown >> 8);
    }
  }
  return frame;
}

CursorLook cursorLookOf(const VideoMemory& v) {
  CursorLook c;
  c.row = v.cursorRow;
  c.col = v.cursorCol;
  // Scan line start with bit 5 set hides the cursor, as on the PC.
  c.visible = v.cursorVisible && (v.cursorStart & 0x20) == 0 && v.inside(v.cursorRow, v.cursorCol);
  // A cursor covering more than the bottom few scan lines is a block.
  c.block = (v.cursorEnd & 0x1F) - (v.cursorStart & 0x1F) >= 3;
  return c;
}

}  // namespace ks
