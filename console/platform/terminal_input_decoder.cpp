#include "console/platform/terminal_input_decoder.h"

#include <algorithm>
#include <array>

#include "console/platform/codepage437.h"
#include "console/platform/terminal_keys.h"

namespace ks {

namespace {

constexpr char kEsc = '\x1b';

using Params = std::vector<int>;

// Splits "1;5" into {1, 5}; empty fields are 0 ("" gives {}).
// Sub-parameters after ':' are skipped.
Params splitParams(std::string_view s) {
  Params p;
  if (s.empty()) return p;
  int v = 0;
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      p.push_back(v);
      v = 0;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      if (v < 100000) v = v * 10 + (c - '0');
    }
  }
  p.push_back(v);
  return p;
}

// Modifier bits from the CSI modifier parameter (1 + bits; 0 or 1 = none).
int modsFrom(const Params& p, std::size_t index) {
  if (index >= p.size() || p[index] < 2) return 0;
  return (p[index] - 1) & 0x0F;
}

std::optional<TermKey> keyForTilde(int n) {
  switch (n) {
    case 1: case 7: return TermKey::Home;
    case 2: return TermKey::Ins;
    case 3: return TermKey::Del;
    case 4: case 8: return TermKey::End;
    case 5: return TermKey::PgUp;
    case 6: return TermKey::PgDn;
    case 11: return TermKey::F1;
    case 12: return TermKey::F2;
    case 13: return TermKey::F3;
    case 14: return TermKey::F4;
    case 15: return TermKey::F5;
    case 17: return TermKey::F6;
    case 18: return TermKey::F7;
    case 19: return TermKey::F8;
    case 20: return TermKey::F9;
    case 21: return TermKey::F10;
    case 23: return TermKey::F11;
    case 24: return TermKey::F12;
    default: return std::nullopt;
  }
}

// Final letters shared by CSI and SS3: cursor keys and F1-F4.
std::optional<TermKey> keyForLetter(char c) {
  switch (c) {
    case 'A': return TermKey::Up;
    case 'B': return TermKey::Down;
    case 'C': return TermKey::Right;
    case 'D': return TermKey::Left;
    case 'H': return TermKey::Home;
    case 'F': return TermKey::End;
    case 'P': return TermKey::F1;
    case 'Q': return TermKey::F2;
    case 'R': return TermKey::F3;
    case 'S': return TermKey::F4;
    default: return std::nullopt;
  }
}

// rxvt's lower-case arrows: with Shift after CSI, with Ctrl after SS3.
std::optional<TermKey> arrowForLower(char c) {
  switch (c) {
    case 'a': return TermKey::Up;
    case 'b': return TermKey::Down;
    case 'c': return TermKey::Right;
    case 'd': return TermKey::Left;
    default: return std::nullopt;
  }
}

// The keypad in application mode (SS3 j-y, X and M).
std::optional<char> keypadChar(char c) {
  if (c >= 'p' && c <= 'y') return static_cast<char>('0' + (c - 'p'));
  switch (c) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case 'M': return '\r';
    default: return std::nullopt;
  }
}

// A single byte below 128: control keys and ASCII characters.
std::optional<KeyEntry> keyForByte(unsigned char b) {
  switch (b) {
    case 0x00: return std::nullopt;           // Ctrl-Space: no PC key code
    case 0x7F: return KeyEntry{8, 0, false};  // the Backspace key of most terminals
    default: return KeyEntry{b, 0, false};    // Ctrl-letters 1-26, Tab, Enter, text
  }
}

}  // namespace

void TerminalInputDecoder::addSequence(std::string seq, KeyEntry key) {
  if (seq.size() < 2 || seq[0] != kEsc) return;
  const auto at = std::lower_bound(added_.begin(), added_.end(), seq,
                                   [](const auto& entry, const std::string& s) { return entry.first < s; });
  if (at != added_.end() && at->first == seq) {
    at->second = key;
    return;
  }
  longestAdded_ = std::max(longestAdded_, seq.size());
  added_.emplace(at, std::move(seq), key);
}

std::optional<TerminalEvent> TerminalInputDecoder::next(bool giveUp) {
  while (!buffer_.empty()) {
    if (auto alt = altWithSequence(giveUp)) {
      if (alt->status == Status::Incomplete) return std::nullopt;
      buffer_.erase(0, alt->used);
      return alt->event;
    }
    const Step step = decodeOne(giveUp);
    if (step.status == Status::Incomplete) return std::nullopt;
    buffer_.erase(0, step.used);
    if (step.status == Status::Event) return step.event;
  }
  return std::nullopt;
}

