#pragma once
#include <cstddef>
#include <string>

namespace ks {

// Where the last component of a DOS name starts (after the last "\" or ":").
std::size_t LastComponentStart(const std::string& fileName);

// The backup name of a file: the last path component's extension replaced
// by BAK, or ".BAK" added when it has none.
std::string BackupName(const std::string& fileName);

// The names for a copy of unsaved text when the program has to end
// without a save: the extension becomes SAV (n = 0), then S01 to S99.
constexpr int kKeptCopyNames = 100;
std::string KeptCopyName(const std::string& fileName, int n);

}  // namespace ks
