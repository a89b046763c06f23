#pragma once
// The real back end: the program's machine on a terminal described by terminfo.
//
// A program makes one at start, before anything else touches the terminal:
//
//   std::string why;
//   auto backend = ks::makeTerminalBackend(&why);
//   if (!backend) { std::fprintf(stderr, "kseditor: %s\n", why.c_str()); return 1; }
//   ks::Console con{*backend, ks::DosConfig::FromEnvironment()};
//
// The terminal is put back when the back end is destroyed, at exit(), and
// when SIGTERM, SIGHUP, SIGINT or SIGQUIT end the program.
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "console/platform/backend.h"
#include "console/platform/sgr_mouse.h"
#include "console/platform/terminal_input_decoder.h"

namespace ks {

class TerminalOutput;
class TerminalInputWait;
class TerminalSignals;

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on `inFd`/`outFd`. Returns null and sets
  // `error` when they are not a usable terminal.
  static std::unique_ptr<TerminalBackend> open(int inFd, int outFd, std::string& error);
  ~TerminalBackend() override;

  // Backend
  bool pump(Machine& m) override;
  void present(const Machine& m) override;
  double timeOfDay() override;
  void waitForInput(double seconds) override;
  void sleep(double seconds) override;
  void beep() override;
  bool colour() const override;
  int largestRows() const override;
  bool stuffHostInput(const std::string& keys) override;
  void discardInput() override;
  void deferEnding(bool on) override;
  // An end that came while deferring: the signal, SIGHUP for a hang-up, or
  // 0. Polls hand it to the machine; the program asks for one that came
  // after its last poll.
  int endRequested() const;

  // Puts the terminal back as it was; the back end shows and reads nothing
  // afterwards. Done by the destructor too.
  void restore();

  // Idle waits that ended (for the benchmark's wake-up count).
  long waits() const { return waits_; }

 private:
  TerminalBackend() = default;
  void waitInBackground(int timeoutMs);
  void readInput(int timeoutMs);
  // Takes a resize the signal handler noted: the output and the bytes that
  // put the terminal back follow the new size.
  void takeResize();
  void decodeInput();
  void applyLockFlags(Machine& m);
  KeyEntry withConsoleModifiers(KeyEntry key);

  int inFd_ = -1;
  int outFd_ = -1;
  std::unique_ptr<TerminalSignals> signals_;
  std::unique_ptr<TerminalInputWait> inputWait_;
  std::unique_ptr<TerminalOutput> output_;
  TerminalInputDecoder decoder_;
  MouseButtonTracker mouseButtons_;
  // Polls since a button went down; its release waits until there have
  // been this many.
  static constexpr int kPollsHeldAtLeast = 8;
  int pollsSincePress_ = kPollsHeldAtLeast;
  std::deque<TerminalEvent> events_;  // decoded, not yet taken by the machine
  int escDelayMs_ = 25;
  bool mouseChecked_ = false;
  bool consoleLeds_ = true;  // the Linux console's keyboard flags can be read
  long waits_ = 0;
  long clockSecond_ = -1;  // the second whose local time is below
  int secondOfDay_ = 0;
  // The last idle wait ended because input came: read it without asking.
  bool inputReady_ = false;
  // Ending signals are deferred (deferEnding), and the terminal's input
  // has ended (it hung up).
  bool deferEnding_ = false;
  bool inputClosed_ = false;
  // A program polls many times while it answers one key; after a look that
  // found nothing, the next looks within a moment are left out (the idle
  // wait still sees anything that comes).
  std::chrono::steady_clock::time_point quietUntil_{};
};

// The back end on the process's standard input and output. Null (with the
// reason in *error) when they are not a terminal.
std::unique_ptr<Backend> makeTerminalBackend(std::string* error = nullptr);

}  // namespace ks
