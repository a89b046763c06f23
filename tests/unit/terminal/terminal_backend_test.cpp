// The terminal back end on a pseudo-terminal: this test plays the terminal
// on the master side, typing bytes and reading what the back end sends.
#include "console/platform/terminal_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/keyboard.h"
#include "console/platform/ending_hold.h"
#include "console/platform/host_fs.h"
#include "console/platform/machine.h"

namespace ks {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class TerminalBackendTest : public ::testing::Test {
 protected:
  ScopedEnv term_{"TERM", "xterm-256color"};
  ScopedEnv noColour_{"NO_COLOR", nullptr};
  ScopedEnv escDelay_{"ESCDELAY", "10"};
  int master_ = -1;
  int slave_ = -1;
  termios original_{};
  std::unique_ptr<TerminalBackend> backend_;
  std::unique_ptr<Machine> machine_;

  void SetUp() override {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    ASSERT_EQ(::tcgetattr(slave_, &original_), 0);
    std::string why;
    backend_ = TerminalBackend::open(slave_, slave_, why);
    ASSERT_TRUE(backend_) << why;
    machine_ = std::make_unique<Machine>(*backend_);
  }

  void TearDown() override {
    machine_.reset();
    backend_.reset();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  void type(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  // Everything the back end has sent so far.
  std::string screenBytes() {
    std::string out;
    char buf[65536];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) return out;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Pumps until the typed bytes have arrived (the pty passes them on at
  // once, but not necessarily before the first read).
  void pumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      backend_->waitForInput(0.01);
      backend_->pump(*machine_);
    }
  }

  Machine& m() { return *machine_; }
};

TEST_F(TerminalBackendTest, KeysThatDoNotFitWaitInTheBackEnd) {
  type("abcdefghijklmnopqrst");  // 20 keys, the buffer holds 15
  pumpUntil([&] { return m().keyboard.full(); });
  ASSERT_EQ(m().keyboard.size(), 15u);
  std::string got;
  while (!m().keyboard.empty()) got += static_cast<char>(m().keyboard.pop().ascii);
  pumpUntil([&] { return m().keyboard.size() == 5; });
  while (!m().keyboard.empty()) got += static_cast<char>(m().keyboard.pop().ascii);
  EXPECT_EQ(got, "abcdefghijklmnopqrst");
}

// More than one read's worth typed at once: the back end hears of new input
// only when more comes, so it must keep reading until a read comes back short.
TEST_F(TerminalBackendTest, MoreInputThanOneReadTakesArrivesWhole) {
  const std::string typed(6000, 'x');
  type(typed + "!");
  std::string got;
  for (int i = 0; i < 2000 && (got.empty() || got.back() != '!'); ++i) {
    backend_->waitForInput(0.01);
    backend_->pump(m());
    while (!m().keyboard.empty()) got += static_cast<char>(m().keyboard.pop().ascii);
  }
  EXPECT_EQ(got, typed + "!");
}

TEST_F(TerminalBackendTest, LoneEscAndShiftedKeys) {
  type("\x1b");
  pumpUntil([&] { return !m().keyboard.empty(); });
  ASSERT_FALSE(m().keyboard.empty());
  EXPECT_EQ(m().keyboard.pop(), (KeyEntry{27, 0, false}));

  type("\x1b[1;2D");
  pumpUntil([&] { return !m().keyboard.empty(); });
  ASSERT_FALSE(m().keyboard.empty());
  EXPECT_EQ(m().keyboard.pop(), (KeyEntry{0, 75, true}));
  EXPECT_TRUE(m().keyboard.flags & kbflag::kLeftShift);
  type("x");
  pumpUntil([&] { return !m().keyboard.empty(); });
  EXPECT_EQ(m().keyboard.pop(), (KeyEntry{'x', 0, false}));
  EXPECT_FALSE(m().keyboard.flags & (kbflag::kLeftShift | kbflag::kRightShift));
}

// Keys decoded in one read: the Shift of a later key does not make the
// key just read a shifted one (Shift with a digit or "." is a block
// command in the editor).
TEST_F(TerminalBackendTest, TheShiftOfALaterKeyIsNotTheKeyJustRead) {
  Keyboard kb(m());
  type("8\x1b[1;2A");
  pumpUntil([&] { return m().keyboard.size() == 2; });
  ASSERT_EQ(m().keyboard.size(), 2u);
  EXPECT_EQ(kb.TakeKey(), "8");
  EXPECT_EQ(kb.ShiftPressed(), 0);
  EXPECT_EQ(kb.TakeKey(), ExtendedKey(72));
  EXPECT_EQ(kb.ShiftPressed(), -1);
}

TEST_F(TerminalBackendTest, MouseReportsReachTheDriverOneButtonChangeAtATime) {
  type("\x1b[<0;11;2M\x1b[<0;11;2m");
  pumpUntil([&] { return m().mouse.buttons != 0; });
  EXPECT_TRUE(m().mouse.installed);
  EXPECT_EQ(m().mouse.buttons, 1);  // the press is seen before the release
  EXPECT_EQ(m().mouse.x, 83);
  EXPECT_EQ(m().mouse.y, 11);
  EXPECT_EQ(m().mouse.pressCount[0], 1);
  pumpUntil([&] { return m().mouse.buttons == 0; });
  EXPECT_EQ(m().mouse.buttons, 0);
}

// Keys typed ahead of a right click (the file menu) reach the program first;
// the keys after it wait behind it.
TEST_F(TerminalBackendTest, AClickWaitsForTheKeysTypedBeforeIt) {
  type("ab\x1b[<2;5;4M\x1b[<2;5;4mq");
  pumpUntil([&] { return m().keyboard.size() == 2; });
  for (int i = 0; i < 5; ++i) backend_->pump(m());
  EXPECT_EQ(m().mouse.pressCount[1], 0) << "the click waits while keys wait";
  EXPECT_EQ(m().keyboard.size(), 2u) << "and so does the key after it";
  EXPECT_EQ(m().keyboard.pop().ascii, 'a');
  EXPECT_EQ(m().keyboard.pop().ascii, 'b');
  pumpUntil([&] { return m().mouse.pressCount[1] == 1; });
  EXPECT_EQ(m().mouse.pressCount[1], 1);
  EXPECT_TRUE(m().keyboard.empty()) << "the key after the click comes after it";
}

// Press and release in one read: a program that looks at the buttons a few
// polls later (as the editor's main loop does after the engine's own looks)
// still finds the button down, and the release follows soon after.
TEST_F(TerminalBackendTest, AQuickClickStaysDownForAFewPolls) {
  type("\x1b[<0;11;25M\x1b[<0;11;25m");
  pumpUntil([&] { return m().mouse.buttons != 0; });
  ASSERT_EQ(m().mouse.buttons, 1);
  for (int i = 0; i < 4; ++i) backend_->pump(m());
  EXPECT_EQ(m().mouse.buttons, 1);
  int polls = 0;
  while (m().mouse.buttons != 0 && polls < 20) {
    backend_->pump(m());
    ++polls;
  }
  EXPECT_EQ(m().mouse.buttons, 0);
  EXPECT_LE(polls, 8);
  EXPECT_EQ(m().mouse.pressCount[0], 1);
}

TEST_F(TerminalBackendTest, OnlyChangedCellsAreSent) {
  m().video.cursorVisible = false;
  backend_->present(m());
  const std::string first = screenBytes();
  EXPECT_NE(first.find("\x1b[?1002h"), std::string::npos);
  EXPECT_NE(first.find("\x1b[?1006h"), std::string::npos);

  m().video.at(10, 40) = Cell{201, 0x07};  // a double box corner
  backend_->present(m());
  const std::string oneCell = screenBytes();
  EXPECT_NE(oneCell.find("\xE2\x95\x94"), std::string::npos);
  EXPECT_LE(oneCell.size(), 8u + 3u) << "a cursor move and the cell";

  backend_->present(m());
  EXPECT_EQ(screenBytes(), "");
}

// The keypad stays as on the PC (digits with Num Lock, cursor keys without):
// only the cursor keys' mode of the keypad-transmit string is sent. Alt
// comes as Esc and the key; the terminal's own setting is put back at the end.
TEST_F(TerminalBackendTest, KeypadStaysNumericAndAltComesAsEsc) {
  backend_->present(m());
  const std::string first = screenBytes();
  EXPECT_NE(first.find("\x1b[?1h"), std::string::npos);
  EXPECT_EQ(first.find("\x1b="), std::string::npos);
  EXPECT_NE(first.find("\x1b[?1036s\x1b[?1036h"), std::string::npos);
  machine_.reset();
  backend_.reset();
  const std::string last = screenBytes();
  EXPECT_NE(last.find("\x1b[?1036r"), std::string::npos);
  EXPECT_LT(last.find("\x1b[?1036r"), last.find("\x1b[?1l")) << "before the keypad's own reset";
}

TEST_F(TerminalBackendTest, BeepSoundsTheBell) {
  backend_->present(m());
  screenBytes();
  backend_->beep();
  EXPECT_EQ(screenBytes(), "\a");
}

// A terminal without an alternate screen (the Linux console) is left cleared
// in its own colours, not with the program's last picture.
TEST_F(TerminalBackendTest, WithoutAnAlternateScreenTheEndClearsIt) {
  machine_.reset();
  backend_.reset();
  screenBytes();
  ScopedEnv linux{"TERM", "linux"};
  std::string why;
  backend_ = TerminalBackend::open(slave_, slave_, why);
  ASSERT_TRUE(backend_) << why;
  machine_ = std::make_unique<Machine>(*backend_);
  m().video.at(1, 1) = Cell{'Q', 0x1F};
  backend_->present(m());
  screenBytes();
  machine_.reset();
  backend_.reset();
  const std::string last = screenBytes();
  const std::size_t reset = last.find("\x1b[m\x0f");
  const std::size_t clear = last.find("\x1b[H\x1b[J");
  ASSERT_NE(clear, std::string::npos) << last;
  EXPECT_LT(reset, clear) << "the colours are reset first";
}

TEST_F(TerminalBackendTest, TooSmallShowsANoticeDropsInputAndAResizeRedraws) {
  m().video.at(1, 1) = Cell{'Q', 0x07};
  backend_->present(m());
  screenBytes();
  winsize small{};
  small.ws_row = 20;
  small.ws_col = 70;
  ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &small), 0);
  ::raise(SIGWINCH);  // the test process has no controlling terminal to send it
  backend_->present(m());
  EXPECT_NE(screenBytes().find("at least 80 x 25"), std::string::npos);
  EXPECT_EQ(backend_->largestRows(), 25);
  // What is typed under the notice would edit the text unseen: it is dropped.
  type("\x1b[<0;5;5Mab");
  for (int i = 0; i < 20; ++i) {
    backend_->waitForInput(0.01);
    backend_->pump(m());
  }
  EXPECT_TRUE(m().keyboard.empty());
  EXPECT_EQ(m().mouse.pressCount[0], 0);

