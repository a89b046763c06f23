#include "console/platform/terminal_backend.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "console/platform/key_path_warmup.h"
#include "console/platform/machine.h"
#include "console/platform/terminal_frame.h"
#include "console/platform/terminal_input_wait.h"
#include "console/platform/terminal_keys.h"
#include "console/platform/terminal_output.h"
#include "console/platform/terminal_signals.h"

namespace ks {

namespace {

// How long a lone Esc waits for the rest of a sequence (milliseconds):
// ESCDELAY when the user set it, else short enough not to be noticed.
int escDelayMs() {
  const char* v = std::getenv("ESCDELAY");
  if (v == nullptr || *v == '\0') return 25;
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 10);
  if (end == v || ms < 0) return 25;
  return static_cast<int>(std::min(ms, 10000L));
}

// After a look at the terminal that found nothing (or took everything),
// looks within this time are left out.
constexpr auto kQuietLook = std::chrono::milliseconds(1);

int millisecondsOf(double seconds) {
  if (!(seconds > 0)) return 0;
  const double ms = std::ceil(seconds * 1000.0);
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(int inFd, int outFd, std::string& error) {
  termios shell{};
  if (::tcgetattr(inFd, &shell) != 0 || !::isatty(outFd)) {
    error = "not running in a terminal";
    return nullptr;
  }
  std::unique_ptr<TerminalBackend> b(new TerminalBackend);
  b->inFd_ = inFd;
  b->outFd_ = outFd;
  b->signals_ = std::make_unique<TerminalSignals>(outFd, shell);
  b->inputWait_ = std::make_unique<TerminalInputWait>(inFd, b->signals_->resizeFd());
  b->output_ = TerminalOutput::open(inFd, outFd, error);
  if (!b->output_) return nullptr;
  b->signals_->setModeBytes(b->output_->restoreBytes(), b->output_->resumeBytes());
  b->output_->giveUpWhen([signals = b->signals_.get()] { return signals->endRequested() != 0; });
  for (const std::string& name : terminfoKeyNames()) {
    const std::string seq = b->output_->keySequence(name);
    if (!seq.empty()) b->decoder_.addSequence(seq, *pcKeyForTerminfoName(name));
  }
  b->escDelayMs_ = escDelayMs();
  return b;
}

TerminalBackend::~TerminalBackend() {
  restore();
  output_.reset();
  signals_.reset();
}

void TerminalBackend::restore() {
  if (!output_ || output_->closed()) return;
  const bool programModes = signals_->terminalInProgramModes();
  signals_->disarm();
  if (programModes) {
    output_->close();
  } else {
    output_->abandon();  // the shell's modes are in force already
  }
}

void TerminalBackend::takeResize() {
  if (!signals_->takeResize()) return;
  output_->resized();
  // What a signal handler writes to put the terminal back names its size.
  signals_->updateModeBytes(output_->restoreBytes(), output_->resumeBytes());
}

void TerminalBackend::readInput(int timeoutMs) {
  if (!signals_->terminalIsOurs()) {
    waitInBackground(timeoutMs);
    return;
  }
  const bool ready = inputReady_;
  inputReady_ = false;
  if (!ready) {
    if (timeoutMs == 0 && std::chrono::steady_clock::now() < quietUntil_) return;
    const TerminalInputWait::Result r = inputWait_->wait(timeoutMs);
    // A resize noticed here is taken at once, or waits for the rest of an
    // escape sequence would keep ending early on it.
    if (r.notice) takeResize();
    if (!r.input) {
      if (timeoutMs == 0) quietUntil_ = std::chrono::steady_clock::now() + kQuietLook;
      return;
    }
  }
  if (inputClosed_) return;
  char buf[4096];
  const ssize_t n = ::read(inFd_, buf, sizeof buf);
  if (n > 0) decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
  // Nothing more will come: the terminal hung up.
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) inputClosed_ = true;
  if (n == static_cast<ssize_t>(sizeof buf)) {
    // More may be there, and the wait reports only bytes that come later.
    inputReady_ = true;
  } else {
    // A read that did not fill the buffer took everything there was.
    quietUntil_ = std::chrono::steady_clock::now() + kQuietLook;
  }
}

void TerminalBackend::decodeInput() {
  while (auto e = decoder_.next()) events_.push_back(*e);
  if (!decoder_.pending()) return;
  // The start of a sequence, or a lone Esc: wait a moment for the rest.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(escDelayMs_);
  while (decoder_.pending()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    readInput(static_cast<int>(left.count()));
    while (auto e = decoder_.next()) events_.push_back(*e);
  }
  while (auto e = decoder_.next(true)) events_.push_back(*e);
}

void TerminalBackend::applyLockFlags(Machine& m) {
  // Only the Linux console tells the lock states; elsewhere they stay blank.
  if (!consoleLeds_) return;
  char flags = 0;
  if (::ioctl(inFd_, KDGKBLED, &flags) != 0) {
    consoleLeds_ = false;
    return;
  }
  std::uint8_t bits = 0;
  if (flags & K_SCROLLLOCK) bits |= kbflag::kScrollLock;
  if (flags & K_NUMLOCK) bits |= kbflag::kNumLock;
  if (flags & K_CAPSLOCK) bits |= kbflag::kCapsLock;
  const std::uint8_t mask = kbflag::kScrollLock | kbflag::kNumLock | kbflag::kCapsLock;
  m.keyboard.flags = static_cast<std::uint8_t>((m.keyboard.flags & ~mask) | bits);
}

KeyEntry TerminalBackend::withConsoleModifiers(KeyEntry key) {
  // The Linux console sends cursor keys without modifiers but tells which
  // are held. Asked only for keys that have modified forms.
  if (!consoleLeds_ || key.shift || (key.ascii != 0 && key.ascii != '\t')) return key;
  char state[1] = {6};  // TIOCLINUX subcode 6: shift state
  if (::ioctl(inFd_, TIOCLINUX, state) != 0) return key;
  return withHeldModifiers(key, modsFromConsoleShiftState(static_cast<unsigned char>(state[0])));
}

bool TerminalBackend::pump(Machine& m) {
  if (!output_ || output_->closed()) return false;
  takeResize();
  if (deferEnding_) {
    if (const int signal = endRequested()) m.requestEnd(signal);
  }
  if (!mouseChecked_) {
    m.mouse.installed = output_->mouseReports();
    mouseChecked_ = true;
  }
  readInput(0);
  decodeInput();
  applyLockFlags(m);
  if (pollsSincePress_ < kPollsHeldAtLeast) ++pollsSincePress_;
  // Under the notice nothing can be seen: keys and presses typed then are
  // dropped, rather than edit the text unseen. Releases still come through.
  const bool hidden = !output_->fits(m.video.rows());
  bool any = false;
  // In order: a key that does not fit waits in the queue, and everything
  // after it waits too. A press or release ends the poll's share, so the
  // program sees each button change (not only the press counts), after the
  // keys typed before it (Machine::buttonChangeMustWait).
  while (!events_.empty()) {
    const TerminalEvent& e = events_.front();
    bool stop = false;
    if (e.kind == TerminalEvent::Kind::Mouse) {
      MouseButtonTracker next = mouseButtons_;
      const auto update = next.apply(e.mouse, m.video.rows(), m.video.cols());
      if (update && m.mouse.installed && hidden && (update->buttons & ~m.mouse.buttons) != 0) {
        // A press under the notice: left out.
      } else if (update && m.mouse.installed) {
        // A button let go within a few polls of its press stays down a
        // little longer: press and release often come in one read, and a
        // program that looks at the buttons only now and then would never
        // see it down.
        const bool release = (m.mouse.buttons & ~update->buttons) != 0;
        if (release && pollsSincePress_ < kPollsHeldAtLeast) break;
        if (m.buttonChangeMustWait(update->buttons)) break;
        if (update->buttons & ~m.mouse.buttons) pollsSincePress_ = 0;
        stop = update->buttons != m.mouse.buttons;
        m.mouse.event(update->x, update->y, update->buttons);
      }
      mouseButtons_ = next;
    } else if (!hidden) {
      const KeyEntry key = withConsoleModifiers(e.key);
      if (!m.keyboard.push(key)) break;
      // The Shift state of the key just typed is the one the program sees.
      const std::uint8_t shiftBits = kbflag::kLeftShift | kbflag::kRightShift;
      m.keyboard.flags = static_cast<std::uint8_t>(
          key.shift ? (m.keyboard.flags | kbflag::kLeftShift) : (m.keyboard.flags & ~shiftBits));
    }
    events_.pop_front();
    any = true;
    if (stop) break;
  }
  return any;
}

void TerminalBackend::present(const Machine& m) {
  if (!output_ || output_->closed() || !signals_->terminalIsOurs()) return;
  takeResize();
  // The terminal shows its own mouse pointer, so the cells go as they are.
  output_->show(m.video.cells(), m.video.rows(), cursorLookOf(m.video));
}

double TerminalBackend::timeOfDay() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // The local time of a second is worked out once: the program asks many
  // times a second.
  if (ts.tv_sec != clockSecond_) {
    tm local{};
    ::localtime_r(&ts.tv_sec, &local);
    clockSecond_ = ts.tv_sec;
    secondOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }
  return secondOfDay_ + ts.tv_nsec / 1e9;
}

