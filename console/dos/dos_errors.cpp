/*
 * Both functions are range-checked table lookups that keep no state: DOS code 3 gives 76, while a
 * negative or too large code gives 127 without reading the table.
 */
#include "console/dos/dos_errors.h"

namespace ks {

int ServiceErrorFromDosCode(int code) {
  static constexpr int kTable[33] = {
      0,   127, 53, 76, 78, 75, 52, 127, 127, 127, 127, 127, 127, 127, 127, 77, 75,
      74,  53,  64, 58, 61, 67, 62, 80,  81,  82,  83,  84,  73,  85,  86,  87,
  };
  if (code < 0 || code > 32) return 127;
  return kTable[code];
}

int ServiceErrorFromCritical(int code) {
  static constexpr int kTable[13] = {70, 68, 71, 57, 57, 57, 57, 72, 57, 27, 25, 57, 57};
  if (code < 0 || code > 12) return 127;
  return kTable[code];
}

}  // namespace ks
