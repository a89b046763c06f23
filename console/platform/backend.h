#pragma once
// What lies beneath the machine model: either a real terminal or the
// in-memory virtual back end of the tests. Chosen once, at program start.
#include <string>

namespace ks {

class Machine;

class Backend {
 public:
  virtual ~Backend() = default;

  // Moves input that has arrived into the machine: keys into the keyboard
  // buffer (as many as fit; the rest stay queued in the back end), mouse
  // events into the mouse driver. Returns true when anything arrived.
  virtual bool pump(Machine& m) = 0;

  // Makes what the user sees match video memory and the cursor.
  virtual void present(const Machine& m) = 0;

  // Local time of day in seconds since midnight, with fractions.
  virtual double timeOfDay() = 0;

  // Blocks until input arrives or `seconds` have passed (idle waiting).
  virtual void waitForInput(double seconds) = 0;

  // Sleeps for `seconds` (used by Pause). The virtual back end advances its
  // clock instead.
  virtual void sleep(double seconds) = 0;

  // True when the display shows colours (display type 7, else 6).
  virtual bool colour() const = 0;

  // Largest of 50, 43 and 25 rows the display can show.
  virtual int largestRows() const = 0;

  // Hands keys to whatever reads the terminal after this program ends.
  // Returns false when that is not possible here.
  virtual bool stuffHostInput(const std::string& keys) = 0;

  // Sounds the bell (character 7 written to the console).
  virtual void beep() {}

  // Drops input that has come but has not been taken yet: keys typed ahead
  // belong to the keyboard buffer being emptied. The virtual back end keeps
  // the input its tests queued.
  virtual void discardInput() {}

  // From now on an ending signal (SIGTERM, SIGHUP, ...) or a terminal that
  // hangs up does not end the program at once: the back end hands it to
  // Machine::requestEnd at a poll, so that the program can keep its work.
  virtual void deferEnding(bool on) { (void)on; }
};

}  // namespace ks
