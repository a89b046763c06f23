#include "console/platform/terminal_colours.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(TerminalColours, RedAndBlueTradePlaces) {
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(terminalColourOfPc(pc), expected[pc]) << pc;
}

TEST(TerminalColours, AttributeMapping) {
  struct Case {
    std::uint8_t attr;
    int colours;
    TerminalColour expected;
  };
  const Case cases[] = {
      // 16 colours: bright foregrounds 8-15, blink as bright background.
      {0x07, 256, {7, 0, false, false}},
      {0x1E, 256, {11, 4, false, false}},  // yellow on blue
      {0x4F, 16, {15, 1, false, false}},   // bright white on red
      {0x9F, 16, {15, 12, false, false}},  // blinking bright white on blue
      {0x70, 16, {0, 7, false, false}},
      // 8 colours: bright foregrounds bold, blink ignored.
      {0x1E, 8, {3, 4, true, false}},
      {0x8C, 8, {1, 0, true, false}},
      {0x31, 8, {4, 6, false, false}},
      // No colours: bold for bright, reverse for a light background.
      {0x07, 0, {-1, -1, false, false}},
      {0x0F, 0, {-1, -1, true, false}},
      {0x70, 0, {-1, -1, false, true}},
      {0x1F, 0, {-1, -1, true, false}},
  };
  for (const auto& c : cases) {
    const TerminalColour t = mapAttribute(c.attr, c.colours);
    EXPECT_EQ(t, c.expected) << "attr " << int(c.attr) << " colours " << c.colours << ": got fg " << t.fg
                             << " bg " << t.bg << " bold " << t.bold << " reverse " << t.reverse;
  }
}

}  // namespace
}  // namespace ks
