#pragma once
// The BIOS type-ahead buffer and keyboard flags.
#include <cstdint>
#include <deque>

namespace ks {

// One buffer entry as the BIOS stores it: ASCII code and scan code. An
// extended key has ascii 0. `shift` records whether Shift was held when the
// key was decoded, so ShiftPressed can answer for the key just read.
struct KeyEntry {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  bool shift = false;
  bool operator==(const KeyEntry&) const = default;
};

// Bits of the BIOS keyboard flags byte.
namespace kbflag {
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;
}  // namespace kbflag

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  bool full() const { return keys_.size() >= kCapacity; }

  // Returns false (and drops the key) when the buffer is full, as the BIOS does.
  bool push(const KeyEntry& k) {
    if (full()) return false;
    keys_.push_back(k);
    return true;
  }
  const KeyEntry& front() const { return keys_.front(); }
  KeyEntry pop() {
    KeyEntry k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void clear() { keys_.clear(); }

  std::uint8_t flags = 0;  // the BIOS keyboard flags byte (kbflag bits)

 private:
  std::deque<KeyEntry> keys_;
};

}  // namespace ks
