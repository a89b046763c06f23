#pragma once
// Mouse services over the machine's mouse driver.
#include "console/platform/machine.h"

namespace ks {

class Mouse {
 public:
  explicit Mouse(Machine& m) : m_(m) {}

 private:
  Machine& m_;
};

}  // namespace ks
