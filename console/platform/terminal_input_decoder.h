#pragma once
// Turns the bytes a terminal sends into PC keys and mouse reports. Pure: the
// back end feeds it what it reads and takes events out; tests feed byte
// strings. It knows the sequences of xterm-compatible terminals, tmux, GNU
// screen, rxvt and the Linux console whatever TERM says, plus any sequence
// the back end adds from the terminal's description.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/platform/keyboard_buffer.h"
#include "console/platform/sgr_mouse.h"

namespace ks {

struct TerminalEvent {
  enum class Kind { Key, Mouse };
  Kind kind = Kind::Key;
  KeyEntry key;
  MouseReport mouse;

  static TerminalEvent keyEvent(KeyEntry k) { return {Kind::Key, k, {}}; }
  static TerminalEvent mouseEvent(MouseReport r) { return {Kind::Mouse, {}, r}; }
  bool operator==(const TerminalEvent&) const = default;
};

class TerminalInputDecoder {
 public:
  // Adds a sequence that gives `key` (taken from the terminal description).
  // It is tried before the built-in forms. Sequences not starting with Esc
  // are ignored: single bytes keep their fixed meaning.
  void addSequence(std::string seq, KeyEntry key);

  void feed(std::string_view bytes) { buffer_.append(bytes); }

  // The next complete event, or nullopt when the bytes so far do not make
  // one yet. With `giveUp`, bytes that could still grow into a sequence are
  // taken as they are: a lone Esc becomes the Esc key, a cut sequence is
  // dropped. Bytes that mean nothing are dropped silently.
  std::optional<TerminalEvent> next(bool giveUp = false);

  // True while bytes are held that may be the start of a sequence.
  bool pending() const { return !buffer_.empty(); }

  // Forgets the bytes held.
  void clear() { buffer_.clear(); }

 private:
  enum class Status { Event, Incomplete, Dropped };
  struct Step {
    Status status = Status::Dropped;
    std::size_t used = 0;
    TerminalEvent event;
  };

  std::optional<Step> altWithSequence(bool giveUp);
  Step decodeOne(bool giveUp) const;
  Step decodeEscape(bool giveUp) const;
  Step decodeCsi(bool giveUp) const;
  Step decodeSs3(bool giveUp) const;
  Step decodeUtf8(bool giveUp) const;
  std::optional<Step> matchAdded(bool giveUp) const;

  std::string buffer_;
  std::vector<std::pair<std::string, KeyEntry>> added_;  // sorted by sequence
  std::size_t longestAdded_ = 0;
};

// Decodes a whole byte string at once, as if no more bytes followed (for
// tests and for input that arrives in one piece).
std::vector<TerminalEvent> decodeAll(std::string_view bytes);

}  // namespace ks
