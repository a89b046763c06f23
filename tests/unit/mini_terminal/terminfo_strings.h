#pragma once
// Capability strings of the system's xterm-256color terminfo entry, expanded
// with their parameters, so the emulator is tested against the exact bytes a
// terminfo-driven program would send.
#include <string>

namespace ks::test {

// Loads the xterm-256color entry once; false when the database lacks it.
bool loadXtermTerminfo();
// Capability `name` expanded with p1 and p2; throws std::runtime_error when the
// entry has no such string capability.
std::string terminfoString(const char* name, int p1 = 0, int p2 = 0);

}  // namespace ks::test
