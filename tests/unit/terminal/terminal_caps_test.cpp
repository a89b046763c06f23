#include "console/platform/terminal_caps.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// A capability worked out once gives what expanding it each time gives,
// for the forms it takes apart and for those it leaves to the library.
TEST(CompiledCap, ExpandsAsTheCapabilityDoes) {
  struct Case {
    const char* cap;
    int p1, p2;
    const char* expected;
  } cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
      {"\x1b[%i%p1%d;%p2%dH", 23, 79, "\x1b[24;80H"},
      {"\x1b[%p1%dB", 12, 0, "\x1b[12B"},
      {"\x1b[%p1%dB", -120, 0, "\x1b[-120B"},
      {"\x1b[%p1%dB", 1000000, 0, "\x1b[1000000B"},
      {"%p1%d%i;%p2%d", 4, 4, "4;5"},  // only what follows %i counts from one
      {"100%%%p1%d", 7, 0, "100%7"},
      {"", 3, 4, ""},
      {"\x1b[%p1%{1}%+%dX", 4, 0, "\x1b[5X"},  // arithmetic: the library's part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompiledCap(c.cap).expand(c.p1, c.p2), c.expected) << c.cap;
    EXPECT_EQ(expandCap(c.cap, c.p1, c.p2), c.expected) << c.cap;
    EXPECT_EQ(CompiledCap(c.cap).expandedSize(c.p1, c.p2), std::string(c.expected).size()) << c.cap;
    std::string appended = "x";
    CompiledCap(c.cap).appendTo(appended, c.p1, c.p2);
    EXPECT_EQ(appended, std::string("x") + c.expected) << c.cap;
  }
}

TEST(WithoutPadding, DropsDelaysOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
      {"$<2*/>\x1b[m$<1.5>", "\x1b[m"},
      {"\x1b[m", "\x1b[m"},
      {"$<>", "$<>"},     // no delay: left as it is
      {"$<5", "$<5"},     // unfinished
      {"$<x>", "$<x>"},   // not a number
      {"", ""},
  };
  for (const auto& [cap, expected] : cases) EXPECT_EQ(WithoutPadding(cap), expected) << cap;
}

// A description with delays in the capabilities the painter sends.
TEST(CapsFromTerminfo, Vt100HasNoPaddingLeft) {
  if (!loadTerminfo("vt100", -1)) GTEST_SKIP() << "no vt100 description here";
  const TerminalCaps c = capsFromTerminfo();
  for (const std::string& cap : {c.cup, c.clear, c.sgr0, c.rev, c.bold, c.csr, c.ri})
    EXPECT_EQ(cap.find("$<"), std::string::npos) << testing::PrintToString(cap);
}

// The painter may save the cursor only where entering the program's screen
// does not keep the shell's cursor with the same sequence.
TEST(CapsFromTerminfo, NoSavedCursorWhereTheScreenSwitchSavesTheShells) {
  const struct {
    const char* term;
    bool saves;
  } cases[] = {{"xterm-256color", true}, {"xterm-color", false}, {"xterm-r6", false}};
  for (const auto& k : cases) {
    if (!loadTerminfo(k.term, -1)) continue;
    const TerminalCaps c = capsFromTerminfo();
    EXPECT_EQ(!c.saveCursor.empty(), k.saves) << k.term;
    EXPECT_EQ(!c.restoreCursor.empty(), k.saves) << k.term;
  }
}

}  // namespace
}  // namespace ks