  winsize big{};
  big.ws_row = 50;
  big.ws_col = 100;
  ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &big), 0);
  ::raise(SIGWINCH);
  backend_->present(m());
  EXPECT_NE(screenBytes().find('Q'), std::string::npos) << "the screen is drawn again";
  EXPECT_EQ(backend_->largestRows(), 50);
  type("c");
  pumpUntil([&] { return !m().keyboard.empty(); });
  ASSERT_EQ(m().keyboard.size(), 1u);
  EXPECT_EQ(m().keyboard.pop().ascii, 'c');
}

// The grace time after a deferred ending signal runs out while a file is
// being replaced: the file is finished first, and the alarm comes again.
TEST_F(TerminalBackendTest, TheEndingAlarmWaitsForAFileBeingReplaced) {
  const std::string path = ::testing::TempDir() + "ks-ending-hold-" + std::to_string(::getpid());
  {
    host::Replacement replacing;
    ASSERT_EQ(replacing.begin(path), 0);
    EXPECT_TRUE(EndingHold::active());
    replacing.abort();
    EXPECT_FALSE(EndingHold::active()) << "an aborted replacement holds nothing";
  }
  backend_->deferEnding(true);
  ::raise(SIGTERM);
  ASSERT_EQ(backend_->endRequested(), SIGTERM);
  {
    host::Replacement replacing;
    ASSERT_EQ(replacing.begin(path), 0);
    ::raise(SIGALRM);  // the grace time is over: without the hold this ends the test
    EXPECT_GT(::alarm(0), 0u) << "the alarm comes again";
    std::size_t done = 0;
    ASSERT_EQ(replacing.write("new", 3, done), 0);
    EXPECT_EQ(replacing.commit(), 0);
  }
  EXPECT_FALSE(EndingHold::active());
  ::unlink(path.c_str());
}

