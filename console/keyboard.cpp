#include "console/keyboard.h"

#include <cmath>

namespace ks {

namespace {
constexpr double kTicksPerSecond = 18.2065;
constexpr double kDaySeconds = 86400.0;
}  // namespace

std::string Keyboard::ReadKey() {
  m_.poll();
  return TakeKey();
}

std::string Keyboard::TakeKey() {
  keyJustRead_ = !m_.keyboard.empty();
  lastKeyShift_ = false;
  if (!keyJustRead_) return {};
  const KeyEntry k = m_.keyboard.pop();
  lastKeyShift_ = k.shift;
  if (k.ascii != 0) return std::string(1, static_cast<char>(k.ascii));
  return ExtendedKey(k.scan);
}

int Keyboard::KeyWaiting() {
  m_.poll();
  if (m_.keyboard.empty()) return 0;
  const KeyEntry& k = m_.keyboard.front();
  return k.ascii != 0 ? k.ascii : -static_cast<int>(k.scan);
}

void Keyboard::FlushKeys() {
  // Keys the terminal holds were typed before this call as much as those
  // in the buffer.
  m_.backend().discardInput();
  m_.keyboard.clear();
}

void Keyboard::StuffKeys(const std::string& keys) {
  m_.keyboard.clear();
  stuffed_ = true;
  for (std::size_t i = 0; i < keys.size() && !m_.keyboard.full(); ++i) {
    const auto c = static_cast<std::uint8_t>(keys[i]);
    if (c != 0) {
      m_.keyboard.push(KeyEntry{c, 0, false});
    } else if (i + 1 < keys.size()) {
      m_.keyboard.push(KeyEntry{0, static_cast<std::uint8_t>(keys[++i]), false});
    }
    // A character 0 at the very end names no key and is dropped.
  }
}

int Keyboard::ShiftPressed() const {
  // The flags follow the keys as they are decoded, so they may already
  // hold the Shift of a key typed after the one just read.
  if (keyJustRead_) return lastKeyShift_ ? -1 : 0;
  const bool flagShift = (m_.keyboard.flags & (kbflag::kLeftShift | kbflag::kRightShift)) != 0;
  return flagShift ? -1 : 0;
}

void Keyboard::Pause(int ticks) {
  if (ticks <= 0) return;
  m_.present();
  // Counts tick boundaries passed, as the BIOS tick counter would change, so
  // the first tick may be short. Time runs on across midnight.
  double last = m_.timeOfDay();
  double elapsedDays = 0.0;
  const double startTick = std::floor(last * kTicksPerSecond);
  const double endTick = startTick + ticks;
  for (;;) {
    double now = m_.timeOfDay();
    if (now < last) elapsedDays += kDaySeconds;
    last = now;
    now += elapsedDays;
    const double tick = std::floor(now * kTicksPerSecond);
    if (tick >= endTick) return;
    m_.backend().sleep((tick + 1) / kTicksPerSecond - now + 1e-6);
  }
}

bool Keyboard::HandKeysToHost(const std::function<void(const std::string& command)>& runCommand) {
  if (!stuffed_) return false;
  std::string keys;
  while (!m_.keyboard.empty()) {
    const KeyEntry k = m_.keyboard.pop();
    // Extended keys have no text form for the host; only characters go.
    if (k.ascii != 0) keys += static_cast<char>(k.ascii);
  }
  stuffed_ = false;
  if (keys.empty()) return false;
  if (m_.backend().stuffHostInput(keys)) return true;
  if (!runCommand) return false;
  // Without Enter the keys would only sit on the command line: nothing runs.
  const std::size_t enter = keys.find('\r');
  if (enter == std::string::npos || enter == 0) return false;
  const std::string command = keys.substr(0, enter);
  runCommand(command);
  return true;
}

}  // namespace ks
