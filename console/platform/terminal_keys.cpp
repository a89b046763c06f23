/*
 * Translates terminal keys, typed characters and terminfo names into PC key entries through
 * constant tables. Names and special characters are first reduced to a TermKey with termmod bits,
 * from which pcKeyFor() picks the scan code; ordinary characters skip that and carry their ASCII
 * code with scan 0. kKeyCodes is indexed by the enum's value, so its rows and TermKey must keep
 * the same order. Nothing is stored between calls.
 */
#include "console/platform/terminal_keys.h"

#include <array>
#include <string>

namespace ks {

namespace {

struct KeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
  bool shiftKeepsCode;  // cursor block: Shift only marks the entry
};

// Indexed by TermKey. PC BIOS scan codes (enhanced keyboard).
constexpr std::array<KeyCodes, 23> kKeyCodes = {{
    {72, 72, 141, 152, true},   // Up
    {80, 80, 145, 160, true},   // Down
    {75, 75, 115, 155, true},   // Left
    {77, 77, 116, 157, true},   // Right
    {71, 71, 119, 151, true},   // Home
    {79, 79, 117, 159, true},   // End
    {73, 73, 132, 153, true},   // PgUp
    {81, 81, 118, 161, true},   // PgDn
    {82, 82, 146, 162, true},   // Ins
    {83, 83, 147, 163, true},   // Del
    {59, 84, 94, 104, false},   // F1
    {60, 85, 95, 105, false},   // F2
    {61, 86, 96, 106, false},   // F3
    {62, 87, 97, 107, false},   // F4
    {63, 88, 98, 108, false},   // F5
    {64, 89, 99, 109, false},   // F6
    {65, 90, 100, 110, false},  // F7
    {66, 91, 101, 111, false},  // F8
    {67, 92, 102, 112, false},  // F9
    {68, 93, 103, 113, false},  // F10
    {133, 135, 137, 139, false},  // F11
    {134, 136, 138, 140, false},  // F12
    {15, 15, 148, 165, true},   // BackTab (Ctrl-Tab 148, Alt-Tab 165)
}};

// Alt + letter: the PC scan code of the letter's key (QWERTY layout).
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};

// `mods` holds termmod bits, not a name's suffix digit: kLFT has 1 here, the same as kLFT2 gets
// from its suffix.
struct NamedKey {
  std::string_view name;
  TermKey key;
  int mods;
};

// Standard capabilities, and the extended names xterm-like descriptions
// use for modified keys (suffix 2 Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl,
// 6 Ctrl-Shift, 7 Ctrl-Alt: the CSI modifier value).
constexpr std::array<NamedKey, 21> kStandardNames = {{
    {"kcuu1", TermKey::Up, 0},     {"kcud1", TermKey::Down, 0},
    {"kcub1", TermKey::Left, 0},   {"kcuf1", TermKey::Right, 0},
    {"khome", TermKey::Home, 0},   {"kend", TermKey::End, 0},
    {"kpp", TermKey::PgUp, 0},     {"knp", TermKey::PgDn, 0},
    {"kich1", TermKey::Ins, 0},    {"kdch1", TermKey::Del, 0},
    {"kcbt", TermKey::BackTab, 1}, {"kLFT", TermKey::Left, 1},
    {"kRIT", TermKey::Right, 1},   {"kri", TermKey::Up, 1},
    {"kind", TermKey::Down, 1},    {"kHOM", TermKey::Home, 1},
    {"kEND", TermKey::End, 1},     {"kPRV", TermKey::PgUp, 1},
    {"kNXT", TermKey::PgDn, 1},    {"kIC", TermKey::Ins, 1},
    {"kDC", TermKey::Del, 1},
}};

struct ExtendedStem {
  std::string_view stem;
  TermKey key;
};
constexpr std::array<ExtendedStem, 10> kExtendedStems = {{
    {"kUP", TermKey::Up},     {"kDN", TermKey::Down},  {"kLFT", TermKey::Left},
    {"kRIT", TermKey::Right}, {"kHOM", TermKey::Home}, {"kEND", TermKey::End},
    {"kPRV", TermKey::PgUp},  {"kNXT", TermKey::PgDn}, {"kIC", TermKey::Ins},
    {"kDC", TermKey::Del},
}};

}  // namespace

// The shift flag is set even when Ctrl or Alt picks the code: F1 with mods 5 (Ctrl-Shift) gives
// scan 94, marked as shifted.
KeyEntry pcKeyFor(TermKey key, int mods) {
  const KeyCodes& c = kKeyCodes[static_cast<std::size_t>(key)];
  const bool shift = (mods & termmod::kShift) != 0;
  const bool alt = (mods & (termmod::kAlt | termmod::kMeta)) != 0;
  const bool ctrl = (mods & termmod::kCtrl) != 0;
  std::uint8_t scan = c.plain;
  if (ctrl) {
    scan = c.ctrl;
  } else if (alt) {
    scan = c.alt;
  } else if (shift && !c.shiftKeepsCode) {
    scan = c.shift;
  }
  return KeyEntry{0, scan, shift};
}

std::uint8_t altScanCode(char ch) {
  if (ch >= 'a' && ch <= 'z') return kLetterScan[static_cast<std::size_t>(ch - 'a')];
  if (ch >= 'A' && ch <= 'Z') return kLetterScan[static_cast<std::size_t>(ch - 'A')];
  // The codes follow the keyboard's digit row, where 0 comes after 9: '1' gives 120, '9' gives 128
  // and '0' 129.
  if (ch >= '1' && ch <= '9') return static_cast<std::uint8_t>(120 + (ch - '1'));
  if (ch == '0') return 129;
  if (ch == '-') return 130;
  if (ch == '=') return 131;
  return 0;
}

