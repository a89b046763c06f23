/*
 * Checks reading, peeking, stuffing and flushing keys, the Shift state, pauses, and handing
 * stuffed keys to the host. Keys enter either through the virtual back end or through StuffKeys,
 * and ReadKey takes them out one at a time until it returns an empty string. Two small back ends
 * replace the virtual one where the tests need a clock that wraps at midnight or a host that takes
 * no input.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "support/virtual_console.h"

namespace ks {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  test::VirtualConsole vc;
  Keyboard& kb = vc.con.keyboard;
};

TEST_F(KeyboardTest, ReadWithNothingWaitingReturnsEmptyAtOnce) {
  EXPECT_EQ(kb.ReadKey(), "");
  EXPECT_EQ(kb.KeyWaiting(), 0);
}

// One key as the back end delivers it, with the string ReadKey must return and the number
// KeyWaiting must report. An ordinary key reports its character code; a key with character 0
// reports its scan code negated.
struct KeyCase {
  const char* name;
  std::uint8_t ascii, scanCode;
  std::string code;
  int waiting;
};

class KeyCodeTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodeTest, KeyWaitingPeeksAndReadKeyGivesTheCode) {
  const KeyCase& k = GetParam();
  vc.backend.pushKey(k.ascii, k.scanCode);
  EXPECT_EQ(kb.KeyWaiting(), k.waiting);
  EXPECT_EQ(kb.KeyWaiting(), k.waiting);  // the key stays waiting
  EXPECT_EQ(kb.ReadKey(), k.code);
  EXPECT_EQ(kb.ReadKey(), "");
}

// Keys with character 0 read as two characters, zero and then the scan code. Scan code 132 and
// character 0xE9 lie above 127, so they show whether bytes are treated as unsigned: the results
// must be -132 and 233, not values shifted by 256.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodeTest,
    ::testing::Values(KeyCase{"F2", 0, 60, std::string{'\0', 60}, -60},
                      KeyCase{"Left", 0, 75, std::string{'\0', 75}, -75},
                      KeyCase{"CtrlPgUp", 0, 132, std::string{'\0', static_cast<char>(132)}, -132},
                      KeyCase{"Enter", 13, 28, "\r", 13}, KeyCase{"Esc", 27, 1, "\x1b", 27},
                      KeyCase{"CtrlY", 25, 21, "\x19", 25}, KeyCase{"Letter", 'a', 30, "a", 'a'},
                      KeyCase{"HighByte", 0xE9, 0, "\xE9", 0xE9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ExtendedKeyHelperMatchesTheReadCode) {
  vc.backend.pushExtended(scan::kF2);
  EXPECT_EQ(kb.ReadKey(), ExtendedKey(scan::kF2));
}

TEST_F(KeyboardTest, FlushKeysDiscardsEveryWaitingKey) {
  vc.backend.pushText("abc");
  EXPECT_EQ(kb.KeyWaiting(), 'a');
  kb.FlushKeys();
  EXPECT_EQ(kb.ReadKey(), "");
}

TEST_F(KeyboardTest, StuffKeysReplacesTheBufferWithTheGivenKeys) {
  vc.backend.pushText("zz");
  kb.KeyWaiting();
  kb.StuffKeys("KS /L\r");
  for (const char* want : {"K", "S", " ", "/", "L", "\r", ""}) EXPECT_EQ(kb.ReadKey(), want);
}

TEST_F(KeyboardTest, StuffKeysTakesCharacterZeroAsAnExtendedKey) {
  // The explicit length 3 is needed because a plain literal would end at the zero byte. The
  // characters 0 and 0x3C form one extended key, scan code 60.
  kb.StuffKeys(std::string("a\0\x3c", 3) + "b" + std::string(1, '\0'));
  EXPECT_EQ(kb.ReadKey(), "a");
  EXPECT_EQ(kb.KeyWaiting(), -60);
  EXPECT_EQ(kb.ReadKey(), ExtendedKey(60));
  EXPECT_EQ(kb.ReadKey(), "b");
  EXPECT_EQ(kb.ReadKey(), "");  // a lone trailing character 0 names no key
}

TEST_F(KeyboardTest, StuffKeysIsCutAtFifteenKeys) {
  struct Case {
    std::string keys;
    std::string expect;
  };
  const std::string ext(std::string("\0\x48", 2));
  // The limit counts keys, not characters. In the last case the extended key and the letters B to
  // O make 15 keys in 16 characters, so only the X is cut.
  for (const Case& c : {Case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
                        Case{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
                        Case{ext + "BCDEFGHIJKLMNO" + "X", ext + "BCDEFGHIJKLMNO"}}) {
    kb.StuffKeys(c.keys);
    std::string got;
    for (std::string k = kb.ReadKey(); !k.empty(); k = kb.ReadKey()) got += k;
    EXPECT_EQ(got, c.expect);
  }
}

TEST_F(KeyboardTest, ShiftPressedReportsTheShiftOfTheKeyJustReadOrTheFlags) {
  vc.backend.pushExtended(scan::kRight, true);
  vc.backend.pushExtended(scan::kRight, false);
  // Two keys are waiting, the first with Shift, but Shift counts only once its key has been read.
  EXPECT_EQ(kb.ShiftPressed(), 0);
  kb.ReadKey();
  EXPECT_EQ(kb.ShiftPressed(), -1);
  kb.ReadKey();
  EXPECT_EQ(kb.ShiftPressed(), 0);
  vc.backend.pushExtended(scan::kLeft, true);
  kb.ReadKey();
  EXPECT_EQ(kb.ReadKey(), "");  // an empty read: the Shift of the last key is over
  EXPECT_EQ(kb.ShiftPressed(), 0);
  // With no recent key to go by, the answer comes from the flags; either Shift key is enough, and
  // the lock flags do not count.
  vc.machine().keyboard.flags = kbflag::kLeftShift;
  EXPECT_EQ(kb.ShiftPressed(), -1);
  vc.machine().keyboard.flags = kbflag::kRightShift | kbflag::kNumLock;
  EXPECT_EQ(kb.ShiftPressed(), -1);
  vc.machine().keyboard.flags = kbflag::kCapsLock;
  EXPECT_EQ(kb.ShiftPressed(), 0);
}

// Zero and negative counts return without letting time pass. Eighteen ticks come to about one
// second, and the tolerance of 0.06 s is roughly one tick.
TEST_F(KeyboardTest, PauseWaitsTheGivenTicks) {
  vc.backend.setTime(1000.0);
  kb.Pause(0);
  kb.Pause(-3);
  EXPECT_DOUBLE_EQ(vc.backend.timeOfDay(), 1000.0);
  kb.Pause(18);
  EXPECT_NEAR(vc.backend.timeOfDay(), 1001.0, 0.06);
}

// A clock that wraps to 0 at midnight, as the time of day does.
class WrappingBackend : public VirtualBackend {
 public:
  void sleep(double seconds) override {
    // The base class advances the time first; only then can the wrap be seen and applied.
    VirtualBackend::sleep(seconds);
    if (timeOfDay() >= 86400.0) setTime(timeOfDay() - 86400.0);
  }
};

TEST(KeyboardPause, RunsOnAcrossMidnight) {
  WrappingBackend backend;
  Machine m(backend);
  Keyboard kb(m);
  // Four ticks are about 0.22 s, so the pause ends near 86400.17, which this clock shows as 0.17.
  // A pause waiting for the clock to reach 86400.17 would never end.
  backend.setTime(86399.95);
  kb.Pause(4);
  EXPECT_NEAR(backend.timeOfDay(), 0.17, 0.06);
}

TEST_F(KeyboardTest, HandKeysToHostPassesTheStuffedKeys) {
  bool ran = false;
  EXPECT_FALSE(kb.HandKeysToHost([&](const std::string&) { ran = true; }));  // nothing stuffed
  kb.StuffKeys("KS /L\r");
  EXPECT_TRUE(kb.HandKeysToHost([&](const std::string&) { ran = true; }));
  EXPECT_EQ(vc.backend.stuffedHostInput(), "KS /L\r");
  // The host took the keys, so the callback must stay unused; otherwise the command would run
  // twice.
  EXPECT_FALSE(ran);
}

// A host that refuses to take keys: the program runs the command instead.
class RefusingBackend : public VirtualBackend {
 public:
  bool stuffHostInput(const std::string&) override { return false; }
};

TEST(KeyboardHandOver, WithoutHostInputTheCommandBeforeEnterIsRun) {
  RefusingBackend backend;
  Machine m(backend);
  Keyboard kb(m);
  std::string command;
  kb.StuffKeys("KS /L\r");
  // The callback gets the text before the Enter character, without the Enter itself.
  EXPECT_TRUE(kb.HandKeysToHost([&](const std::string& c) { command = c; }));
  EXPECT_EQ(command, "KS /L");
  // Cleared so that a command left over from the first call cannot hide a wrong second call.
  command.clear();
  kb.StuffKeys("KS /L");  // no Enter: nothing would have run
  EXPECT_FALSE(kb.HandKeysToHost([&](const std::string& c) { command = c; }));
  EXPECT_EQ(command, "");
}

}  // namespace
}  // namespace ks