// A terminal that stops reading: an ending signal gives up the frame the
// program is writing, so that it gets to keep its text before it ends.
TEST_F(TerminalBackendTest, AnEndingSignalGivesUpAWriteTheTerminalDoesNotTake) {
  backend_->deferEnding(true);
  const pthread_t self = ::pthread_self();
  std::thread signaller([self] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::pthread_kill(self, SIGTERM);
  });
  // Whole new frames until the terminal's buffer is full and a write waits.
  for (int frame = 0; frame < 2000 && backend_->endRequested() == 0; ++frame) {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        m().video.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (frame + r + c) % 26), static_cast<std::uint8_t>(0x10 + frame % 7)};
    backend_->present(m());
  }
  signaller.join();
  EXPECT_EQ(backend_->endRequested(), SIGTERM);
  screenBytes();  // the terminal reads again: putting it back can go on
}

// The bytes a signal handler writes to put the terminal back name the size
// the terminal has now, not the one it had at the start.
TEST_F(TerminalBackendTest, TheRestoreOfAnEndingSignalFollowsAResize) {
  screenBytes();
  winsize ws{};
  ws.ws_row = 40;
  ws.ws_col = 80;
  ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &ws), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::raise(SIGWINCH);
    backend_->pump(m());
    ::raise(SIGTERM);  // puts the terminal back and ends the child
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  const std::string out = screenBytes();
  EXPECT_NE(out.find("\x1b[1;40r"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[1;25r"), std::string::npos);
}

// A stop from outside (SIGSTOP) runs no handler; meanwhile the shell puts
// its own modes back and writes over the screen. Going on puts everything
// back.
TEST_F(TerminalBackendTest, ContinuingAfterAStopFromOutsideSetsTheModesAndRedraws) {
  m().video.at(1, 1) = Cell{'Q', 0x07};
  backend_->present(m());
  screenBytes();
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &original_), 0);  // what the shell does
  ::raise(SIGCONT);
  termios now{};
  ASSERT_EQ(::tcgetattr(slave_, &now), 0);
  EXPECT_NE(now.c_lflag, original_.c_lflag) << "the program's modes are set again";
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u);
  backend_->present(m());
  const std::string out = screenBytes();
  EXPECT_NE(out.find("\x1b[?1002h"), std::string::npos) << "the mouse is switched on again";
  EXPECT_NE(out.find('Q'), std::string::npos) << "the screen is drawn again";
}

