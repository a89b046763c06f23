#pragma once
// Signals while the terminal is in the program's modes. A signal that ends
// the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT) first puts the terminal
// back (the precomputed bytes that switch the modes off, then the saved
// tty settings; both async-signal-safe) and is then raised again with its
// default action. SIGWINCH only writes a byte to a pipe that the input
// loop watches: nothing is drawn inside a handler. The same restore runs
// at exit() for a program that ends without destroying its back end.
//
// A program that can keep its unsaved work asks for ending signals to be
// deferred: the handler then only notes the signal and wakes the input
// loop through the same pipe, and the program ends at its next poll. Should
// it not get there within a few seconds, an alarm ends it as above.
//
// Signal dispositions belong to the process, so there is one arming at a
// time; its state lives in this file, not in the back end.
#include <termios.h>

#include <string>

namespace ks {

class TerminalSignals {
 public:
  // Installs the handlers (a signal the process ignores stays ignored).
  // `shellModes` are the tty settings to put back on `ttyFd`. Installed
  // before the terminal is switched to raw mode, so that an ending signal
  // from then on always puts it back.
  TerminalSignals(int ttyFd, const termios& shellModes);
  ~TerminalSignals();  // puts the previous handlers back
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The bytes that switch off what the program switched on, and those that
  // switch it on again after a stop (SIGTSTP or SIGSTOP, then SIGCONT). The tty
  // settings now in force are taken as the program's.
  void setModeBytes(const std::string& restore, const std::string& resume);
  // The same bytes worked out again (for a new terminal size); the tty
  // settings stay as they were taken.
  void updateModeBytes(const std::string& restore, const std::string& resume);
  // Whether the terminal is in the program's modes: not after the back end
  // restored it, nor while the program goes on in the background after a
  // stop.
  bool terminalInProgramModes() const;
  // Continued in the background after a stop, the program leaves the
  // terminal to the shell. Once it is the foreground job again it takes the
  // terminal back here (a shell's "fg" sends no SIGCONT to a job that is
  // running) and everything is drawn anew. False while the terminal is the
  // shell's.
  bool terminalIsOurs();

  // Read end of the resize pipe, for poll().
  int resizeFd() const;
  // True when a resize was signalled since the last call (drains the pipe).
  bool takeResize();
  // After the back end restored the terminal itself: signals and exit no
  // longer write anything.
  void disarm();
  // Re-arms after disarm (the terminal is back in the program's modes).
  void arm();

  // Ending signals are noted for endRequested() instead of ending the
  // program at once (see above).
  void deferEnding(bool on);
  // The first ending signal noted while deferring; 0 when none came.
  int endRequested() const;
  // Ends the process by `signal` with its default action, as if the
  // program had not caught it. The terminal should be restored first.
  [[noreturn]] static void endBy(int signal);
};

}  // namespace ks
