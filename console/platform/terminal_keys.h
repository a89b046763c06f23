#pragma once
// The PC key codes that terminal keys turn into: which scan code a cursor
// or function key gives plain and with Ctrl, Alt or Shift, and which scan
// code Alt gives with a letter or digit. Constant tables; no terminal here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/keyboard_buffer.h"

namespace ks {

// Keys a terminal reports by escape sequence.
enum class TermKey {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  BackTab,  // Shift-Tab
};

// Modifier bits as the terminal's CSI parameter carries them (value - 1).
namespace termmod {
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;
inline constexpr int kMeta = 8;  // treated as Alt
}  // namespace termmod

// The key entry for `key` held with `mods` (termmod bits). Cursor keys keep
// their code with Shift and only mark the entry as shifted; function keys
// have codes of their own for Shift, Ctrl and Alt. Ctrl wins over Alt where
// both are held.
KeyEntry pcKeyFor(TermKey key, int mods);

// The scan code Alt gives with an ASCII character (letters of either case,
// digits, '-' and '='), or 0 when Alt and that character give no code.
std::uint8_t altScanCode(char ch);

// The key entry for an ASCII character typed with `mods`: Ctrl with a letter
// gives 1-26, Alt with a letter or digit gives its Alt code. Nullopt when
// the combination gives no key.
std::optional<KeyEntry> pcKeyForChar(char32_t ch, int mods);

// A key the terminal sent without modifiers, given the modifiers the
// keyboard itself reports held (the Linux console sends none but tells its
// shift state): a plain cursor or function key, or Tab, becomes its
// modified form. Other keys, and keys that already carry a modifier, stay.
KeyEntry withHeldModifiers(KeyEntry key, int mods);

// termmod bits from the Linux console's shift state byte (TIOCLINUX 6).
int modsFromConsoleShiftState(unsigned char state);

// The key entry that a terminfo key capability names (kf2, kcub1, kLFT5,
// kHOM, kcbt, ...), or nullopt for names that give no PC key.
std::optional<KeyEntry> pcKeyForTerminfoName(std::string_view name);

// Every terminfo key name pcKeyForTerminfoName knows, for the back end to
// look up in the terminal's description.
std::vector<std::string> terminfoKeyNames();

}  // namespace ks
