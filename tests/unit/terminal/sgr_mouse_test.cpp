#include "console/platform/sgr_mouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace ks {
namespace {

TEST(SgrMouse, ParsesReports) {
  EXPECT_EQ(parseSgrMouse("0;11;2", 'M'), (MouseReport{0, 11, 2, false}));
  EXPECT_EQ(parseSgrMouse("2;80;25", 'm'), (MouseReport{2, 80, 25, true}));
  EXPECT_EQ(parseSgrMouse("35;200;60", 'M'), (MouseReport{35, 200, 60, false}));
}

TEST(SgrMouse, RejectsMalformedReports) {
  const char* bad[] = {"", "0;11", "0;11;2;4", ";11;2", "0;0;2", "0;11;x", "0;;2"};
  for (const char* p : bad) EXPECT_FALSE(parseSgrMouse(p, 'M').has_value()) << p;
  EXPECT_FALSE(parseSgrMouse("0;1;1", 'X').has_value());
}

TEST(SgrMouse, ParsesClassicReports) {
  // Left press at column 11, row 2: bytes 32+0, 32+11, 32+2.
  EXPECT_EQ(parseX10Mouse(std::string{' ', '+', '"'}), (MouseReport{0, 11, 2, false}));
  EXPECT_EQ(parseX10Mouse(std::string{'#', '!', '!'}), (MouseReport{3, 1, 1, true}));
}

// A sequence of reports and the driver updates they give.
TEST(MouseButtonTracker, TracksHeldButtonsAcrossMotion) {
  struct Step {
    MouseReport report;
    std::optional<MouseUpdate> expected;
  };
  const std::vector<Step> steps = {
      {{0, 11, 2, false}, MouseUpdate{83, 11, 1}},   // left press at (11, 2)
      {{32, 12, 2, false}, MouseUpdate{91, 11, 1}},  // drag with the button named
      {{35, 13, 3, false}, MouseUpdate{99, 19, 1}},  // motion that names no button
      {{0, 13, 3, true}, MouseUpdate{99, 19, 0}},    // release
      {{35, 14, 3, false}, MouseUpdate{107, 19, 0}},  // motion with nothing held
      {{2, 1, 1, false}, MouseUpdate{3, 3, 2}},       // right press
      {{1, 1, 1, false}, MouseUpdate{3, 3, 6}},       // middle as well
      {{2, 1, 1, true}, MouseUpdate{3, 3, 4}},        // right up, middle still down
      {{64, 5, 5, false}, std::nullopt},              // wheel: nothing for the driver
      {{1, 1, 1, true}, MouseUpdate{3, 3, 0}},
  };
  MouseButtonTracker t;
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(t.apply(steps[i].report), steps[i].expected) << "step " << i;
}

TEST(MouseButtonTracker, ClassicReleaseLetsGoOfEveryButton) {
  MouseButtonTracker t;
  t.apply({0, 1, 1, false});
  t.apply({2, 1, 1, false});
  EXPECT_EQ(t.held(), 3);
  t.apply({3, 1, 1, true});
  EXPECT_EQ(t.held(), 0);
}

TEST(MouseUnits, CellMiddleMapsBackToTheCell) {
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(mouseUnitsForCol(col) / 8 + 1, col);
  for (int row = 1; row <= 50; ++row) EXPECT_EQ(mouseUnitsForRow(row) / 8 + 1, row);
}

}  // namespace
}  // namespace ks
