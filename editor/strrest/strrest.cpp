/*
 * Fills the line array in two passes over the same cutter, one counting and one storing, so the
 * size check comes before any write.
 */
#include "editor/strrest/strrest.h"

namespace ks {

namespace {

constexpr char kCtrlZ = 26;
constexpr int kTooFewElements = 100;

}  // namespace

std::string_view TextOfImage(std::string_view image) {
  std::size_t end = image.size();
  while (end > 0 && image[end - 1] == '\0') --end;
  // Runs once, after the zeros: "A", 0, 26, 0 leaves "A", 0.
  if (end > 0 && image[end - 1] == kCtrlZ) --end;
  return image.substr(0, end);
}

int CountImageLines(std::string_view image) {
  int count = 0;
  ForEachImageLine(image, [&](std::string_view) { ++count; });
  return count;
}

void RestoreLines(Dos& dos, LineArray& lines, std::string_view image) {
  dos.SetDosError(0);
  const int count = CountImageLines(image);
  // Element 0 holds no line, so size 101 takes 100 lines; an empty array gives 0, not -1, and
  // still accepts an empty image.
  const int elements = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
  if (count > elements) {
    dos.SetDosError(kTooFewElements);
    return;
  }
  std::size_t n = 1;
  // Each element gets its final length at once: assign from the view.
  ForEachImageLine(image, [&](std::string_view line) { lines[n++].assign(line); });
}

}  // namespace ks