// Esc in one piece with a whole key sequence is Alt with that key: rxvt
// sends Alt-Left as ESC ESC [ D. Esc with anything else stays Esc.
std::optional<TerminalInputDecoder::Step> TerminalInputDecoder::altWithSequence(bool giveUp) {
  if (buffer_.size() < 3 || buffer_[0] != kEsc || buffer_[1] != kEsc || (buffer_[2] != '[' && buffer_[2] != 'O'))
    return std::nullopt;
  const std::string held = buffer_;
  buffer_.erase(0, 1);
  const Step inner = decodeEscape(giveUp);
  buffer_ = held;
  if (inner.status == Status::Incomplete) return inner;
  // A key of two bytes is Alt with a letter (ESC O): Esc stays Esc before it.
  if (inner.status != Status::Event || inner.event.kind != TerminalEvent::Kind::Key || inner.used < 3)
    return std::nullopt;
  return Step{Status::Event, inner.used + 1, TerminalEvent::keyEvent(withHeldModifiers(inner.event.key, termmod::kAlt))};
}

TerminalInputDecoder::Step TerminalInputDecoder::decodeOne(bool giveUp) const {
  const auto b = static_cast<unsigned char>(buffer_[0]);
  if (b == static_cast<unsigned char>(kEsc)) return decodeEscape(giveUp);
  if (b >= 0x80) return decodeUtf8(giveUp);
  Step s;
  s.used = 1;
  if (auto k = keyForByte(b)) {
    s.status = Status::Event;
    s.event = TerminalEvent::keyEvent(*k);
  }
  return s;
}

// The table is sorted, so each prefix of the buffer is looked up by halves,
// and whether a longer sequence could still come is one more look-up: an
// entry that starts with the buffer sorts right after it.
std::optional<TerminalInputDecoder::Step> TerminalInputDecoder::matchAdded(bool giveUp) const {
  const auto firstNotBelow = [this](std::string_view s) {
    return std::lower_bound(added_.begin(), added_.end(), s,
                            [](const auto& entry, std::string_view k) { return std::string_view(entry.first) < k; });
  };
  const std::string_view buffer(buffer_);
  const auto next = firstNotBelow(buffer);
  auto after = next;
  if (after != added_.end() && after->first == buffer) ++after;
  const bool longer = after != added_.end() && std::string_view(after->first).substr(0, buffer.size()) == buffer;
  if (longer && !giveUp) return Step{Status::Incomplete, 0, {}};
  for (std::size_t n = std::min(buffer.size(), longestAdded_); n >= 2; --n) {
    const std::string_view prefix = buffer.substr(0, n);
    const auto at = n == buffer.size() ? next : firstNotBelow(prefix);
    if (at != added_.end() && at->first == prefix)
      return Step{Status::Event, n, TerminalEvent::keyEvent(at->second)};
  }
  return std::nullopt;
}

TerminalInputDecoder::Step TerminalInputDecoder::decodeEscape(bool giveUp) const {
  const Step lone{Status::Event, 1, TerminalEvent::keyEvent(KeyEntry{27, 0, false})};
  if (buffer_.size() == 1) return giveUp ? lone : Step{Status::Incomplete, 0, {}};
  if (auto m = matchAdded(giveUp)) {
    if (m->status == Status::Incomplete) return *m;
    // A built-in mouse report wins over a shorter added prefix ("ESC [ M").
    if (!(buffer_.size() > 2 && buffer_[1] == '[' && (buffer_[2] == '<' || buffer_[2] == 'M')))
      return *m;
  }
  const char c = buffer_[1];
  if (c == '[') return decodeCsi(giveUp);
  if (c == 'O') return decodeSs3(giveUp);
  // Esc and a character in one piece: Alt with that character. Only
  // letters, digits, '-' and '=' have Alt codes. Alt with any other key
  // (Alt-Enter, Alt-Backspace, Alt-Tab, punctuation) gives no key on the PC,
  // so the pair is dropped: taken as Esc and the key, Alt-Enter would open
  // the file menu and run its first command. Esc Esc stays two Escs
  // (before a whole key sequence it is Alt: altWithSequence).
  if (c == kEsc) return lone;
  const std::uint8_t scan = altScanCode(c);
  if (scan != 0) return Step{Status::Event, 2, TerminalEvent::keyEvent(KeyEntry{0, scan, false})};
  return Step{Status::Dropped, 2, {}};
}

