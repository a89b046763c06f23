#include "console/platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/platform/ending_hold.h"

namespace ks {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// How long a deferred ending signal waits for the program to end by itself.
constexpr unsigned kEndingGraceSeconds = 5;

// Everything a handler touches: plain data, set before the handlers go in.
struct RestoreState {
  int fd = -1;
  termios modes{};         // the shell's
  termios programModes{};  // the program's, for going on after a stop
  char bytes[1024] = {};
  std::size_t length = 0;
  char resume[512] = {};
  std::size_t resumeLength = 0;
  volatile sig_atomic_t armed = 0;
  // Continued in the background after a stop: the terminal keeps the
  // shell's modes until the program is in the foreground again.
  volatile sig_atomic_t resumeOwed = 0;
  // Set by the resize handler, so that a poll needs no system call to learn
  // that nothing happened; the pipe wakes a program that waits for input.
  volatile sig_atomic_t resizePending = 0;
  // Deferred ending: whether it is asked for, and the first signal noted.
  volatile sig_atomic_t deferEnding = 0;
  volatile sig_atomic_t endSignal = 0;
  int pipe[2] = {-1, -1};
  struct sigaction previous[kEndingSignals.size()] = {};
  struct sigaction previousWinch = {};
  struct sigaction previousStop = {};
  struct sigaction previousContinue = {};
  struct sigaction previousAlarm = {};
  bool installed = false;
};
RestoreState g_state;
bool g_atexitRegistered = false;

void writeAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(g_state.fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void restoreTerminal() {
  if (!g_state.armed) return;
  g_state.armed = 0;
  writeAll(g_state.bytes, g_state.length);
  ::tcsetattr(g_state.fd, TCSAFLUSH, &g_state.modes);
}

void onResize(int);

bool inForeground() {
  const pid_t foreground = ::tcgetpgrp(g_state.fd);
  return foreground < 0 || foreground == ::getpgrp();
}

// The program's modes and switches again, and everything drawn anew.
void takeTerminalAgain() {
  ::tcsetattr(g_state.fd, TCSADRAIN, &g_state.programModes);
  writeAll(g_state.resume, g_state.resumeLength);
  g_state.resumeOwed = 0;
  g_state.armed = 1;
  onResize(0);
}

// A handler that lets interrupted system calls go on (async-signal-safe).
struct sigaction restartingAction(void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  return action;
}

void raiseWithDefaultAction(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

// SIGTSTP: the terminal goes back to the shell while the program is
// stopped, and into the program's modes again when it goes on; the resize
// pipe then makes the back end draw everything anew.
void onStop(int) {
  const int saved = errno;
  const bool wasArmed = g_state.armed != 0;
  if (wasArmed) {
    g_state.armed = 0;
    writeAll(g_state.bytes, g_state.length);
    ::tcsetattr(g_state.fd, TCSADRAIN, &g_state.modes);
  }
  raiseWithDefaultAction(SIGTSTP);  // stops here until SIGCONT
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  const struct sigaction again = restartingAction(onStop);
  ::sigaction(SIGTSTP, &again, nullptr);
  if (wasArmed) {
    // Going on in the background (a shell's "kill %1" sends SIGCONT with
    // its SIGTERM): the terminal is the shell's, and touching it would stop
    // the program again, with its ending signal waiting behind the stop.
    if (inForeground()) {
      takeTerminalAgain();
    } else {
      g_state.resumeOwed = 1;
    }
  }
  errno = saved;
}

// SIGCONT after a stop the program could not see (SIGSTOP from outside):
// the shell has put its own modes back meanwhile, and written over the
// screen. The program's modes go on again and everything is drawn anew.
// After SIGTSTP the stop handler does this itself (nothing is armed while
// it waits). A program continued in the background leaves the terminal
// alone.
void onContinue(int) {
  const int saved = errno;
  if (g_state.armed || g_state.resumeOwed) {
    if (inForeground()) {
      takeTerminalAgain();
    } else {
      // Continued in the background ("bg" after SIGSTOP): the shell has
      // the terminal in its own modes; it is taken back in the foreground.
      g_state.armed = 0;
      g_state.resumeOwed = 1;
    }
  }
  errno = saved;
}

void wakeInputLoop() {
  const char b = 1;
  [[maybe_unused]] ssize_t n = ::write(g_state.pipe[1], &b, 1);  // full pipe: a wake-up is already pending
}

void onEndingSignal(int sig) {
  const int saved = errno;
  if (g_state.deferEnding) {
    if (g_state.endSignal == 0) {
      g_state.endSignal = sig;
      ::alarm(kEndingGraceSeconds);
      wakeInputLoop();
    }
    errno = saved;
    return;
  }
  restoreTerminal();
  raiseWithDefaultAction(sig);
  errno = saved;
}

// The program did not end by itself in time after a deferred ending signal.
// A file being written is finished first: the alarm comes again a moment
// later, and the program normally ends at its next poll before that.
void onEndingAlarm(int) {
  if (g_state.endSignal == 0) return;  // an alarm of the program's own
  if (EndingHold::active()) {
    ::alarm(1);
    return;
  }
  restoreTerminal();
  raiseWithDefaultAction(g_state.endSignal);
}

void onResize(int) {
  const int saved = errno;
  g_state.resizePending = 1;
  wakeInputLoop();
  errno = saved;
}

void onExit() { restoreTerminal(); }

}  // namespace

TerminalSignals::TerminalSignals(int ttyFd, const termios& shellModes) {
  g_state.fd = ttyFd;
  g_state.modes = shellModes;
  g_state.length = 0;
  g_state.deferEnding = 0;
  g_state.endSignal = 0;
  g_state.resumeOwed = 0;
  if (g_state.pipe[0] < 0 && ::pipe2(g_state.pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_state.pipe[0] = g_state.pipe[1] = -1;
  g_state.armed = 1;

  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_handler = onEndingSignal;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &g_state.previous[i]);
    if (g_state.previous[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &sa, nullptr);
  }
  const struct sigaction winch = restartingAction(onResize);
  ::sigaction(SIGWINCH, &winch, &g_state.previousWinch);
  const struct sigaction stop = restartingAction(onStop);
  ::sigaction(SIGTSTP, nullptr, &g_state.previousStop);
  if (g_state.previousStop.sa_handler != SIG_IGN) ::sigaction(SIGTSTP, &stop, nullptr);
  // A call that a stop broke off must not go on waiting once the program is
  // continued: the loop may have a whole screen to draw.
  struct sigaction cont = restartingAction(onContinue);
  cont.sa_flags &= ~SA_RESTART;
  ::sigaction(SIGCONT, &cont, &g_state.previousContinue);
  // The writes an alarm waits for go on after it.
  const struct sigaction alarmAction = restartingAction(onEndingAlarm);
  ::sigaction(SIGALRM, &alarmAction, &g_state.previousAlarm);
  g_state.installed = true;
  if (!g_atexitRegistered) {
    std::atexit(onExit);
    g_atexitRegistered = true;
  }
}

TerminalSignals::~TerminalSignals() {
  g_state.armed = 0;
  if (!g_state.installed) return;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    if (g_state.previous[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &g_state.previous[i], nullptr);
  ::sigaction(SIGWINCH, &g_state.previousWinch, nullptr);
  if (g_state.previousStop.sa_handler != SIG_IGN) ::sigaction(SIGTSTP, &g_state.previousStop, nullptr);
  ::sigaction(SIGCONT, &g_state.previousContinue, nullptr);
  if (g_state.endSignal != 0) ::alarm(0);  // the grace time of a deferred end
  ::sigaction(SIGALRM, &g_state.previousAlarm, nullptr);
  g_state.deferEnding = 0;
  g_state.installed = false;
  takeResize();
}

void TerminalSignals::setModeBytes(const std::string& restore, const std::string& resume) {
  updateModeBytes(restore, resume);
  ::tcgetattr(g_state.fd, &g_state.programModes);
}

void TerminalSignals::updateModeBytes(const std::string& restore, const std::string& resume) {
  // Not while a handler may read them.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  g_state.length = std::min(restore.size(), sizeof g_state.bytes);
  std::memcpy(g_state.bytes, restore.data(), g_state.length);
  g_state.resumeLength = std::min(resume.size(), sizeof g_state.resume);
  std::memcpy(g_state.resume, resume.data(), g_state.resumeLength);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool TerminalSignals::terminalInProgramModes() const { return g_state.armed != 0; }

bool TerminalSignals::terminalIsOurs() {
  if (!g_state.resumeOwed) return true;
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  if (g_state.resumeOwed && inForeground()) takeTerminalAgain();
  const bool ours = g_state.resumeOwed == 0;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return ours;
}

int TerminalSignals::resizeFd() const { return g_state.pipe[0]; }

bool TerminalSignals::takeResize() {
  if (g_state.pipe[0] < 0 || !g_state.resizePending) return false;
  // Cleared before the pipe is drained: a resize that comes in between
  // sets it again and costs at most one extra redraw, while the pipe never
  // keeps a byte that nobody will take.
  g_state.resizePending = 0;
  char buf[64];
  while (::read(g_state.pipe[0], buf, sizeof buf) > 0) {
  }
  return true;
}

void TerminalSignals::disarm() { g_state.armed = 0; }
void TerminalSignals::arm() { g_state.armed = 1; }

void TerminalSignals::deferEnding(bool on) { g_state.deferEnding = on ? 1 : 0; }

int TerminalSignals::endRequested() const { return g_state.endSignal; }

void TerminalSignals::endBy(int signal) {
  raiseWithDefaultAction(signal);
  std::_Exit(128 + signal);  // a signal the process blocks or ignores
}

}  // namespace ks