std::optional<KeyEntry> pcKeyForChar(char32_t ch, int mods) {
  const bool ctrl = (mods & termmod::kCtrl) != 0;
  const bool alt = (mods & (termmod::kAlt | termmod::kMeta)) != 0;
  const bool shift = (mods & termmod::kShift) != 0;
  // Must come before the narrowing to char, which would turn larger code points into unrelated
  // characters.
  if (ch >= 0x80) return std::nullopt;
  const char c = static_cast<char>(ch);
  // Alt is looked at before Ctrl here, the reverse of pcKeyFor(): Ctrl-Alt-A gives scan 30, not
  // ASCII 1.
  if (alt) {
    const std::uint8_t scan = altScanCode(c);
    if (scan == 0) return std::nullopt;
    return KeyEntry{0, scan, shift};
  }
  if (ctrl) {
    // The low five bits are the same for both cases: 'c' (0x63) and 'C' (0x43) both give 3.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      return KeyEntry{static_cast<std::uint8_t>((c & 0x1F)), 0, shift};
    if (c == '\t') return pcKeyFor(TermKey::BackTab, termmod::kCtrl);
    if (c == '\r') return KeyEntry{10, 0, shift};  // Ctrl-Enter
    return std::nullopt;
  }
  if (c == '\t' && shift) return pcKeyFor(TermKey::BackTab, termmod::kShift);
  // Terminals commonly send DEL for the Backspace key, which is 8 on the PC.
  if (c == 0x7F) return KeyEntry{8, 0, shift};
  return KeyEntry{static_cast<std::uint8_t>(c), 0, shift};
}

KeyEntry withHeldModifiers(KeyEntry key, int mods) {
  if (mods == 0 || key.shift) return key;
  // Only Shift changes a Tab. All of `mods` is passed on, so with Ctrl held as well the code is
  // 148 instead of 15.
  if (key.ascii == '\t' && key.scan == 0) {
    if (mods & termmod::kShift) return pcKeyFor(TermKey::BackTab, mods);
    return key;
  }
  if (key.ascii != 0) return key;
  for (std::size_t i = 0; i < kKeyCodes.size(); ++i) {
    // Searching by plain code works because no modified code in the table equals another key's
    // plain one: 94 (Ctrl-F1) matches no row and is returned as it came. Scan 15 is left out
    // because it already means Shift-Tab.
    if (kKeyCodes[i].plain == key.scan && static_cast<TermKey>(i) != TermKey::BackTab)
      return pcKeyFor(static_cast<TermKey>(i), mods);
  }
  return key;
}

int modsFromConsoleShiftState(unsigned char state) {
  // Bits: 0 Shift, 1 AltGr, 2 Ctrl, 3 Alt, 4/5 left/right Shift, 6/7 left/right Ctrl.
  int mods = 0;
  // The masks gather the general bit and the left and right ones: 0x31 is bits 0, 4 and 5, 0xC4 is
  // bits 2, 6 and 7. AltGr alone (0x02) gives no modifier.
  if (state & 0x31) mods |= termmod::kShift;
  if (state & 0xC4) mods |= termmod::kCtrl;
  if (state & 0x08) mods |= termmod::kAlt;
  return mods;
}

std::optional<KeyEntry> pcKeyForTerminfoName(std::string_view name) {
  for (const auto& k : kStandardNames)
    if (k.name == name) return pcKeyFor(k.key, k.mods);
  if (name.size() >= 3 && name.substr(0, 2) == "kf") {
    int f = 0;
    for (char c : name.substr(2)) {
      if (c < '0' || c > '9') return std::nullopt;
      f = f * 10 + (c - '0');
    }
    // The upper limit keeps `group` within the five entries of kGroupMods.
    if (f < 1 || f > 60) return std::nullopt;
    // kf1-12 plain, kf13-24 Shift, kf25-36 Ctrl, kf37-48 Ctrl-Shift,
    // kf49-60 Alt: the layout xterm-like descriptions use.
    static constexpr int kGroupMods[] = {0, termmod::kShift, termmod::kCtrl,
                                         termmod::kCtrl | termmod::kShift, termmod::kAlt};
    // Numbers start at 1, hence f - 1: kf27 gives group 26 / 12 = 2 (Ctrl) and key 26 % 12 = 2
    // (F3), so scan 96.
    const int group = (f - 1) / 12;
    const auto key = static_cast<TermKey>(static_cast<int>(TermKey::F1) + (f - 1) % 12);
    return pcKeyFor(key, kGroupMods[group]);
  }
  for (const auto& s : kExtendedStems) {
    // Exactly one character must follow the stem; the bare names were matched in kStandardNames
    // above. The suffix less one is the termmod value: kDC5 gives 4, Ctrl-Del, scan 147.
    if (name.size() == s.stem.size() + 1 && name.substr(0, s.stem.size()) == s.stem) {
      const char d = name.back();
      if (d < '2' || d > '7') return std::nullopt;
      return pcKeyFor(s.key, d - '1');
    }
  }
  return std::nullopt;
}

// Must list what pcKeyForTerminfoName() accepts, with the same limits (60 function keys, suffixes
// 2 to 7): a name missing here is not offered for lookup.
std::vector<std::string> terminfoKeyNames() {
  std::vector<std::string> names;
  for (const auto& k : kStandardNames) names.emplace_back(k.name);
  for (int f = 1; f <= 60; ++f) names.push_back("kf" + std::to_string(f));
  for (const auto& s : kExtendedStems)
    for (int m = 2; m <= 7; ++m) names.push_back(std::string(s.stem) + std::to_string(m));
  return names;
}

}  // namespace ks
