#pragma once
// Text screen primitives: cell-level drawing on the machine's video memory.
#include "console/platform/machine.h"

namespace ks {

class Screen {
 public:
  explicit Screen(Machine& m) : m_(m) {}

 private:
  Machine& m_;
};

}  // namespace ks
