#include "console/platform/machine.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ks {

namespace {
// Polls in a row that may find nothing before the machine starts blocking.
// A handful lets a program finish a burst of work (a redraw, a key repeat)
// at full speed: the library's mouse and keyboard calls poll too, so one
// step of a program may poll several times without waiting for anything.
constexpr int kBusyPolls = 8;
constexpr double kMouseRepeatStep = 0.05;
// The longest a changed screen waits while the program is busy.
constexpr auto kLongestUnshown = std::chrono::milliseconds(40);
}  // namespace

int Machine::addPollHook(std::function<void()> hook) {
  (runningHooks_ ? addedHooks_ : hooks_).push_back(Hook{nextHookId_, std::move(hook)});
  return nextHookId_++;
}

void Machine::removePollHook(int id) {
  for (std::vector<Hook>* list : {&hooks_, &addedHooks_}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->id != id) continue;
      if (runningHooks_ && list == &hooks_) {
        it->id = 0;
        hooksRemoved_ = true;
      } else {
        list->erase(it);
      }
      return;
    }
  }
}

void Machine::runHooks() {
  // A hook that polls runs the hooks again inside this run; only the
  // outer run tidies the list.
  const bool outer = !runningHooks_;
  runningHooks_ = true;
  // The run ends even when a hook throws; the list is then tidied after
  // the next run.
  struct EndOfRun {
    bool& running;
    bool outer;
    ~EndOfRun() {
      if (outer) running = false;
    }
  } endOfRun{runningHooks_, outer};
  // By index: the list does not grow while it runs.
  for (std::size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].id != 0) hooks_[i].run();
  if (!outer) return;
  if (hooksRemoved_) {
    std::erase_if(hooks_, [](const Hook& h) { return h.id == 0; });
    hooksRemoved_ = false;
  }
  if (!addedHooks_.empty()) {
    for (Hook& h : addedHooks_) hooks_.push_back(std::move(h));
    addedHooks_.clear();
  }
}

void Machine::poll() {
  // Input first, so hooks such as the lock-key indicator see this poll's
  // state, then the hooks.
  const bool arrived = backend_.pump(*this);
  checkEnd();
  runHooks();
  // The screen is shown when the program goes quiet, just before the wait,
  // not at every poll: a program polls several times while it answers one
  // key, and showing each half-drawn state costs bytes and time on the
  // terminal. While it stays busy (a held key, a long run of work that
  // polls), it is still shown every so often.
  const auto now = std::chrono::steady_clock::now();
  if (arrived || !keyboard.empty()) {
    emptyPolls_ = 0;
    if (now - lastPresent_ >= kLongestUnshown) present();
    return;
  }
  ++emptyPolls_;
  if (emptyPolls_ < kBusyPolls) {
    if (now - lastPresent_ >= kLongestUnshown) present();
    return;
  }
  const double time = backend_.timeOfDay();
  double wait = std::floor(time) + 1.0 - time;  // until the clock's next second
  if (mouse.buttons != 0 && wait > kMouseRepeatStep) wait = kMouseRepeatStep;
  // Showing the screen is the last thing before the wait: sending to the
  // terminal leaves the processor's caches cold, so little should follow.
  present();
  backend_.waitForInput(wait);
  // The screen was shown just before the wait: the time it may go unshown
  // counts from now, not from before the wait.
  lastPresent_ = std::chrono::steady_clock::now();
  // While a button is held the program may owe a repeat step after this
  // wait: it gets a burst of polls again, so that one step costs one wait
  // however many polls a round of its loop makes.
  if (backend_.pump(*this) || mouse.buttons != 0) emptyPolls_ = 0;
  checkEnd();
}

void Machine::idle() {
  if (!keyboard.empty()) return;
  // The next poll that finds nothing is the one that waits.
  emptyPolls_ = std::max(emptyPolls_, kBusyPolls - 1);
  poll();
}

void Machine::present() {
  backend_.present(*this);
  lastPresent_ = std::chrono::steady_clock::now();
}

void Machine::setEndHandler(std::function<void(int)> handler) {
  endHandler_ = std::move(handler);
  backend_.deferEnding(static_cast<bool>(endHandler_));
}

void Machine::callEndHandler() {
  endHandled_ = true;  // once: the handler's own polls must not call it again
  if (endHandler_) endHandler_(endSignal_);
}

void Machine::setRows(int rows) {
  video.setRows(rows);
  mouse.minX = 0;
  mouse.maxX = VideoMemory::kCols * MouseDriver::kUnitsPerCell - 1;
  mouse.minY = 0;
  mouse.maxY = rows * MouseDriver::kUnitsPerCell - 1;
  mouse.clampToRange();
}

}  // namespace ks