// The painter's bytes go out as they are: no output processing (a newline
// made into CR LF would move the cursor), and less work in the kernel.
TEST_F(TerminalBackendTest, TheProgramsModesLeaveOutputAlone) {
  ASSERT_NE(original_.c_oflag & OPOST, 0u) << "a new pty processes output";
  termios now{};
  ASSERT_EQ(::tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_oflag & OPOST, 0u);
  screenBytes();
  const std::string line = "a\nb";
  ASSERT_EQ(::write(slave_, line.data(), line.size()), 3);
  EXPECT_EQ(screenBytes(), line);
}

TEST_F(TerminalBackendTest, RestoreSwitchesEverythingOff) {
  backend_->present(m());
  screenBytes();
  backend_->restore();
  const std::string out = screenBytes();
  EXPECT_NE(out.find("\x1b[?1006l"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1002l"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "cursor shown";
  EXPECT_NE(out.find("\x1b[1;25r"), std::string::npos) << "no scroll region left";
  termios now{};
  ASSERT_EQ(::tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_lflag, original_.c_lflag);
  EXPECT_EQ(now.c_iflag, original_.c_iflag);
  EXPECT_EQ(now.c_oflag, original_.c_oflag);
  // Nothing is shown or read afterwards.
  m().video.at(1, 1) = Cell{'Z', 0x07};
  backend_->present(m());
  EXPECT_EQ(screenBytes(), "");
}

TEST_F(TerminalBackendTest, DeferredEndingSignalsReachTheEndHandlerWithTheTerminalStillSet) {
  std::vector<int> signals;
  m().setEndHandler([&](int signal) { signals.push_back(signal); });
  backend_->present(m());
  screenBytes();
  ::raise(SIGTERM);  // deferred: the process goes on
  ::raise(SIGINT);
  EXPECT_EQ(screenBytes(), "") << "nothing is restored inside the handler";
  m().poll();
  EXPECT_EQ(signals, std::vector<int>{SIGTERM});
  termios now{};
  ASSERT_EQ(::tcgetattr(slave_, &now), 0);
  EXPECT_NE(now.c_lflag, original_.c_lflag) << "the program's modes are still set";
}

TEST_F(TerminalBackendTest, AnEndAfterTheLastPollIsStillReported) {
  m().setEndHandler([](int) {});
  EXPECT_EQ(backend_->endRequested(), 0);
  ::raise(SIGTERM);  // noted, but no poll hands it on
  m().setEndHandler(nullptr);
  EXPECT_EQ(backend_->endRequested(), SIGTERM) << "the program still has to end by it";
}

TEST_F(TerminalBackendTest, AHangUpReachesTheEndHandlerAsSighup) {
  std::vector<int> signals;
  m().setEndHandler([&](int signal) { signals.push_back(signal); });
  ::close(master_);  // the terminal goes away
  master_ = -1;
  for (int i = 0; i < 50 && signals.empty(); ++i) m().poll();
  EXPECT_EQ(signals, std::vector<int>{SIGHUP});
}

TEST(TerminalBackendOpen, RefusesWhatIsNotATerminal) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  std::string why;
  EXPECT_FALSE(TerminalBackend::open(p[0], p[1], why));
  EXPECT_EQ(why, "not running in a terminal");
  ::close(p[0]);
  ::close(p[1]);
}

}  // namespace
}  // namespace ks
