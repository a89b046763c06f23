#pragma once
// What each display type means for the editor's screen.

namespace ks {

struct DisplaySetup {
  int mono;    // MonoDisplay: 1 = monochrome colour scheme
  int shadow;  // ShadowAttr
  int rows;    // ScreenRows before ScreenMode and "/NE" are applied
  int grey;    // GreyDisplay: only chooses the mouse pointer colours
};

// The row of the display-type table for type 1-11; other types get the
// starting values (colour, shadow 8, 25 rows).
DisplaySetup DisplaySetupFor(int displayType);

// MenuRowOffset for a screen of `rows` rows: 13 for 50, 7 for 43, else 0.
int MenuRowOffsetFor(int rows);

}  // namespace ks
