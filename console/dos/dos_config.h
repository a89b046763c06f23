#pragma once
// What the disk services start from: the drive map, the host folder the
// program was started in, the program's own file, the DOS version reported
// and the printer target. Tests build one on temporary folders; programs
// take it from the environment.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ks {

struct DosConfig {
  std::map<char, std::string> drives;  // letter -> host folder
  std::string startFolder;             // host working folder at start
  std::string programFile;             // host path of the running program
  int dosVersion = 622;
  std::string printer = "|lp";  // path (appended) or "|command"

  using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
  // KS_DRIVES ("C=/home/me/dos/c;D=/mnt/data", default C: at startFolder),
  // KS_DOS_VERSION, KS_PRINTER, read through `env`.
  static DosConfig FromLookup(const EnvLookup& env, const std::string& startFolder, const std::string& programFile);
  // The same from this process's environment, working folder and executable.
  static DosConfig FromEnvironment();
};

}  // namespace ks
