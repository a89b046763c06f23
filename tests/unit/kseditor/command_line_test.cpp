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

INSTANTIATE_TEST_SUITE_P(Items, FirstInputItemTest,
                         ::testing::Values(ItemCase{"c:\\x.exe\r\nsecond\r\n", "c:\\x.exe"},
                                           ItemCase{"   C:\\BAT\\GO.BAT,other", "C:\\BAT\\GO.BAT"},
                                           ItemCase{"\"C:\\A,B.BAT\"", "C:\\A,B.BAT"},
                                           ItemCase{"", ""}, ItemCase{"GO.BAT  \n", "GO.BAT"}));

}  // namespace
}  // namespace ks

#include "editor/kseditor/saving.h"
#include "editor/kseditor/screen_frame.h"

namespace ks {
namespace {

struct BackupCase {
  const char* name;
  const char* backup;
};

class BackupNameTest : public ::testing::TestWithParam<BackupCase> {};

TEST_P(BackupNameTest, ExtensionOfTheLastComponentBecomesBak) {
  EXPECT_EQ(BackupName(GetParam().name), GetParam().backup);
}

INSTANTIATE_TEST_SUITE_P(Names, BackupNameTest,
                         ::testing::Values(BackupCase{"C:\\BAT\\GO.BAT", "C:\\BAT\\GO.BAK"},
                                           BackupCase{"C:\\BAT\\GO", "C:\\BAT\\GO.BAK"},
                                           BackupCase{"C:\\OLD.DIR\\GO", "C:\\OLD.DIR\\GO.BAK"},
                                           BackupCase{"C:\\OLD.DIR\\GO.BAT", "C:\\OLD.DIR\\GO.BAK"},
                                           BackupCase{"C:GO.BAT", "C:GO.BAK"}, BackupCase{"GO.BAK", "GO.BAK"}));

struct KeptCopyCase {
  const char* name;
  int n;
  const char* copy;
};

class KeptCopyNameTest : public ::testing::TestWithParam<KeptCopyCase> {};

TEST_P(KeptCopyNameTest, SavThenNumberedExtensions) {
  EXPECT_EQ(KeptCopyName(GetParam().name, GetParam().n), GetParam().copy);
}

INSTANTIATE_TEST_SUITE_P(Names, KeptCopyNameTest,
                         ::testing::Values(KeptCopyCase{"C:\\BAT\\GO.BAT", 0, "C:\\BAT\\GO.SAV"},
                                           KeptCopyCase{"C:\\BAT\\GO.BAT", 1, "C:\\BAT\\GO.S01"},
                                           KeptCopyCase{"C:\\BAT\\GO.BAT", 99, "C:\\BAT\\GO.S99"},
                                           KeptCopyCase{"C:\\OLD.DIR\\README", 0, "C:\\OLD.DIR\\README.SAV"},
                                           KeptCopyCase{"GO.SAV", 0, "GO.SAV"}));

TEST(DisplayTable, EveryTypeAndTheRowOffsets) {
  const int expected[11][4] = {{1, 7, 25, 0}, {1, 7, 50, 0}, {0, 8, 25, 0}, {1, 7, 25, 0},
                               {0, 8, 43, 0}, {1, 8, 50, 0}, {0, 8, 50, 0}, {1, 7, 25, 0},
                               {1, 7, 25, 0}, {0, 8, 25, 0}, {0, 8, 50, 1}};
  for (int type = 1; type <= 11; ++type) {
    const DisplaySetup d = DisplaySetupFor(type);
    const int* e = expected[type - 1];
    EXPECT_EQ((std::vector<int>{d.mono, d.shadow, d.rows, d.grey}), (std::vector<int>{e[0], e[1], e[2], e[3]}))
        << "type " << type;
  }
  EXPECT_EQ(MenuRowOffsetFor(25), 0);
  EXPECT_EQ(MenuRowOffsetFor(43), 7);
  EXPECT_EQ(MenuRowOffsetFor(50), 13);
}

}  // namespace
}  // namespace ks
