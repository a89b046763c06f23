#pragma once
// The self-updating clock and the lock-key indicator. Once switched on they
// keep themselves up to date at every poll of the machine, writing only
// their own cells, until switched off.
#include <string>

#include "console/platform/machine.h"

namespace ks {

class Indicators {
 public:
  explicit Indicators(Machine& m) : m_(m) {}
  ~Indicators();
  Indicators(const Indicators&) = delete;
  Indicators& operator=(const Indicators&) = delete;

  // mode 1: shows the clock (11 cells, "hh:mm:ss am") at (row, col) at once
  // and keeps it running; mode 0: stops it, the last time stays on screen;
  // other modes: nothing. Switching on again moves it.
  void ClockDisplay(int row, int col, int attr, int mode);

  // mode 1: starts the Num Lock / Caps Lock indicator (8 cells) and shows
  // the state at once unless no lock is on; mode 0: stops it, the cells stay;
  // other modes: nothing.
  void LockKeyDisplay(int row, int col, int blankAttr, int letterAttr, int mode);

  // The clock's text for a time of day in whole seconds since midnight:
  // hours 0 and 12 show as 12, the others modulo 12, then am or pm.
  static std::string ClockText(long seconds);

 private:
  void updateClock(bool force);
  void updateLocks(bool force);
  void put(int row, int col, char ch, int attr);

  Machine& m_;

  int clockHook_ = 0;  // poll hook id; 0 while the clock is off
  int clockRow_ = 0, clockCol_ = 0, clockAttr_ = 0;
  long clockShown_ = -1;  // second of the day on screen

  int lockHook_ = 0;  // poll hook id; 0 while the indicator is off
  int lockRow_ = 0, lockCol_ = 0, blankAttr_ = 0, letterAttr_ = 0;
  int lockShown_ = 0;  // bit 0 Num Lock, bit 1 Caps Lock
};

}  // namespace ks
