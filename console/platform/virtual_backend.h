#pragma once
// In-memory back end for tests: the test queues keys and mouse events, sets
// the time of day, and reads the screen back cell by cell from the machine.
#include <deque>
#include <stdexcept>
#include <string>

#include "console/platform/backend.h"
#include "console/platform/keyboard_buffer.h"

namespace ks {

// Thrown by VirtualBackend::pump when a test's input ran out long ago.
struct InputExhausted : std::runtime_error {
  InputExhausted() : std::runtime_error("the test's input ran out while the program kept waiting for more") {}
};

class VirtualBackend : public Backend {
 public:
  // Queues a key for the keyboard buffer. An extended key has ascii 0.
  void pushKey(std::uint8_t ascii, std::uint8_t scan = 0, bool shift = false);
  // Queues each character of text as an ordinary key.
  void pushText(const std::string& text);
  // Queues an extended key (character 0 and the scan code).
  void pushExtended(std::uint8_t scan, bool shift = false);
  // Queues a mouse event: position in mouse units and the buttons down.
  void pushMouse(int x, int y, std::uint8_t buttons);
  // Queues a mouse event at the middle of text cell (row, col).
  void pushMouseCell(int row, int col, std::uint8_t buttons);
  // Queues the end of the terminal: once the program has dealt with the
  // input queued before it and rests, the machine is asked to end as by
  // `signal` (SIGHUP when the terminal hangs up).
  void pushEndRequest(int signal);

  // Lock-key states the "keyboard" reports (BIOS flag bits).
  void setLockFlags(std::uint8_t flags) { lockFlags_ = flags; }

  void setTime(double secondsSinceMidnight) { time_ = secondsSinceMidnight; }
  void advance(double seconds) { time_ += seconds; }
  // When set, idle waits advance the clock by the time waited.
  void setIdleAdvancesTime(bool on) { idleAdvances_ = on; }

  void setColour(bool on) { colour_ = on; }
  void setLargestRows(int rows) { largestRows_ = rows; }
  // Whether a mouse driver answers.
  void setMouseInstalled(bool on) { mouseInstalled_ = on; }

  // A program under test that keeps polling after its script of input has
  // run out would loop for ever. After this many polls in a row that find
  // nothing, pump throws InputExhausted instead. 0 turns the guard off.
  void setStarvationLimit(long polls) { starvationLimit_ = polls; }

  bool pendingInput() const { return !events_.empty(); }
  int presents() const { return presents_; }
  const std::string& stuffedHostInput() const { return stuffed_; }
  int beeps() const { return beeps_; }

  // Backend
  bool pump(Machine& m) override;
  void present(const Machine& m) override;
  double timeOfDay() override { return time_; }
  void waitForInput(double seconds) override;
  void sleep(double seconds) override { time_ += seconds; }
  bool colour() const override { return colour_; }
  int largestRows() const override { return largestRows_; }
  bool stuffHostInput(const std::string& keys) override;
  void beep() override { ++beeps_; }

 private:
  struct Event {
    bool isMouse = false;
    int endSignal = 0;
    KeyEntry key;
    int x = 0, y = 0;
    std::uint8_t buttons = 0;
  };
  std::deque<Event> events_;
  double time_ = 12 * 3600.0;
  bool idleAdvances_ = false;
  bool colour_ = true;
  int largestRows_ = 50;
  bool mouseInstalled_ = true;
  std::uint8_t lockFlags_ = 0;
  int presents_ = 0;
  std::string stuffed_;
  int beeps_ = 0;
  long starvationLimit_ = 2'000'000;
  long emptyPumps_ = 0;
  bool restedBeforeEnd_ = false;
};

}  // namespace ks
