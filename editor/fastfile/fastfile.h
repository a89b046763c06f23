#pragma once
// Moving a text file between the disk and the line array: the whole file is
// read in one piece and cut into lines (editor/strrest), and the lines are
// written back in one piece with CR LF after each. Failures leave a service
// error number in the Dos object (its own numbers, and 7 not enough memory,
// 14 not enough string space, 62 empty file or short read, 100 too few
// array elements); nothing is shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos/dos.h"
#include "console/line_array.h"

namespace ks {

// The memory the original program measured before loading and saving: its
// string space (one 64 KB segment holding every string) and its far memory.
// With one heap here these are limits of our own, kept so that the checks,
// and the 1280 bytes they keep in reserve, still act and can be tested. The
// defaults are far above any file the editor takes (25000 bytes) and above
// the 65535-byte save count of the original, so in practice only a test
// lowers them.
struct MemoryLimits {
  std::int64_t stringSpaceFree = 16 * 1024 * 1024;
  std::int64_t farMemoryFree = 16 * 1024 * 1024;
  static constexpr std::int64_t kReserve = 1280;  // bytes always kept free
};

// The bytes SaveLines writes: elements 1 to the last non-empty one, each
// followed by CR LF.
std::string TextImage(const LineArray& lines);

class FastFile {
 public:
  explicit FastFile(Dos& dos, MemoryLimits limits = {}) : dos_(dos), limits_(limits) {}

  // Reads the file into the file buffer and gives its number of lines; the
  // count holds only when LastDosFailed is 0 afterwards. A read-only file
  // cannot be loaded (it is opened for reading and writing).
  int LoadFileBuffer(const std::string& name);
  // RestoreLines from the file buffer into the array, then frees the buffer.
  // After a failed load it puts no lines into the array.
  void LinesFromBuffer(LineArray& lines);
  // Writes elements 1 to the last non-empty one, each followed by CR LF.
  // A missing folder of a name with at least two "\" is created, once. The
  // old file is replaced only when the new text is safely on disk: a failed
  // save leaves it byte for byte. With a `backupName`, the old file takes
  // that name once the new text is on the disk (Dos::LastFailureWasBackup
  // tells a failure on the way).
  void SaveLines(const std::string& name, const LineArray& lines, const std::string& backupName = {});

  MemoryLimits& limits() { return limits_; }

 private:
  Dos& dos_;
  MemoryLimits limits_;
  std::string buffer_ = std::string(2, '\0');  // the file image: (size+1)\2 zeroed words
};

// How many characters of text occur in set (each character of set counted
// on its own, repeats included).
int CountChars(std::string_view text, std::string_view set);
// Cuts path at every separator character: parts[1] is the text before the
// first separator, the last part the text after the last one; parts[0] is
// left empty, as in the line array. Gives the number of parts.
int SplitPath(std::string_view path, std::string_view separators, std::vector<std::string>& parts);

}  // namespace ks