// In the background the terminal's input is the shell's: a read would stop
// the program (SIGTTIN), and could do so while the shell's "fg" hands the
// terminal over, which then finds the program stopped again. Input seen
// meanwhile was the shell's, not the program's.
void TerminalBackend::waitInBackground(int timeoutMs) {
  inputReady_ = false;
  if (inputWait_->waitForNotice(timeoutMs)) takeResize();
}

void TerminalBackend::waitForInput(double seconds) {
  if (!signals_->terminalIsOurs()) {
    waitInBackground(millisecondsOf(seconds));
    ++waits_;
    return;
  }
  if (!events_.empty() || decoder_.pending() || inputReady_) return;
  const TerminalInputWait::Result r = inputWait_->wait(millisecondsOf(seconds));
  ++waits_;
  inputReady_ = r.input && !r.hangUp;
  if (inputReady_) WarmKeyPath();
  if (r.hangUp) {
    inputClosed_ = true;
    // Unless the program ends on it, wait out the time rather than spin.
    if (!deferEnding_) sleep(seconds);
  }
}

void TerminalBackend::beep() {
  if (output_) output_->bell();
}

void TerminalBackend::sleep(double seconds) {
  if (!(seconds > 0)) return;
  timespec req{};
  req.tv_sec = static_cast<time_t>(seconds);
  req.tv_nsec = static_cast<long>((seconds - static_cast<double>(req.tv_sec)) * 1e9);
  timespec rem{};
  while (::nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

bool TerminalBackend::colour() const { return output_ && output_->colour(); }

int TerminalBackend::largestRows() const {
  const int lines = output_ ? output_->currentLines() : 25;
  if (lines >= 50) return 50;
  if (lines >= 43) return 43;
  return 25;
}

void TerminalBackend::deferEnding(bool on) {
  deferEnding_ = on;
  signals_->deferEnding(on);
}

int TerminalBackend::endRequested() const {
  if (const int signal = signals_->endRequested()) return signal;
  return inputClosed_ ? SIGHUP : 0;
}

void TerminalBackend::discardInput() {
  ::tcflush(inFd_, TCIFLUSH);
  decoder_.clear();
  events_.clear();
  inputReady_ = false;
}

bool TerminalBackend::stuffHostInput(const std::string& keys) {
  restore();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    char c = keys[i];
    if (c == '\0') {  // an extended key: no byte a shell would read
      ++i;
      continue;
    }
    // Often refused on current kernels; the caller then runs the command.
    if (::ioctl(inFd_, TIOCSTI, &c) != 0) return false;
  }
  return true;
}

std::unique_ptr<Backend> makeTerminalBackend(std::string* error) {
  std::string why;
  auto b = TerminalBackend::open(STDIN_FILENO, STDOUT_FILENO, why);
  if (!b && error != nullptr) *error = why;
  return b;
}

}  // namespace ks
