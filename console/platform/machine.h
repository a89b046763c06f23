#pragma once
// The PC the programs believe they run on: video memory, keyboard buffer and
// flags, mouse driver, and the time of day. Everything above the platform
// reads and writes only this object; a back end feeds it.
#include "console/platform/backend.h"
#include "console/platform/keyboard_buffer.h"
#include "console/platform/mouse_driver.h"
#include "console/platform/video_memory.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace ks {

class Machine {
 public:
  explicit Machine(Backend& backend) : backend_(backend) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  VideoMemory video;
  KeyboardBuffer keyboard;
  MouseDriver mouse;

  Backend& backend() { return backend_; }

  // For the back ends, which feed input in the order it came: a change of
  // the mouse buttons waits until the program has taken the keys typed
  // before it, so that a click (a right click opens the file menu) cannot
  // overtake them and make the keys after it commands of what it opened.
  bool buttonChangeMustWait(std::uint8_t buttons) const { return buttons != mouse.buttons && !keyboard.empty(); }

  // One poll of the outside world: shows what changed on the screen and takes
  // in waiting input. Every key read, key test and mouse query goes through
  // here. When polls keep finding nothing, it blocks until input arrives or
  // something time-driven is due (the next second of the clock, or the next
  // repeat step while a mouse button is held), so an idle program that polls
  // in a loop does not spin the processor.
  void poll();

  // The program has nothing to do until input comes (it found no key and
  // no mouse event in a round of its loop): the screen is shown and the
  // machine rests until input arrives or something time-driven is due, as
  // poll() does by itself after a run of empty polls, but at once. Returns
  // at once when a key is waiting.
  void idle();

  // Shows the screen now. poll() does this by itself once the program has
  // gone quiet; a program calls it before work that keeps it from polling.
  void present();

  // Seconds since midnight.
  double timeOfDay() { return backend_.timeOfDay(); }

  // Work that runs at every poll before the screen is shown, such as the
  // self-updating clock. Returns an id for removePollHook.
  int addPollHook(std::function<void()> hook);
  void removePollHook(int id);

  // Sets the number of text rows (25, 43 or 50); the mouse range follows.
  void setRows(int rows);

  // The program has to end: the terminal hung up, or a signal such as
  // SIGTERM asked for it. With an end handler set, the back end defers such
  // signals and reports them here, and the next poll calls the handler once
  // with the signal; it keeps what must not be lost and leaves the
  // program's loops (by throwing, as a rule). Without a handler a signal
  // ends the program at once, as its default action does.
  void setEndHandler(std::function<void(int signal)> handler);
  void requestEnd(int signal) {
    if (endSignal_ == 0) endSignal_ = signal;
  }

 private:
  Backend& backend_;
  int emptyPolls_ = 0;  // consecutive polls that found no input
  // Counted from the start, so that the first screen is shown once the
  // program has drawn it, not half drawn at its first poll.
  std::chrono::steady_clock::time_point lastPresent_ = std::chrono::steady_clock::now();
  // The hooks in the order they were added, side by side: they run at every
  // poll, and a key costs fewer cold cache lines when they sit together.
  // A hook removed while the hooks run is only marked (id 0) and goes after
  // the run, so that no hook is destroyed while it runs; one added then
  // waits in addedHooks_ and runs from the next poll.
  struct Hook {
    int id;
    std::function<void()> run;
  };
  void runHooks();
  int nextHookId_ = 1;
  std::vector<Hook> hooks_;
  std::vector<Hook> addedHooks_;
  bool runningHooks_ = false;
  bool hooksRemoved_ = false;
  void checkEnd() {
    if (endSignal_ != 0 && !endHandled_) callEndHandler();
  }
  void callEndHandler();
  std::function<void(int)> endHandler_;
  int endSignal_ = 0;
  bool endHandled_ = false;
};

}  // namespace ks
