#pragma once
// The backup name of a file: the last path component's extension replaced
// by BAK, or ".BAK" added when it has none.
#include <string>

namespace ks {

std::string BackupName(const std::string& fileName);

}  // namespace ks
