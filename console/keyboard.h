#pragma once
// Keyboard services: the key read that never waits, and its companions.
//
// A key code is a string: empty when no key was waiting, one character for a
// key with an ASCII code (Enter 13, Esc 27, Ctrl-letters 1-26), or character
// 0 followed by the scan code for an extended key (F2 is "\0\x3c").
#include <functional>
#include <string>

#include "console/platform/machine.h"

namespace ks {

// Scan codes of the extended keys the programs name.
namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kAltR = 19;
inline constexpr int kAltC = 46;
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kCtrlPgUp = 132;
}  // namespace scan

// The two-character key code of an extended key.
inline std::string ExtendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

class Keyboard {
 public:
  explicit Keyboard(Machine& m) : m_(m) {}

  // Polls the machine once and takes the next waiting key; the empty
  // string when none is waiting. Never waits.
  std::string ReadKey();

  // Takes the next key already in the buffer, without polling: for loops
  // that poll once per round through a mouse query and then look for keys.
  std::string TakeKey();

  // Polls once; 0 when no key is waiting, the ASCII code of the waiting key,
  // or minus its scan code for an extended key. The key stays waiting.
  int KeyWaiting();

  // Discards every key waiting in the buffer.
  void FlushKeys();

  // Replaces the waiting keys with `keys`, at most 15 of them; character 0
  // followed by a code stands for the extended key with that scan code.
  void StuffKeys(const std::string& keys);

  // -1 while Shift is held, else 0: after a read that gave a key, whether
  // Shift was held with that key; after a read that gave none, the Shift
  // bits of the keyboard flags.
  int ShiftPressed() const;

  // Waits for `ticks` ticks of the 18.2 Hz system clock; 0 or less returns
  // at once. The screen is brought up to date first.
  void Pause(int ticks);

  // At program end: hands the keys left by StuffKeys to whatever reads the
  // terminal next. Where the host does not allow that, runs `runCommand`
  // with the command the keys spell (the keys up to the first Enter), which
  // the program supplies (it starts the command interpreter after the
  // terminal is restored). Does nothing when StuffKeys was never called.
  // Returns true when the keys were handed over either way.
  bool HandKeysToHost(const std::function<void(const std::string& command)>& runCommand);

 private:
  Machine& m_;
  bool keyJustRead_ = false;   // the last read gave a key
  bool lastKeyShift_ = false;  // Shift state decoded with that key
  bool stuffed_ = false;       // StuffKeys was called
};

}  // namespace ks
