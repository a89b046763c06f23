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

// On a terminal larger than the 80 x 25 screen.
TEST(MouseButtonTracker, APressBeyondTheScreenIsNoClick) {
  struct Step {
    MouseReport report;
    std::optional<MouseUpdate> expected;
  };
  const std::vector<Step> steps = {
      {{0, 55, 40, false}, std::nullopt},            // left press below the screen
      {{32, 40, 10, false}, std::nullopt},           // dragged onto it: still no click
      {{0, 40, 10, true}, std::nullopt},             // and let go
      {{2, 150, 23, false}, std::nullopt},           // right press beside it
      {{0, 10, 10, false}, MouseUpdate{75, 75, 1}},  // a left press on it counts
      {{2, 150, 23, true}, std::nullopt},            // the ignored right button goes up
      {{32, 120, 30, false}, MouseUpdate{955, 235, 1}},  // a drag may leave the screen
      {{0, 120, 30, true}, MouseUpdate{955, 235, 0}},    // and end there
      {{128, 10, 10, false}, std::nullopt},          // back and forward buttons
      {{129, 10, 10, true}, std::nullopt},
  };
  MouseButtonTracker t;
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(t.apply(steps[i].report, 25, 80), steps[i].expected) << "step " << i;
  EXPECT_EQ(t.held(), 0);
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
