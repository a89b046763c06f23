/*
 * Checks how two sources of key information arrive at the same PC key entries: terminfo capability
 * names, which already include the modifiers, and plain keys combined with separately reported
 * modifiers. The tables overlap on purpose: kLFT and Shift-Left both give {0, 75, true}, and kRIT5
 * and Ctrl-Right both give {0, 116, false}. Names without a PC key must give no entry.
 */
#include "console/platform/terminal_keys.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(TerminalKeys, TerminfoNames) {
  struct Case {
    const char* name;
    std::optional<KeyEntry> expected;
  };
  const Case cases[] = {
      {"kf2", KeyEntry{0, 60, false}},   {"kf10", KeyEntry{0, 68, false}},
      {"kf14", KeyEntry{0, 85, true}},   {"kf27", KeyEntry{0, 96, false}},
      {"kf49", KeyEntry{0, 104, false}}, {"kcub1", KeyEntry{0, 75, false}},
      {"kLFT", KeyEntry{0, 75, true}},   {"kri", KeyEntry{0, 72, true}},
      {"kLFT5", KeyEntry{0, 115, false}}, {"kRIT5", KeyEntry{0, 116, false}},
      {"kHOM5", KeyEntry{0, 119, false}}, {"kNXT5", KeyEntry{0, 118, false}},
      {"kEND6", KeyEntry{0, 117, true}},  {"kcbt", KeyEntry{0, 15, true}},
      {"kf61", std::nullopt},             {"kmous", std::nullopt},
      {"kLFT9", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(pcKeyForTerminfoName(c.name), c.expected) << c.name;
  // Guards the other direction: a name offered by the list but missing from the mapping fails
  // here.
  for (const auto& name : terminfoKeyNames()) EXPECT_TRUE(pcKeyForTerminfoName(name).has_value()) << name;
}

// The Linux console sends plain sequences and tells the held modifiers.
TEST(TerminalKeys, HeldModifiersOnTheConsole) {
  struct Case {
    const char* what;
    KeyEntry key;
    int mods;
    KeyEntry expected;
  };
  // Ctrl picks a different code while Shift sets the flag, so Ctrl-Shift-Home turns 71 into 119
  // with true. Shift alone keeps 75 for Left but moves F2 from 60 to 85.
  const Case cases[] = {
      {"Shift-Left", {0, 75, false}, termmod::kShift, {0, 75, true}},
      {"Ctrl-Right", {0, 77, false}, termmod::kCtrl, {0, 116, false}},
      {"Ctrl-Shift-Home", {0, 71, false}, termmod::kCtrl | termmod::kShift, {0, 119, true}},
      {"Shift-F2", {0, 60, false}, termmod::kShift, {0, 85, true}},
      {"Shift-Tab", {9, 0, false}, termmod::kShift, {0, 15, true}},
      {"Ctrl with a letter stays", {'a', 0, false}, termmod::kCtrl, {'a', 0, false}},
      {"already modified stays", {0, 115, false}, termmod::kShift, {0, 115, false}},
      {"nothing held", {0, 72, false}, 0, {0, 72, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(withHeldModifiers(c.key, c.mods), c.expected) << c.what;
  EXPECT_EQ(modsFromConsoleShiftState(0x01), termmod::kShift);
  EXPECT_EQ(modsFromConsoleShiftState(0x20), termmod::kShift);  // right Shift
  EXPECT_EQ(modsFromConsoleShiftState(0x04), termmod::kCtrl);
  // 0x0D is 0x01 + 0x04 + 0x08, so this also covers the Alt bit.
  EXPECT_EQ(modsFromConsoleShiftState(0x0D), termmod::kShift | termmod::kCtrl | termmod::kAlt);
  EXPECT_EQ(modsFromConsoleShiftState(0x02), 0);  // AltGr alone
}

}  // namespace
}  // namespace ks
