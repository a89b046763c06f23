// Directory searches, directories, drives, version and printer services.
#include <algorithm>
#include <climits>

#include "console/dos.h"
#include "console/dos_errors.h"
#include "console/dos_names.h"
#include "console/platform/host_fs.h"

namespace ks {

namespace {

// Name of the file DriveReady creates and deletes again to find out whether a drive takes new
// files.
constexpr const char* kProbeName = "LIKE-WOW.MAN";

}  // namespace

// Turns the first character into a drive number, in either case, and ignores the rest: "c:" and
// "C" both give 2. Callers pass the result to drives_.mapped before they use it, which is where -1
// and 26 get sorted out.
int Dos::driveIndex(const std::string& drive) const {
  if (drive.empty()) return -1;
  const char c = drive[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return 26;  // not a letter: no such drive
}

// --- Directory searches ---------------------------------------------------------

bool Dos::search(const std::string& pattern, bool dirs, std::vector<host::Entry>& out) {
  // True with an empty list means that the search worked and nothing matched. The callers treat
  // that case differently: entryCount gives 0, while entryTable and entryList set kNoMoreFiles.
  out.clear();
  if (badName(pattern)) return false;
  ResolvedPath r = drives_.resolve(pattern, true);
  if (r.code) return fail(r.code), false;
  if (r.name.empty()) return true;  // a folder itself holds no match
  // The folder and the last part of the path go to list separately, so the copy loses its name
  // while r keeps it as the pattern.
  ResolvedPath folder = r;
  folder.name.clear();
  std::vector<host::Entry> entries;
  if (int err = drives_.list(folder, r.name, entries)) return failHost(err), false;
  for (auto& e : entries) {
    if (e.isDir != dirs) continue;
    // Drops "." and ".." and with them every other folder whose name starts with a dot. Files with
    // such names stay in.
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
  // Fixed records of 12 bytes without separators, the width of an 8.3 name. With "A.TXT" as second
  // of three names the table has 36 bytes, the name fills bytes 12 to 16 and blanks remain in 17
  // to 23. A longer name is cut at 12, so that it cannot shift the records after it.
  table.assign(found.size() * 12, ' ');
  for (std::size_t i = 0; i < found.size(); ++i)
    table.replace(i * 12, std::min<std::size_t>(12, found[i].name.size()), found[i].name, 0, 12);
  if (found.empty()) fail(dos_code::kNoMoreFiles);
}

// Gives 0 for a failed search as well as for no match, and does not set kNoMoreFiles for the
// latter.
int Dos::entryCount(const std::string& pattern, bool dirs) {
  clear();
  std::vector<host::Entry> found;
  return search(pattern, dirs, found) ? static_cast<int>(found.size()) : 0;
}

void Dos::entryTable(const std::string& pattern, bool dirs, std::string& table) {
  clear();
  std::vector<host::Entry> found;
  // Emptied before the search, so a failure leaves no names of an earlier call behind.
  table.clear();
  if (search(pattern, dirs, found)) namesTable(found, table);
}

// Same search as entryTable, but the names come back whole instead of cut to 12 characters.
std::vector<std::string> Dos::entryList(const std::string& pattern, bool dirs) {
  clear();
  std::vector<host::Entry> found;
  std::vector<std::string> names;
  if (search(pattern, dirs, found) && found.empty()) fail(dos_code::kNoMoreFiles);
  for (auto& e : found) names.push_back(std::move(e.name));
  return names;
}

// The public calls only choose between files and folders and between count, table and list.
int Dos::FileCount(const std::string& pattern) { return entryCount(pattern, false); }
int Dos::DirCount(const std::string& pattern) { return entryCount(pattern, true); }
void Dos::FileNames(const std::string& pattern, std::string& table) { entryTable(pattern, false, table); }
void Dos::DirNames(const std::string& pattern, std::string& table) { entryTable(pattern, true, table); }
std::vector<std::string> Dos::FileNameList(const std::string& pattern) { return entryList(pattern, false); }
std::vector<std::string> Dos::DirNameList(const std::string& pattern) { return entryList(pattern, true); }

// --- Directories -----------------------------------------------------------------

void Dos::DirMake(const std::string& path) {
  clear();
  if (badName(path)) return;
  ResolvedPath r = drives_.resolve(path);
  if (r.code) return fail(r.code);
  // A path without a last part has nothing to create, and a pattern cannot name one new directory.
  if (r.name.empty() || HasWildcards(r.name)) return fail(dos_code::kAccessDenied);
  // Tested before MakeDir, so a name already taken gets its code from refineAccess and not from a
  // host error.
  if (r.exists || r.blocked) return fail(refineAccess(r));
  if (int err = host::MakeDir(r.hostPath())) failCreate(err, r, true);
}

void Dos::DirChange(const std::string& path) {
  clear();
  if (badName(path)) return;
  ResolvedPath r = drives_.resolve(path, false, DriveMap::Want::kFolder);
  if (r.code) return fail(r.code);
  if (!r.exists || !r.entry.isDir) return fail(dos_code::kPathNotFound);
  // The current directory is kept as a list of path parts. For \A\B the result holds A in dirs and
  // B in name, so B is appended; without a name, dirs is complete as it is.
  std::vector<std::string> dirs = r.dirs;
  if (!r.name.empty()) dirs.push_back(r.name);
  drives_.setCurrentDir(r.drive, std::move(dirs));
}

std::string Dos::DirCurrent(const std::string& drive) {
  clear();
  int d = drive.empty() ? drives_.current() : driveIndex(drive);
  if (!drives_.mapped(d)) {
    fail(dos_code::kInvalidDrive);
    return {};
  }
  // The leading backslash is there from the start, so the loop adds one only from the second part
  // on: the root gives "\", the parts A and B give "\A\B". Failure returns an empty string, which
  // no valid directory does.
  std::string out = "\\";
  const auto& dirs = drives_.currentDir(d);
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i) out += '\\';
    out += dirs[i];
  }
  return out;
}

// --- Drives ------------------------------------------------------------------------

int Dos::DriveCurrent() {
  clear();
  // The character code of the letter, so drive 0 gives 65.
  return 'A' + drives_.current();
}

void Dos::DriveSet(const std::string& drive) {
  clear();
  // Has its own error here, whereas an empty name means the current drive in DirCurrent,
  // DriveReady and DriveFree.
  if (drive.empty()) return fail(dos_code::kEmptyDrive);
  const int d = driveIndex(drive);
  if (!drives_.mapped(d)) return fail(dos_code::kInvalidDrive);
  drives_.setCurrent(d);
}

int Dos::DriveLast() {
  clear();
  // Counts up from the current drive and stops before the first letter that is not mapped: with C
  // current, D and E mapped and F not, the result is 69, the code of E.
  int last = drives_.current();
  while (drives_.mapped(last + 1)) ++last;
  return 'A' + last;
}

int Dos::DriveReady(const std::string& drive) {
  clear();
  const int d = drive.empty() ? drives_.current() : driveIndex(drive);
  if (!drives_.mapped(d)) {
    fail(dos_code::kInvalidDrive);
    return 0;
  }
  const std::string name = std::string(1, static_cast<char>('A' + d)) + ":" + kProbeName;
  ResolvedPath r = drives_.resolve(name);
  if (r.code) {
    // A path that cannot be found on the drive is reported as an invalid drive, here and after a
    // failed create below.
    fail(r.code == dos_code::kPathNotFound ? dos_code::kInvalidDrive : r.code);
    return 0;
  }
  // A probe file of that name that is already there is not ours to delete:
  // probe with a fresh name beside it instead.
  std::string probe = r.hostPath();
  if (r.exists || r.blocked) probe = r.hostDir() + "/.ks-probe-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  int fd = -1;
  if (int err = host::OpenFile(probe, host::OpenMode::CreateNew, fd)) {
    failCreate(err, r, true);
    // error_ already holds the converted service code, so the DOS code must be converted too
    // before the two are compared.
    if (error_ == ServiceErrorFromDosCode(dos_code::kPathNotFound)) fail(dos_code::kInvalidDrive);
    return 0;
  }
  // Both calls run before either result is looked at, so the probe is removed even when closing it
  // failed. The close error takes precedence.
  int err = host::CloseFd(fd);
  int unlinkErr = host::Unlink(probe);
  if (err || unlinkErr) {
    failHost(err ? err : unlinkErr);
    return 0;
  }
  return -1;
}

std::int64_t Dos::DriveFree(const std::string& drive) {
  clear();
  const int d = drive.empty() ? drives_.current() : driveIndex(drive);
  if (!drives_.mapped(d)) {
    fail(dos_code::kInvalidDrive);
    return 0;
  }
  std::uint64_t bytes = 0;
  if (int err = host::FreeBytes(drives_.root(d), bytes)) {
    failHost(err);
    return 0;
  }
  // Capped at 2147483647, so a drive with 5000000000 bytes free reports that limit. A result of 0
  // can mean a full drive or an error.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, INT32_MAX));
}

int Dos::DosVersion() {
  clear();
  return config_.dosVersion;
}

// --- Printer -----------------------------------------------------------------------

void Dos::PrinterWrite(int printer, std::string_view text, int& result) {
  // Comes before the printer test, so an empty text counts as fully sent on any printer number.
  if (text.empty()) {
    result = -1;
    return;
  }
  if (printer != 1) {  // only printer 1 is connected
    result = 0;
    return;
  }
  std::size_t sent = printer_->send(text);
  // A device gets a second try, as the printer service tries each character
  // twice; a command that failed has ended its job, so it gets none.
  if (sent < text.size() && !printer_->isCommand()) sent += printer_->send(text.substr(sent));
  // -1 means everything went out. Otherwise the count is reduced to one byte: 300 characters sent
  // out of 500 give 44.
  result = sent == text.size() ? -1 : static_cast<int>(sent % 256);
}

bool Dos::PrinterLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  // One send for text and line end together, so true means that the CR LF was taken as well. There
  // is no second try here.
  return printer_->send(line) == line.size();
}

bool Dos::PrinterEndJob() { return printer_->endJob(); }

}  // namespace ks
