#pragma once
// The self-updating clock and the lock-key indicator.
#include "console/platform/machine.h"

namespace ks {

class Indicators {
 public:
  explicit Indicators(Machine& m) : m_(m) {}

 private:
  Machine& m_;
};

}  // namespace ks
