#include "console/indicators.h"

#include <cmath>
#include <cstdio>

namespace ks {

namespace {
constexpr long kDaySeconds = 86400;
constexpr int kNum = 1;
constexpr int kCaps = 2;
}  // namespace

Indicators::~Indicators() {
  if (clockHook_ != 0) m_.removePollHook(clockHook_);
  if (lockHook_ != 0) m_.removePollHook(lockHook_);
}

std::string Indicators::ClockText(long seconds) {
  seconds %= kDaySeconds;
  if (seconds < 0) seconds += kDaySeconds;
  const long hours = seconds / 3600;
  const long hour12 = hours % 12 == 0 ? 12 : hours % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld %s", hour12, seconds / 60 % 60, seconds % 60,
                hours < 12 ? "am" : "pm");
  return text;
}

void Indicators::put(int row, int col, char ch, int attr) {
  if (!m_.video.inside(row, col)) return;
  m_.video.at(row, col) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
}

// The clock runs one second ahead of the time of day: switched on at
// hh:mm:ss it shows the next second at once and moves on each time the
// time of day passes a whole second, as a clock counting timer ticks from
// its first update would.
void Indicators::updateClock(bool force) {
  const long second = (static_cast<long>(std::floor(m_.timeOfDay())) + 1) % kDaySeconds;
  if (!force && second == clockShown_) return;
  clockShown_ = second;
  const std::string text = ClockText(second);
  for (std::size_t i = 0; i < text.size(); ++i) put(clockRow_, clockCol_ + static_cast<int>(i), text[i], clockAttr_);
}

void Indicators::ClockDisplay(int row, int col, int attr, int mode) {
  if (mode == 0) {
    if (clockHook_ != 0) m_.removePollHook(clockHook_);
    clockHook_ = 0;
    return;
  }
  if (mode != 1) return;
  clockRow_ = row;
  clockCol_ = col;
  clockAttr_ = attr;
  updateClock(true);
  if (clockHook_ == 0) clockHook_ = m_.addPollHook([this] { updateClock(false); });
}

void Indicators::updateLocks(bool force) {
  const std::uint8_t flags = m_.keyboard.flags;
  const int state = ((flags & kbflag::kNumLock) ? kNum : 0) | ((flags & kbflag::kCapsLock) ? kCaps : 0);
  if (!force && state == lockShown_) return;
  lockShown_ = state;
  const char* text = state == (kNum | kCaps) ? "NUM CAPS" : state == kNum ? "NUM     " : state == kCaps ? "    CAPS" : "        ";
  for (int i = 0; i < 8; ++i) put(lockRow_, lockCol_ + i, text[i], text[i] == ' ' ? blankAttr_ : letterAttr_);
}

void Indicators::LockKeyDisplay(int row, int col, int blankAttr, int letterAttr, int mode) {
  if (mode == 0) {
    if (lockHook_ != 0) m_.removePollHook(lockHook_);
    lockHook_ = 0;
    return;
  }
  if (mode != 1) return;
  lockRow_ = row;
  lockCol_ = col;
  blankAttr_ = blankAttr;
  letterAttr_ = letterAttr;
  // Starts from "none on", so nothing is drawn while no lock is on.
  lockShown_ = 0;
  updateLocks(false);
  if (lockHook_ == 0) lockHook_ = m_.addPollHook([this] { updateLocks(false); });
}

}  // namespace ks
