#pragma once
// The line array: line n of the text in element n, element 0 left empty.
// Strings hold code page 437 bytes. The array is created by the caller at
// its final size and never enlarged by the engine or the load operations;
// its last index is the ArraySize of the edit control record.
#include <string>
#include <vector>

namespace ks {

using LineArray = std::vector<std::string>;

}  // namespace ks
