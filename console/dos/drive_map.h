#pragma once
// DOS drives as host folders: which letter is which folder, the current
// drive, a current directory per drive, and the resolution of a DOS path to
// a host path. Resolution never leaves a drive's folder: ".." stops at the
// root, a drive letter is only recognised at the start, and a symbolic link
// whose target lies outside the folder is as if it were not there.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/host_fs.h"

namespace ks {

// Where a DOS path leads.
struct ResolvedPath {
  int code = 0;                   // DOS error code when it leads nowhere (3, 15)
  int drive = -1;                 // 0 for A: ... 25 for Z:
  std::vector<std::string> dirs;  // directories below the root, host spelling
  std::string name;               // last component: host spelling when found, else as given
  bool exists = false;            // the last component was found
  bool blocked = false;           // not found, yet something the programs may not
                                  // see stands at that host name (a link leading out)
  host::Entry entry;              // what was found
  std::string root;               // host folder of the drive

  std::string hostDir() const;   // host folder that holds the last component
  std::string hostPath() const;  // hostDir() + name (the folder itself when name is empty)
};

class DriveMap {
 public:
  // drives: letter (either case) to host folder. Folders that do not exist
  // are left out. startFolder picks the current drive and directory; with
  // no drive at all, it becomes drive C:.
  DriveMap(const std::map<char, std::string>& drives, const std::string& startFolder);

  bool mapped(int drive) const { return drive >= 0 && drive < 26 && !roots_[drive].empty(); }
  const std::string& root(int drive) const { return roots_[drive]; }
  int current() const { return current_; }
  void setCurrent(int drive) { current_ = drive; }
  const std::vector<std::string>& currentDir(int drive) const { return cwd_[drive]; }
  void setCurrentDir(int drive, std::vector<std::string> dirs) { cwd_[drive] = std::move(dirs); }
  // Maps a letter to a folder (used for Z:, the program's own folder).
  bool map(int drive, const std::string& folder);

  // What the last component of a path is wanted as, when host names that
  // differ only in case are of both kinds.
  enum class Want { kAny, kFile, kFolder };

  // Resolves a DOS path. Every directory on the way must exist; the last
  // component may be missing (exists = false) or, with `pattern`, be a
  // wildcard pattern that is not looked up. Letters are compared without
  // regard to case; an exact match wins over other spellings, and among
  // those the first in name order, so a name resolves the same way every time.
  // Spellings of the kind wanted go first: a folder on the way, and the last
  // component as `want` says.
  ResolvedPath resolve(std::string_view dosPath, bool pattern = false, Want want = Want::kAny) const;

  // Visible entries of a resolved folder (links leading outside the drive
  // left out) whose names match the wildcard `pattern`; only those are
  // looked at, as a folder may hold many files.
  int list(const ResolvedPath& folder, std::string_view pattern, std::vector<host::Entry>& out) const;

  // The drive and DOS path ("C:\DIR\NAME") of a host path inside a drive,
  // the deepest drive winning; empty when no drive holds it.
  std::string dosPathOf(const std::string& hostPath) const;
  // Drive index and directories of a host folder inside a drive; -1 if none.
  int locate(const std::string& hostPath, std::vector<std::string>& dirs) const;

 private:
  bool inside(int drive, const std::string& hostPath) const;
  bool visible(int drive, const std::string& dir, const host::Entry& e) const;

  std::array<std::string, 26> roots_;  // canonical host folders; empty: unmapped
  std::array<std::vector<std::string>, 26> cwd_;
  int current_ = 2;
};

}  // namespace ks
