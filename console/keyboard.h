#pragma once
// Keyboard services: the key read that never waits, and its companions.
#include "console/platform/machine.h"

namespace ks {

class Keyboard {
 public:
  explicit Keyboard(Machine& m) : m_(m) {}

 private:
  Machine& m_;
};

}  // namespace ks
