#include "console/platform/key_path_warmup.h"

#include <cstdint>

// The first and last names of editor/kseditor/key_path_order.txt. They
// must stay separate functions: noipa keeps the compiler from merging them.
extern "C" {
__attribute__((noipa, used)) void ks_key_path_begin() {}
__attribute__((noipa, used)) void ks_key_path_end() {}
}

namespace ks {

namespace {
// The block is about 100 KB; far more means the markers are not around it.
constexpr std::uintptr_t kLargestBlock = 256 * 1024;
constexpr std::uintptr_t kLine = 64;
}  // namespace

void WarmKeyPath() {
  const auto begin = reinterpret_cast<std::uintptr_t>(&ks_key_path_begin);
  const auto end = reinterpret_cast<std::uintptr_t>(&ks_key_path_end);
  if (end <= begin || end - begin > kLargestBlock) return;
  // Eight lines a round, unrolled: the loop's own instructions are then a
  // small part of what it runs. Up to seven lines past the end are fetched
  // as well, which is harmless: a prefetch never faults.
  for (std::uintptr_t p = begin & ~(kLine - 1); p < end; p += 8 * kLine)
#pragma GCC unroll 8
    for (std::uintptr_t k = 0; k < 8; ++k) __builtin_prefetch(reinterpret_cast<const void*>(p + k * kLine), 0, 2);
}

}  // namespace ks
