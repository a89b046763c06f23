#include "console/platform/machine.h"

#include <cmath>
#include <vector>

namespace ks {

namespace {
// Polls in a row that may find nothing before the machine starts blocking.
// A handful lets a program finish a burst of work (a redraw, a key repeat)
// at full speed.
constexpr int kBusyPolls = 8;
constexpr double kMouseRepeatStep = 0.05;
}  // namespace

int Machine::addPollHook(std::function<void()> hook) {
  hooks_[nextHookId_] = std::move(hook);
  return nextHookId_++;
}

void Machine::removePollHook(int id) { hooks_.erase(id); }

void Machine::poll() {
  // Input first, so hooks such as the lock-key indicator see this poll's
  // state, then the hooks, then the screen with everything they drew.
  const bool arrived = backend_.pump(*this);
  // Hooks may remove themselves, so walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& [id, hook] : hooks_) ids.push_back(id);
  for (int id : ids) {
    auto it = hooks_.find(id);
    if (it != hooks_.end()) it->second();
  }
  backend_.present(*this);
  if (arrived || !keyboard.empty()) {
    emptyPolls_ = 0;
    return;
  }
  if (++emptyPolls_ < kBusyPolls) return;
  const double now = backend_.timeOfDay();
  double wait = std::floor(now) + 1.0 - now;  // until the clock's next second
  if (mouse.buttons != 0 && wait > kMouseRepeatStep) wait = kMouseRepeatStep;
  backend_.waitForInput(wait);
  // While a button is held the program may owe a repeat step after this
  // wait: it gets a burst of polls again, so that one step costs one wait
  // however many polls a round of its loop makes.
  if (backend_.pump(*this) || mouse.buttons != 0) emptyPolls_ = 0;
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
