// The input wait on a pseudo-terminal: the test types on the master side.
#include "console/platform/terminal_input_wait.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace ks {
namespace {

// Descriptors start at -1 and TearDown closes just those that were opened, so a SetUp that fails
// halfway still cleans up.
class TerminalInputWaitTest : public ::testing::Test {
 protected:
  int master_ = -1;
  int slave_ = -1;
  int notice_[2] = {-1, -1};

  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    // Raw mode makes each typed byte readable at once. In line mode the terminal would hold "ab"
    // back until a newline, and the waits below would report no input.
    termios raw{};
    ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &raw), 0);
    ASSERT_EQ(::pipe(notice_), 0);
  }
  void TearDown() override {
    for (int fd : {master_, slave_, notice_[0], notice_[1]})
      if (fd >= 0) ::close(fd);
  }
  void type(const std::string& s) { ASSERT_EQ(::write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  // One read of up to 256 bytes, called after a wait has reported input; end of file or an error
  // gives an empty string.
  std::string readAll() {
    char buf[256];
    const ssize_t n = ::read(slave_, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
};

TEST_F(TerminalInputWaitTest, ReportsNewBytesOnceAndLaterBytesAgain) {
  TerminalInputWait wait(slave_, notice_[0]);
  EXPECT_FALSE(wait.wait(0).input);
  type("ab");
  EXPECT_TRUE(wait.wait(1000).input);
  EXPECT_EQ(readAll(), "ab");
  EXPECT_FALSE(wait.wait(20).input);  // nothing new
  type("c");
  EXPECT_TRUE(wait.wait(1000).input);
  EXPECT_EQ(readAll(), "c");
}

TEST_F(TerminalInputWaitTest, ANoticeIsReportedUntilItIsTaken) {
  TerminalInputWait wait(slave_, notice_[0]);
  ASSERT_EQ(::write(notice_[1], "x", 1), 1);
  // The second round shows that waiting does not take the byte out of the pipe; the read below
  // does.
  for (int i = 0; i < 2; ++i) {
    const auto r = wait.wait(1000);
    EXPECT_TRUE(r.notice);
    EXPECT_FALSE(r.input);
  }
  char c;
  ASSERT_EQ(::read(notice_[0], &c, 1), 1);
  EXPECT_FALSE(wait.wait(0).notice);
}

TEST_F(TerminalInputWaitTest, AClosedTerminalIsReportedAsGone) {
  TerminalInputWait wait(slave_, -1);
  ::close(master_);
  // Keeps TearDown from closing the same number twice.
  master_ = -1;
  const auto r = wait.wait(1000);
  EXPECT_TRUE(r.input || r.hangUp);
  // Reading tells the rest: nothing comes any more.
  char c;
  EXPECT_LE(::read(slave_, &c, 1), 0);
}

}  // namespace
}  // namespace ks
