#pragma once
// Key codes the shell compares whole: character 0 and a scan code for the
// extended keys.
#include <string>

namespace ks::keys {

inline std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

inline const std::string kMouseDone = Extended(3);  // the engine's answer to a mouse action
inline const std::string kF2 = Extended(60);
inline const std::string kF3 = Extended(61);
inline const std::string kF4 = Extended(62);
inline const std::string kF5 = Extended(63);
inline const std::string kF7 = Extended(65);
inline const std::string kHome = Extended(71);
inline const std::string kUp = Extended(72);
inline const std::string kEnd = Extended(79);
inline const std::string kDown = Extended(80);
inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";

}  // namespace ks::keys
