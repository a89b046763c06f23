#include "console/platform/virtual_backend.h"

#include "console/platform/machine.h"

namespace ks {

void VirtualBackend::pushKey(std::uint8_t ascii, std::uint8_t scan, bool shift) {
  Event e;
  e.key = KeyEntry{ascii, scan, shift};
  events_.push_back(e);
}

void VirtualBackend::pushText(const std::string& text) {
  for (char c : text) pushKey(static_cast<std::uint8_t>(c));
}

void VirtualBackend::pushExtended(std::uint8_t scan, bool shift) { pushKey(0, scan, shift); }

void VirtualBackend::pushMouse(int x, int y, std::uint8_t buttons) {
  Event e;
  e.isMouse = true;
  e.x = x;
  e.y = y;
  e.buttons = buttons;
  events_.push_back(e);
}

void VirtualBackend::pushMouseCell(int row, int col, std::uint8_t buttons) {
  pushMouse(col * 8 - 5, row * 8 - 5, buttons);
}

void VirtualBackend::pushEndRequest(int signal) {
  Event e;
  e.endSignal = signal;
  events_.push_back(e);
}

bool VirtualBackend::pump(Machine& m) {
  m.mouse.installed = mouseInstalled_;
  const std::uint8_t lockMask = kbflag::kNumLock | kbflag::kCapsLock | kbflag::kScrollLock;
  m.keyboard.flags = static_cast<std::uint8_t>((m.keyboard.flags & ~lockMask) | (lockFlags_ & lockMask));
  bool any = false;
  // Events are taken in order; a key that does not fit waits, and so does
  // everything queued after it. One poll takes at most one mouse event, so a
  // scripted drag reaches the program one step per poll. A button change
  // waits for the keys before it, as at a terminal.
  while (!events_.empty()) {
    const Event e = events_.front();
    if (e.endSignal != 0) {
      if (!restedBeforeEnd_) break;
      restedBeforeEnd_ = false;
      m.requestEnd(e.endSignal);
      events_.pop_front();
      break;
    }
    if (e.isMouse) {
      if (m.buttonChangeMustWait(e.buttons)) break;
      m.mouse.event(e.x, e.y, e.buttons);
    } else if (!m.keyboard.push(e.key)) {
      break;
    }
    events_.pop_front();
    any = true;
    if (e.isMouse) break;
  }
  emptyPumps_ = any ? 0 : emptyPumps_ + 1;
  if (starvationLimit_ > 0 && emptyPumps_ > starvationLimit_) {
    emptyPumps_ = 0;
    throw InputExhausted();
  }
  return any;
}

void VirtualBackend::present(const Machine&) { ++presents_; }

void VirtualBackend::waitForInput(double seconds) {
  if (idleAdvances_ && events_.empty()) time_ += seconds;
  // A queued end comes once the program has dealt with the input before it.
  if (!events_.empty() && events_.front().endSignal != 0) restedBeforeEnd_ = true;
}

bool VirtualBackend::stuffHostInput(const std::string& keys) {
  stuffed_ = keys;
  return true;
}

}  // namespace ks
