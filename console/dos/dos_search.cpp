// The directory searches: files or folders that match a pattern, counted,
// as a table of 12-character names, or as a list.
#include <algorithm>

#include "console/dos/dos.h"
#include "console/dos/dos_errors.h"
#include "console/platform/host_fs.h"

namespace ks {

bool Dos::search(const std::string& pattern, bool dirs, std::vector<host::Entry>& out) {
  out.clear();
  if (badName(pattern)) return false;
  ResolvedPath r = drives_.resolve(pattern, true);
  if (r.code) return fail(r.code), false;
  if (r.name.empty()) return true;  // a folder itself holds no match
  ResolvedPath folder = r;
  folder.name.clear();
  std::vector<host::Entry> entries;
  if (int err = drives_.list(folder, r.name, entries)) return failHost(err), false;
  for (auto& e : entries) {
    if (e.isDir != dirs) continue;
    if (dirs && e.name[0] == '.') continue;
    // A walk over the directories never follows a link into one (a link to a
    // parent folder would make it endless).
    if (dirs && e.isLink) continue;
    out.push_back(std::move(e));
  }
  // The exact spelling first, as a plain name resolves to it.
  std::stable_partition(out.begin(), out.end(), [&](const host::Entry& e) { return e.name == r.name; });
  return true;
}

void Dos::namesTable(const std::vector<host::Entry>& found, std::string& table) {
  table.assign(found.size() * 12, ' ');
  for (std::size_t i = 0; i < found.size(); ++i)
    table.replace(i * 12, std::min<std::size_t>(12, found[i].name.size()), found[i].name, 0, 12);
  if (found.empty()) fail(dos_code::kNoMoreFiles);
}

int Dos::entryCount(const std::string& pattern, bool dirs) {
  clear();
  std::vector<host::Entry> found;
  return search(pattern, dirs, found) ? static_cast<int>(found.size()) : 0;
}

void Dos::entryTable(const std::string& pattern, bool dirs, std::string& table) {
  clear();
  std::vector<host::Entry> found;
  table.clear();
  if (search(pattern, dirs, found)) namesTable(found, table);
}

std::vector<std::string> Dos::entryList(const std::string& pattern, bool dirs) {
  clear();
  std::vector<host::Entry> found;
  std::vector<std::string> names;
  if (search(pattern, dirs, found) && found.empty()) fail(dos_code::kNoMoreFiles);
  for (auto& e : found) names.push_back(std::move(e.name));
  return names;
}

int Dos::FileCount(const std::string& pattern) { return entryCount(pattern, false); }
int Dos::DirCount(const std::string& pattern) { return entryCount(pattern, true); }
void Dos::FileNames(const std::string& pattern, std::string& table) { entryTable(pattern, false, table); }
void Dos::DirNames(const std::string& pattern, std::string& table) { entryTable(pattern, true, table); }
std::vector<std::string> Dos::FileNameList(const std::string& pattern) { return entryList(pattern, false); }
std::vector<std::string> Dos::DirNameList(const std::string& pattern) { return entryList(pattern, true); }

}  // namespace ks
