/*
 * Turns three settings, read through a lookup function, into a filled DosConfig. FromLookup does
 * the parsing and keeps the default for a setting that is absent or malformed, without reporting
 * it; FromEnvironment only supplies the process's own lookup, working folder and executable.
 * Whether the folders exist is not checked here.
 */
#include "console/dos/dos_config.h"

#include <cctype>

#include "console/platform/host_fs.h"

namespace ks {

namespace {

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

DosConfig DosConfig::FromLookup(const EnvLookup& env, const std::string& startFolder,
                                const std::string& programFile) {
  DosConfig c;
  c.startFolder = startFolder;
  c.programFile = programFile;
  if (auto drives = env("KS_DRIVES")) {
    std::size_t pos = 0;
    const std::string& s = *drives;
    // The <= lets a trailing semicolon yield one last empty item, which the length test drops.
    // "C=/a;D=b" gives items starting at 0 and 5.
    while (pos <= s.size()) {
      std::size_t semi = s.find(';', pos);
      std::string item = trim(s.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos));
      // "C=/folder": one letter, '=', a folder; relative folders count from
      // the start folder. Anything else is ignored.
      if (item.size() >= 3 && item[1] == '=' && std::isalpha(static_cast<unsigned char>(item[0]))) {
        std::string folder = trim(item.substr(2));
        if (!folder.empty() && folder[0] != '/') folder = startFolder + "/" + folder;
        // Keys are upper case, so "c=" and "C=" fill the same entry and the later one wins.
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        if (!folder.empty()) c.drives[letter] = folder;
      }
      if (semi == std::string::npos) break;
      pos = semi + 1;
    }
  }
  if (c.drives.empty()) c.drives['C'] = startFolder;
  // Major x 100 + minor, digits only ("210"); "6.22" or "3x" are ignored
  // rather than read as a different version.
  if (auto version = env("KS_DOS_VERSION")) {
    const std::string v = trim(*version);
    if (!v.empty() && v.size() <= 4 && v.find_first_not_of("0123456789") == std::string::npos) {
      // At most four digits get here, so stoi can neither throw nor overflow; 0 leaves the
      // default.
      const int n = std::stoi(v);
      if (n > 0) c.dosVersion = n;
    }
  }
  if (auto printer = env("KS_PRINTER"); printer && !trim(*printer).empty()) c.printer = trim(*printer);
  return c;
}

DosConfig DosConfig::FromEnvironment() {
  return FromLookup([](const std::string& name) { return host::EnvVar(name); }, host::WorkingDir(),
                    host::OwnExecutable());
}

}  // namespace ks