TerminalInputDecoder::Step TerminalInputDecoder::decodeCsi(bool giveUp) const {
  // ESC [ then: optional private marker, parameters, intermediates, final.
  std::size_t i = 2;
  const std::size_t n = buffer_.size();
  char marker = 0;
  if (i < n && (buffer_[i] == '<' || buffer_[i] == '?' || buffer_[i] == '>' || buffer_[i] == '=')) {
    marker = buffer_[i];
    ++i;
  }
  const std::size_t paramStart = i;
  while (i < n && ((buffer_[i] >= '0' && buffer_[i] <= '9') || buffer_[i] == ';' || buffer_[i] == ':')) ++i;
  const std::string_view params(buffer_.data() + paramStart, i - paramStart);
  while (i < n && buffer_[i] >= 0x20 && buffer_[i] <= 0x2F && buffer_[i] != '$') ++i;
  if (i >= n) return giveUp ? Step{Status::Dropped, n, {}} : Step{Status::Incomplete, 0, {}};
  const char fin = buffer_[i];
  const std::size_t used = i + 1;
  Step drop{Status::Dropped, used, {}};
  if (fin == kEsc || static_cast<unsigned char>(fin) < 0x20) {
    // A broken sequence: drop what came before the new byte.
    return Step{Status::Dropped, i, {}};
  }
  if ((fin < 0x40 || fin > 0x7E) && fin != '$') {  // rxvt ends Shift keys with '$'
    // No final byte where one belongs: a broken sequence, dropped up to the
    // final byte that ends it, so that its tail is not taken for text.
    while (i < n && !(buffer_[i] >= 0x40 && buffer_[i] <= 0x7E)) {
      if (buffer_[i] == kEsc || static_cast<unsigned char>(buffer_[i]) < 0x20) return Step{Status::Dropped, i, {}};
      ++i;
    }
    if (i >= n) return giveUp ? Step{Status::Dropped, n, {}} : Step{Status::Incomplete, 0, {}};
    return Step{Status::Dropped, i + 1, {}};
  }
  const Params p = splitParams(params);
  auto key = [&](TermKey k, int mods) {
    return Step{Status::Event, used, TerminalEvent::keyEvent(pcKeyFor(k, mods))};
  };

  if (marker == '<') {
    if (auto r = parseSgrMouse(params, fin)) return Step{Status::Event, used, TerminalEvent::mouseEvent(*r)};
    return drop;
  }
  if (marker != 0) return drop;  // replies to queries: nothing to do with keys

  if (fin == 'M' && params.empty()) {  // classic mouse report: three raw bytes follow
    if (n < used + 3) return giveUp ? Step{Status::Dropped, n, {}} : Step{Status::Incomplete, 0, {}};
    if (auto r = parseX10Mouse(std::string_view(buffer_).substr(used, 3)))
      return Step{Status::Event, used + 3, TerminalEvent::mouseEvent(*r)};
    return Step{Status::Dropped, used + 3, {}};
  }
  if (fin == '[' && params.empty()) {  // Linux console F1-F5: ESC [ [ A-E
    if (n < used + 1) return giveUp ? Step{Status::Dropped, n, {}} : Step{Status::Incomplete, 0, {}};
    const char f = buffer_[used];
    if (f >= 'A' && f <= 'E') {
      const auto k = static_cast<TermKey>(static_cast<int>(TermKey::F1) + (f - 'A'));
      return Step{Status::Event, used + 1, TerminalEvent::keyEvent(pcKeyFor(k, 0))};
    }
    return Step{Status::Dropped, used + 1, {}};
  }
  const int first = p.empty() ? 0 : p[0];
  switch (fin) {
    case '~': {
      if (first == 27 && p.size() >= 3) {  // xterm modifyOtherKeys: CSI 27;mod;char~
        if (auto k = pcKeyForChar(static_cast<char32_t>(p[2]), modsFrom(p, 1)))
          return Step{Status::Event, used, TerminalEvent::keyEvent(*k)};
        return drop;
      }
      if (auto k = keyForTilde(first)) return key(*k, modsFrom(p, 1));
      return drop;
    }
    case '$':  // rxvt: Shift with the ~ keys
    case '^':  // rxvt: Ctrl
    case '@': {  // rxvt: Ctrl-Shift
      const int mods = fin == '$' ? termmod::kShift
                       : fin == '^' ? termmod::kCtrl
                                    : termmod::kCtrl | termmod::kShift;
      if (auto k = keyForTilde(first)) return key(*k, mods);
      return drop;
    }
    case 'u': {  // CSI char;mod u
      if (first == 27 && modsFrom(p, 1) == 0)
        return Step{Status::Event, used, TerminalEvent::keyEvent(KeyEntry{27, 0, false})};
      if (auto k = pcKeyForChar(static_cast<char32_t>(first), modsFrom(p, 1)))
        return Step{Status::Event, used, TerminalEvent::keyEvent(*k)};
      return drop;
    }
    case 'Z':
      return key(TermKey::BackTab, termmod::kShift | modsFrom(p, 1));
    default:
      break;
  }
  if (auto k = keyForLetter(fin)) return key(*k, modsFrom(p, 1));
  if (p.empty()) {
    if (auto k = arrowForLower(fin)) return key(*k, termmod::kShift);
  }
  return drop;  // focus reports, keypad 5 (E), anything unknown
}

