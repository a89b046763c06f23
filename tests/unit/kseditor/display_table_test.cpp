/*
 * Pins the display setup for types 1 to 11 and the menu's row offset for three screen heights.
 */
#include "editor/kseditor/screen_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace ks {
namespace {

TEST(DisplayTable, EveryTypeAndTheRowOffsets) {
  // The columns are mono, shadow, rows and grey; type 1 is at index 0.
  const int expected[11][4] = {{1, 7, 25, 0}, {1, 7, 50, 0}, {0, 8, 25, 0}, {1, 7, 25, 0},
                               {0, 8, 43, 0}, {1, 8, 50, 0}, {0, 8, 50, 0}, {1, 7, 25, 0},
                               {1, 7, 25, 0}, {0, 8, 25, 0}, {0, 8, 50, 1}};
  for (int type = 1; type <= 11; ++type) {
    const DisplaySetup d = DisplaySetupFor(type);
    const int* e = expected[type - 1];
    // Comparing whole vectors prints all four values when one differs.
    EXPECT_EQ((std::vector<int>{d.mono, d.shadow, d.rows, d.grey}), (std::vector<int>{e[0], e[1], e[2], e[3]}))
        << "type " << type;
  }
  EXPECT_EQ(MenuRowOffsetFor(25), 0);
  EXPECT_EQ(MenuRowOffsetFor(43), 7);
  EXPECT_EQ(MenuRowOffsetFor(50), 13);
}

}  // namespace
}  // namespace ks
