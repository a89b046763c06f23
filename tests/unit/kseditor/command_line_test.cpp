/*
 * Checks how a command tail is turned into a file name and four switches, and how the first item
 * is taken from a line of input. Both run one test per table row.
 */
#include "editor/kseditor/command_line.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

struct TailCase {
  const char* tail;
  const char* name;
  bool compile, mono, plain, menu;
};

class CommandLineTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandLineTest, SwitchesAndName) {
  const TailCase& c = GetParam();
  const CommandLine cl = ParseCommandLine(c.tail);
  EXPECT_EQ(cl.fileName, c.name) << '"' << c.tail << '"';
  EXPECT_EQ(cl.compile, c.compile);
  EXPECT_EQ(cl.monochrome, c.mono);
  EXPECT_EQ(cl.plain, c.plain);
  EXPECT_EQ(cl.menuReturn, c.menu);
}

// With a colon the name starts at the character before it, so switches to the left fall away.
// Without one the whole tail stays, which is why "/C GO.BAT" keeps its switch. In "/C :X" the
// character before the colon is a blank and is trimmed. With /L the name comes back empty.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandLineTest,
    ::testing::Values(TailCase{"", "", false, false, false, false},
                      TailCase{"   c:\\bat\\go.bat  ", "C:\\BAT\\GO.BAT", false, false, false, false},
                      TailCase{"/C GO.BAT", "/C GO.BAT", true, false, false, false},
                      TailCase{"/C C:\\BAT\\GO.BAT", "C:\\BAT\\GO.BAT", true, false, false, false},
                      TailCase{"c:\\bat\\go.bat /c", "C:\\BAT\\GO.BAT /C", true, false, false, false},
                      TailCase{"/m/ne d:x.txt", "D:X.TXT", false, true, true, false},
                      TailCase{"/l c:\\bat\\go.bat", "", false, false, false, true},
                      TailCase{"/NEC:\\A.TXT", "C:\\A.TXT", false, false, true, false},
                      TailCase{"/C :X", ":X", true, false, false, false}));

TEST(CommandLine, TailStopsAtTheLineEnd) {
  EXPECT_EQ(ParseCommandLine("go.bat\r\n/C").fileName, "GO.BAT");
}

struct ItemCase {
  const char* text;
  const char* item;
};

class FirstInputItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(FirstInputItemTest, ReadsTheFirstItem) {
  EXPECT_EQ(FirstInputItem(GetParam().text), GetParam().item);
}

// A comma or line end closes the item unless quotes enclose it, and the quotes are removed.
// Letters keep their case, unlike in the command tail.
INSTANTIATE_TEST_SUITE_P(Items, FirstInputItemTest,
                         ::testing::Values(ItemCase{"c:\\x.exe\r\nsecond\r\n", "c:\\x.exe"},
                                           ItemCase{"   C:\\BAT\\GO.BAT,other", "C:\\BAT\\GO.BAT"},
                                           ItemCase{"\"C:\\A,B.BAT\"", "C:\\A,B.BAT"},
                                           ItemCase{"", ""}, ItemCase{"GO.BAT  \n", "GO.BAT"}));

}  // namespace
}  // namespace ks