TerminalInputDecoder::Step TerminalInputDecoder::decodeSs3(bool giveUp) const {
  // ESC O, optional modifier digits (some terminals send ESC O 5 D), final.
  std::size_t i = 2;
  const std::size_t n = buffer_.size();
  while (i < n && ((buffer_[i] >= '0' && buffer_[i] <= '9') || buffer_[i] == ';')) ++i;
  if (i >= n) {
    if (!giveUp) return Step{Status::Incomplete, 0, {}};
    // ESC O alone: Alt-O.
    if (n == 2) return Step{Status::Event, 2, TerminalEvent::keyEvent(KeyEntry{0, altScanCode('O'), false})};
    return Step{Status::Dropped, n, {}};
  }
  const char fin = buffer_[i];
  const std::size_t used = i + 1;
  if (fin == kEsc || static_cast<unsigned char>(fin) < 0x20) return Step{Status::Dropped, i, {}};
  const Params p = splitParams(std::string_view(buffer_.data() + 2, i - 2));
  const int mods = p.size() >= 2 ? modsFrom(p, 1) : modsFrom(p, 0);
  if (auto k = keyForLetter(fin))
    return Step{Status::Event, used, TerminalEvent::keyEvent(pcKeyFor(*k, mods))};
  if (auto k = arrowForLower(fin))
    return Step{Status::Event, used, TerminalEvent::keyEvent(pcKeyFor(*k, termmod::kCtrl))};
  if (auto c = keypadChar(fin))
    return Step{Status::Event, used, TerminalEvent::keyEvent(KeyEntry{static_cast<std::uint8_t>(*c), 0, false})};
  return Step{Status::Dropped, used, {}};
}

TerminalInputDecoder::Step TerminalInputDecoder::decodeUtf8(bool giveUp) const {
  const auto lead = static_cast<unsigned char>(buffer_[0]);
  std::size_t len = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    len = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return Step{Status::Dropped, 1, {}};  // a stray continuation byte
  }
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= buffer_.size()) return giveUp ? Step{Status::Dropped, i, {}} : Step{Status::Incomplete, 0, {}};
    const auto b = static_cast<unsigned char>(buffer_[i]);
    if ((b & 0xC0) != 0x80) return Step{Status::Dropped, i, {}};
    cp = (cp << 6) | (b & 0x3F);
  }
  // Characters typed as text become code page 437 letters and symbols
  // (128-255). A glyph that the PC shows for a control code would arrive
  // as that control key, so such input is dropped like unknown characters.
  const int code = unicodeToCp437(cp);
  if (code < 128) return Step{Status::Dropped, len, {}};
  return Step{Status::Event, len, TerminalEvent::keyEvent(KeyEntry{static_cast<std::uint8_t>(code), 0, false})};
}

std::vector<TerminalEvent> decodeAll(std::string_view bytes) {
  TerminalInputDecoder d;
  d.feed(bytes);
  std::vector<TerminalEvent> out;
  while (auto e = d.next(true)) out.push_back(*e);
  return out;
}

}  // namespace ks
