/*
 * Checks the reading of INI lines from the single number up to whole sets of colours and settings,
 * the writing of settings back to lines, and the cutting of text into lines. IniValue finds the
 * text for a key, IniNumber turns text into a number, and IniKeyNumber gives the number for a key.
 */
#include "editor/kseditor/ini_files.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

using Lines = std::vector<std::string>;

struct NumberCase {
  const char* value;
  int expected;
};

class IniNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IniNumberTest, ReadsTheNumberAtTheStartOfTheValue) {
  EXPECT_EQ(IniNumber(GetParam().value), GetParam().expected) << '"' << GetParam().value << '"';
}

// Blanks are skipped even inside the number, so "2 1" reads 21; any other character ends it. The
// result wraps to 16 signed bits: 65535 gives -1, 65536 gives 0 and 32768 gives -32768.
INSTANTIATE_TEST_SUITE_P(Values, IniNumberTest,
                         ::testing::Values(NumberCase{"65", 65}, NumberCase{"21 lines", 21},
                                           NumberCase{"2 1", 21}, NumberCase{"", 0},
                                           NumberCase{"  -3", -3}, NumberCase{"+7", 7},
                                           NumberCase{"x12", 0}, NumberCase{"12x3", 12},
                                           NumberCase{"65535", -1}, NumberCase{"65536", 0},
                                           NumberCase{"32768", -32768}, NumberCase{"- 5", -5}));

TEST(IniValue, FindsTheKeyAnywhereInAnyCaseAndTrimsTheValue) {
  const Lines lines{"[Kestra Editor Initialization File]", "  wordwrap = 65  "};
  EXPECT_EQ(IniValue(lines, "WordWrap"), "65");
  EXPECT_EQ(IniKeyNumber(lines, "WordWrap"), 65);
}

TEST(IniValue, FirstLineContainingTheNameWinsAndMissingKeysReadZero) {
  const Lines lines{"AltCursorColor=1", "CursorColor=2", "no equals sign 9"};
  EXPECT_EQ(IniKeyNumber(lines, "CursorColor"), 1);  // AltCursorColor contains CursorColor
  // A line without an equals sign is returned whole.
  EXPECT_EQ(IniValue(lines, "EQUALS"), "no equals sign 9");
  // Starts as true, so the check below proves that the call cleared it.
  bool found = true;
  EXPECT_EQ(IniValue(lines, "Width", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(IniKeyNumber(lines, "Width"), 0);
}

TEST(KsIni, CursorColorBeforeAltCursorColorReadsItsOwnLine) {
  // The name is searched as a part of the line, so CursorColor would also match the AltCursorColor
  // line. Its own line comes first here and gives 33; the 99 must appear nowhere in the result.
  const Lines lines{"[KS]",          "BackgroundColor=31", "ProgramColor=32",         "CursorColor=33",
                    "AltCursorColor=99", "GridLineColor=34", "CommandLineColor=35",
                    "CommandLineLetterColor=36", "BorderAccentColor=37"};
  const Colours c = ColoursFromLines(lines);
  EXPECT_EQ(c, (Colours{31, 32, 33, 34, 35, 36, 37}));
}

TEST(KsIni, DefaultAndMonochromeColours) {
  EXPECT_EQ(DefaultColours(), (Colours{127, 113, 79, 127, 112, 126, 126}));
  EXPECT_EQ(MonochromeColours(), (Colours{7, 15, 112, 15, 7, 15, 15}));
}

TEST(KseditorIni, WritesTheSevenLinesAndReadsThemBack) {
  const Settings d = DefaultSettingValues();
  const Lines lines = SettingsLines(d);
  EXPECT_EQ(lines, (Lines{"[Kestra Editor Initialization File]", "ScreenMode=1", "Width=78", "Rows=21",
                          "WindowRow=2", "WindowCol=1", "WordWrap=0"}));
  EXPECT_EQ(SettingsFromLines(lines), d);
  // Six different values, so that two swapped fields cannot pass unnoticed, and a negative one to
  // carry the sign through the text.
  Settings s{0, 60, -4, 3, 5, 65};
  EXPECT_EQ(SettingsFromLines(SettingsLines(s)), s);
  EXPECT_EQ(SettingsLines(s)[3], "Rows=-4");
}

TEST(KseditorIni, MissingKeysReadZero) {
  // A missing key gives 0 and not the default: WindowRow would otherwise be 2.
  EXPECT_EQ(SettingsFromLines({"Rows=21 lines", "WIDTH = 2 1"}), (Settings{0, 21, 21, 0, 0, 0}));
}

TEST(KseditorIni, SignatureChangesWithAnyValue) {
  const Settings d;
  EXPECT_EQ(TakeSignature(d), TakeSignature(Settings{}));
  int Settings::*const fields[] = {&Settings::ScreenMode, &Settings::Width,     &Settings::Rows,
                                   &Settings::WindowRow,  &Settings::WindowCol, &Settings::WordWrap};
  // The loop variable must be a reference, because its address minus the array's start gives the
  // field's index. The 1 added to it skips the heading line.
  for (int Settings::*const& field : fields) {
    Settings changed = d;
    changed.*field += 1;
    EXPECT_NE(TakeSignature(d), TakeSignature(changed)) << SettingsLines(changed)[1 + (&field - fields)];
  }
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

TEST(SplitTextLines, EndsAtCrLfLoneCrOrLoneLf) {
  using Lines = std::vector<std::string>;
  // A lone LF ends a line here, whereas ForEachImageLine keeps it as text. A line end at the very
  // end of the text starts no further line.
  EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("\r\n\r\n\r"), (Lines{"", "", ""}));
  EXPECT_EQ(SplitTextLines("no end"), (Lines{"no end"}));
  EXPECT_EQ(SplitTextLines("a\r\nlast"), (Lines{"a", "last"}));
  EXPECT_TRUE(SplitTextLines("").empty());
}

}  // namespace
}  // namespace ks
