#pragma once
// Disk, file and printer services on drives that are host folders.

namespace ks {

class Dos {
 public:
  Dos() = default;
};

}  // namespace ks
