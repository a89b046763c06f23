#include "console/platform/machine.h"

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/platform/virtual_backend.h"

namespace ks {
namespace {

TEST(KeyboardBuffer, HoldsFifteenKeysAndKeepsTheRestQueuedInTheBackend) {
  VirtualBackend backend;
  Machine m(backend);
  backend.pushText("ABCDEFGHIJKLMNOPQ");  // 17 keys
  m.poll();
  EXPECT_EQ(m.keyboard.size(), 15u);
  EXPECT_TRUE(backend.pendingInput());
  for (int i = 0; i < 15; ++i) m.keyboard.pop();
  m.poll();
  ASSERT_EQ(m.keyboard.size(), 2u);
  EXPECT_EQ(m.keyboard.pop().ascii, 'P');
}

TEST(MouseDriver, CountsPressesAndClampsToRange) {
  MouseDriver d;
  d.event(10, 10, 1);
  d.event(12, 10, 1);  // still held: no new press
  d.event(12, 10, 0);
  d.event(9999, -5, 1);
  EXPECT_EQ(d.pressCount[0], 2);
  EXPECT_EQ(d.x, d.maxX);
  EXPECT_EQ(d.y, 0);
  EXPECT_EQ(d.pressX[0], d.maxX);
}

TEST(Machine, OnePollTakesOneMouseEventSoDragsArriveStepByStep) {
  VirtualBackend backend;
  Machine m(backend);
  backend.pushMouseCell(2, 3, 1);
  backend.pushMouseCell(2, 4, 1);
  m.poll();
  EXPECT_EQ(m.mouse.x / 8 + 1, 3);
  m.poll();
  EXPECT_EQ(m.mouse.x / 8 + 1, 4);
}

// A machine whose waits move the clock on (to the next second, or the
// wait's end), starting a quarter past second 100.
class RestingMachine : public ::testing::Test {
 protected:
  RestingMachine() {
    backend.setIdleAdvancesTime(true);
    backend.setTime(100.25);
  }
  VirtualBackend backend;
  Machine m{backend};
};

TEST_F(RestingMachine, IdlePollsWaitForTheNextSecondInsteadOfSpinning) {
  for (int i = 0; i < 20; ++i) m.poll();
  // Each blocking poll waits to the next whole second; twenty polls, of which
  // the first few run without waiting, cannot pass more than 20 seconds.
  EXPECT_GE(backend.timeOfDay(), 101.0);
  EXPECT_LE(backend.timeOfDay(), 120.0);
}

// The library's keyboard and mouse calls all poll, so one step of a program
// (read a key, ask the mouse state and its presses, look for a waiting key)
// polls several times without wanting to wait: none of them may block.
TEST_F(RestingMachine, AStepOfSeveralPollsRunsWithoutWaiting) {
  for (int i = 0; i < 5; ++i) m.poll();
  EXPECT_EQ(backend.timeOfDay(), 100.25);
}

// A program that says it is idle rests at once, after its screen is shown;
// with a key waiting it goes on at once.
TEST_F(RestingMachine, IdleShowsTheScreenAndRestsAtOnceUnlessAKeyIsWaiting) {
  const int shown = backend.presents();
  m.idle();
  EXPECT_EQ(backend.timeOfDay(), 101.0);
  EXPECT_EQ(backend.presents(), shown + 1);

  backend.pushText("k");
  m.poll();
  ASSERT_FALSE(m.keyboard.empty());
  m.idle();
  EXPECT_EQ(backend.timeOfDay(), 101.0);
}

// While the program works through a step, the screen is not sent half
// drawn: it goes when the program rests.
TEST_F(RestingMachine, TheScreenIsShownWhenTheProgramRestsNotWhileItWorks) {
  m.poll();  // the first poll after start-up
  const int shown = backend.presents();
  for (int i = 0; i < 5; ++i) m.poll();
  EXPECT_EQ(backend.presents(), shown);
  EXPECT_EQ(backend.timeOfDay(), 100.25);
  for (int i = 0; i < 5; ++i) m.poll();
  EXPECT_GT(backend.presents(), shown);
  EXPECT_GT(backend.timeOfDay(), 100.25);
}

TEST(Machine, PollHooksRunAtEveryPollUntilRemoved) {
  VirtualBackend backend;
  Machine m(backend);
  int runs = 0;
  int id = m.addPollHook([&] { ++runs; });
  m.poll();
  m.poll();
  m.removePollHook(id);
  m.poll();
  EXPECT_EQ(runs, 2);
}

// Hooks that change the list while the hooks run: one removes itself, one
// removes a later one, one adds another. Each runs while it is listed, and
// an added hook starts at the next poll.
TEST(Machine, HooksMayAddAndRemoveHooksWhileTheyRun) {
  VirtualBackend backend;
  Machine m(backend);
  std::vector<std::string> ran;
  int self = 0, later = 0;
  bool added = false;
  self = m.addPollHook([&] {
    ran.push_back("self");
    m.removePollHook(self);
  });
  m.addPollHook([&] {
    ran.push_back("remover");
    if (later != 0) m.removePollHook(later);
    later = 0;
  });
  later = m.addPollHook([&] { ran.push_back("later"); });
  m.addPollHook([&] {
    ran.push_back("adder");
    if (!added) m.addPollHook([&] { ran.push_back("new"); });
    added = true;
  });
  m.poll();
  EXPECT_EQ(ran, (std::vector<std::string>{"self", "remover", "adder"}));
  ran.clear();
  m.poll();
  EXPECT_EQ(ran, (std::vector<std::string>{"remover", "adder", "new"}));
}

// A hook that throws leaves the hooks usable: later polls run them all, and
// one added or removed meanwhile takes effect.
TEST(Machine, AHookThatThrowsLeavesTheHooksWorking) {
  VirtualBackend backend;
  Machine m(backend);
  int runs = 0;
  bool fail = true;
  m.addPollHook([&] {
    ++runs;
    if (fail) throw std::runtime_error("hook failed");
  });
  EXPECT_THROW(m.poll(), std::runtime_error);
  fail = false;
  int later = 0;
  const int id = m.addPollHook([&] { ++later; });
  m.poll();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(later, 1);
  m.removePollHook(id);
  m.poll();
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

TEST(VirtualBackend, AProgramThatPollsPastTheEndOfItsInputFailsInsteadOfHanging) {
  VirtualBackend backend;
  backend.setStarvationLimit(1000);
  Machine m(backend);
  backend.pushText("x");
  EXPECT_THROW(
      for (;;) {
        m.poll();
        if (!m.keyboard.empty()) m.keyboard.pop();
      },
      InputExhausted);
}

TEST(Machine, HooksSeeTheInputOfTheirOwnPoll) {
  VirtualBackend backend;
  Machine m(backend);
  std::uint8_t seen = 0;
  m.addPollHook([&] { seen = m.keyboard.flags; });
  backend.setLockFlags(kbflag::kNumLock);
  m.poll();
  EXPECT_EQ(seen & kbflag::kNumLock, kbflag::kNumLock);
}

TEST(Machine, AnEndRequestCallsTheEndHandlerOnceAtAPoll) {
  VirtualBackend backend;
  Machine m(backend);
  std::vector<int> calls;
  m.poll();
  m.requestEnd(SIGHUP);  // before a handler: kept for it
  m.requestEnd(SIGTERM);  // the first request counts
  m.setEndHandler([&](int signal) {
    calls.push_back(signal);
    m.poll();  // the handler's own polls do not call it again
  });
  EXPECT_TRUE(calls.empty()) << "only a poll calls the handler";
  m.poll();
  m.poll();
  EXPECT_EQ(calls, std::vector<int>{SIGHUP});
}

TEST(Machine, AQueuedEndComesWhenTheProgramRestsAfterItsKeys) {
  VirtualBackend backend;
  Machine m(backend);
  int signal = 0;
  m.setEndHandler([&](int s) { signal = s; });
  backend.pushText("ab");
  backend.pushEndRequest(SIGHUP);
  std::string typed;
  for (int i = 0; i < 50 && signal == 0; ++i) {
    m.poll();
    if (!m.keyboard.empty()) typed += static_cast<char>(m.keyboard.pop().ascii);
  }
  EXPECT_EQ(typed, "ab");
  EXPECT_EQ(signal, SIGHUP);
}

}  // namespace
}  // namespace ks
