/*
 * Checks the names derived for a backup and for numbered kept copies, both made by replacing the
 * extension of a DOS path's last component.
 */
#include "editor/kseditor/saving.h"

#include <gtest/gtest.h>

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

// The dot counts only after the last backslash; otherwise "C:\\OLD.DIR\\GO" would lose part of its
// folder name. A name without an extension gains one. "GO.BAK" maps to itself, so a caller cannot
// rely on the backup having a different name.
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

// Number 0 gives SAV, and 1 to 99 give S and two digits, which keeps the extension at three
// characters. "GO.SAV" with 0 is its own copy name.
INSTANTIATE_TEST_SUITE_P(Names, KeptCopyNameTest,
                         ::testing::Values(KeptCopyCase{"C:\\BAT\\GO.BAT", 0, "C:\\BAT\\GO.SAV"},
                                           KeptCopyCase{"C:\\BAT\\GO.BAT", 1, "C:\\BAT\\GO.S01"},
                                           KeptCopyCase{"C:\\BAT\\GO.BAT", 99, "C:\\BAT\\GO.S99"},
                                           KeptCopyCase{"C:\\OLD.DIR\\README", 0, "C:\\OLD.DIR\\README.SAV"},
                                           KeptCopyCase{"GO.SAV", 0, "GO.SAV"}));

}  // namespace
}  // namespace ks
