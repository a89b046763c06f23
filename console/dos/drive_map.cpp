#include "console/dos/drive_map.h"

#include "console/dos/dos_names.h"

namespace ks {

namespace {

std::string joinHost(const std::string& root, const std::vector<std::string>& dirs) {
  std::string out = root;
  for (const auto& d : dirs) {
    if (out.empty() || out.back() != '/') out += '/';
    out += d;
  }
  return out;
}

// Whether a host name is reached by a DOS name: the same letters in either
// case, or the same with a dot after them ("notes." is NOTES, as the
// searches have it).
bool SameDosName(std::string_view host, std::string_view dos) {
  if (SameNameIgnoringCase(host, dos)) return true;
  return dos.find('.') == std::string_view::npos && host.size() == dos.size() + 1 && host.back() == '.' &&
         SameNameIgnoringCase(host.substr(0, dos.size()), dos);
}

std::string childOf(const std::string& dir, const std::string& name) {
  if (name.empty()) return dir;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A component that cannot name anything on a DOS disk (and must not be
// handed to the host): a drive colon past the start, control characters.
bool badComponent(std::string_view c) {
  for (char ch : c)
    if (ch == ':' || static_cast<unsigned char>(ch) < 32) return true;
  return false;
}

int driveLetterIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

}  // namespace

std::string ResolvedPath::hostDir() const { return joinHost(root, dirs); }
std::string ResolvedPath::hostPath() const { return childOf(hostDir(), name); }

DriveMap::DriveMap(const std::map<char, std::string>& drives, const std::string& startFolder) {
  for (const auto& [letter, folder] : drives) map(driveLetterIndex(letter), folder);
  bool any = false;
  for (const auto& r : roots_) any = any || !r.empty();
  if (!any && !startFolder.empty()) map('C' - 'A', startFolder);  // the default drive
  std::vector<std::string> dirs;
  int drive = locate(startFolder, dirs);
  if (drive >= 0) {
    current_ = drive;
    cwd_[drive] = dirs;
    return;
  }
  for (int d = 0; d < 26; ++d)
    if (mapped(d)) {
      current_ = d;
      return;
    }
}

bool DriveMap::map(int drive, const std::string& folder) {
  if (drive < 0 || drive >= 26) return false;
  std::string real;
  host::Entry e;
  if (host::RealPath(folder, real) != 0 || host::StatPath(real, e) != 0 || !e.isDir) return false;
  roots_[drive] = real;
  cwd_[drive].clear();
  return true;
}

bool DriveMap::inside(int drive, const std::string& hostPath) const {
  const std::string& root = roots_[drive];
  if (root == "/") return true;
  return hostPath == root || (hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
                              hostPath[root.size()] == '/');
}

bool DriveMap::visible(int drive, const std::string& dir, const host::Entry& e) const {
  if (!e.isLink) return true;
  std::string real;
  return host::RealPath(childOf(dir, e.name), real) == 0 && inside(drive, real);
}

int DriveMap::list(const ResolvedPath& folder, std::string_view pattern, std::vector<host::Entry>& out) const {
  const std::string dir = folder.hostPath();
  std::vector<std::string> names;
  if (int err = host::ListNames(dir, names)) return err;
  out.clear();
  for (const std::string& name : names) {
    host::Entry e;
    if (WildcardMatch(pattern, name) && host::StatPath(childOf(dir, name), e) == 0 && visible(folder.drive, dir, e))
      out.push_back(std::move(e));
  }
  return 0;
}

ResolvedPath DriveMap::resolve(std::string_view dosPath, bool pattern, Want want) const {
  ResolvedPath r;
  r.drive = current_;
  if (dosPath.size() >= 2 && dosPath[1] == ':' && driveLetterIndex(dosPath[0]) >= 0) {
    r.drive = driveLetterIndex(dosPath[0]);
    dosPath.remove_prefix(2);
  }
  if (!mapped(r.drive)) {
    r.code = 3;
    return r;
  }
  r.root = roots_[r.drive];
  const bool absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  // A path that ends in a separator ("C:\BATCH\") names a folder: every
  // component must be a directory, and no file of that name is looked up
  // or made.
  const bool folderOnly = !dosPath.empty() && (dosPath.back() == '\\' || dosPath.back() == '/');

  // A relative path walks from the root through the current directory, so
  // that its folders are looked up (and links checked) again every time: a
  // folder changed or replaced by a link since DirChange leads nowhere else.
  std::vector<std::string_view> parts;
  if (!absolute)
    for (const auto& d : cwd_[r.drive]) parts.push_back(d);
  const std::size_t firstOwn = parts.size();
  std::size_t pos = 0;
  while (pos <= dosPath.size()) {
    std::size_t sep = dosPath.find_first_of("\\/", pos);
    std::string_view part = dosPath.substr(pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos);
    // "NAME." is NAME with an empty extension, as in DOS ("." and ".." stay).
    if (part.size() > 1 && part.find('.') == part.size() - 1 && part.find_first_of("*?") == std::string_view::npos)
      part.remove_suffix(1);
    if (!part.empty()) parts.push_back(part);
    if (sep == std::string_view::npos) break;
    pos = sep + 1;
  }

  // Finds a component in the folder `dir`: the exact spelling first, then
  // the first other spelling in name order; a spelling of the kind wanted
  // before any of the other kind.
  auto lookup = [&](const std::string& dir, std::string_view name, Want kind, host::Entry& found) {
    const auto fits = [kind](const host::Entry& e) { return kind == Want::kAny || e.isDir == (kind == Want::kFolder); };
    bool have = false;
    host::Entry e;
    if (host::StatPath(childOf(dir, std::string(name)), e) == 0 && visible(r.drive, dir, e)) {
      found = e;
      if (fits(e)) return true;
      have = true;
    }
    // Only the names that match are looked at: a folder may hold many files.
    std::vector<std::string> names;
    if (host::ListNames(dir, names) != 0) return have;
    for (const std::string& candidate : names) {
      if (candidate == name || !SameDosName(candidate, name)) continue;
      if (host::StatPath(childOf(dir, candidate), e) != 0 || !visible(r.drive, dir, e)) continue;
      if (fits(e)) {
        found = e;
        return true;
      }
      if (!have) found = e;
      have = true;
    }
    return have;
  };

  r.exists = true;
  r.entry.isDir = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size() && i >= firstOwn && !folderOnly;
    if (part == ".") continue;
    if (part == "..") {
      if (!r.dirs.empty()) r.dirs.pop_back();
      continue;
    }
    // The current directory's parts are host names, found already.
    if (i >= firstOwn && (badComponent(part) || (!last && HasWildcards(part)))) {
      r.code = 3;
      r.exists = false;
      return r;
    }
    if (last) {
      r.name = std::string(part);
      r.exists = false;
      r.entry = {};
      if (pattern) return r;
      host::Entry found;
      if (lookup(r.hostDir(), part, want, found)) {
        r.name = found.name;
        r.entry = found;
        r.exists = true;
      } else {
        r.blocked = host::NameTaken(r.hostPath());
      }
      return r;
    }
    host::Entry found;
    if (!lookup(r.hostDir(), part, Want::kFolder, found) || !found.isDir) {
      r.code = 3;
      r.exists = false;
      return r;
    }
    r.dirs.push_back(found.name);
  }
  // The path names a folder itself (a root, "." or ".." at the end).
  if (pattern) {
    r.name.clear();
    r.exists = false;
  }
  return r;
}

int DriveMap::locate(const std::string& hostPath, std::vector<std::string>& dirs) const {
  std::string real;
  if (host::RealPath(hostPath, real) != 0) real = hostPath;
  int best = -1;
  for (int d = 0; d < 26; ++d)
    if (mapped(d) && inside(d, real) && (best < 0 || roots_[d].size() > roots_[best].size())) best = d;
  if (best < 0) return -1;
  dirs.clear();
  const std::string& root = roots_[best];
  std::size_t pos = root == "/" ? 1 : root.size() + 1;
  while (pos < real.size()) {
    std::size_t slash = real.find('/', pos);
    if (slash == std::string::npos) slash = real.size();
    if (slash > pos) dirs.push_back(real.substr(pos, slash - pos));
    pos = slash + 1;
  }
  return best;
}

std::string DriveMap::dosPathOf(const std::string& hostPath) const {
  std::vector<std::string> dirs;
  int drive = locate(hostPath, dirs);
  if (drive < 0) return {};
  std::string out = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i) out += '\\';
    out += dirs[i];
  }
  return out;
}

}  // namespace ks
