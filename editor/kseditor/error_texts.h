#pragma once
// Plain words for the service error numbers the shell reports to the user.
#include <string>

namespace ks {

// A short reason for a service error number, such as "disk full".
std::string DosErrorText(int error);

}  // namespace ks
