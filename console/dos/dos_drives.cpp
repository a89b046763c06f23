// Directories, drives and the DOS version.
#include <algorithm>
#include <climits>

#include "console/dos/dos.h"
#include "console/dos/dos_errors.h"
#include "console/dos/dos_names.h"
#include "console/platform/host_fs.h"

namespace ks {

namespace {

constexpr const char* kProbeName = "LIKE-WOW.MAN";

}  // namespace

// Only the first character counts, so "C:\X" gives 2. Both failure values, -1 and 26, lie outside
// the range that mapped() accepts, so callers need no test of their own.
int Dos::driveIndex(const std::string& drive) const {
  if (drive.empty()) return -1;
  const char c = drive[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return 26;  // not a letter: no such drive
}

// --- Directories -----------------------------------------------------------------

void Dos::DirMake(const std::string& path) {
  clear();
  if (badName(path)) return;
  ResolvedPath r = drives_.resolve(path);
  if (r.code) return fail(r.code);
  // The name is empty when the path stands for a folder itself, such as a root, ".." or a path
  // ending in a backslash; there is nothing to create then.
  if (r.name.empty() || HasWildcards(r.name)) return fail(dos_code::kAccessDenied);
  if (r.exists || r.blocked) return fail(refineAccess(r));
  if (int err = host::MakeDir(r.hostPath())) failCreate(err, r, true);
}

void Dos::DirChange(const std::string& path) {
  clear();
  if (badName(path)) return;
  ResolvedPath r = drives_.resolve(path, false, DriveMap::Want::kFolder);
  if (r.code) return fail(r.code);
  if (!r.exists || !r.entry.isDir) return fail(dos_code::kPathNotFound);
  std::vector<std::string> dirs = r.dirs;
  // For "\WORK\DATA" resolve gives dirs {WORK} and name DATA, which are joined here. With a
  // trailing backslash or ".." the name is empty and dirs is already complete. The current drive
  // stays as it was, even if the path names another.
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
  return 'A' + drives_.current();
}

void Dos::DriveSet(const std::string& drive) {
  clear();
  if (drive.empty()) return fail(dos_code::kEmptyDrive);
  const int d = driveIndex(drive);
  if (!drives_.mapped(d)) return fail(dos_code::kInvalidDrive);
  drives_.setCurrent(d);
}

// Counts upward from the current drive and stops at the first gap: with C, D and F mapped and C
// current, the answer is D.
int Dos::DriveLast() {
  clear();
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
  // No backslash follows the colon, so the probe goes into the drive's current directory, not its
  // root.
  const std::string name = std::string(1, static_cast<char>('A' + d)) + ":" + kProbeName;
  ResolvedPath r = drives_.resolve(name);
  if (r.code) {
    // The drive is known to be mapped, so path not found means its current directory can no longer
    // be reached; callers see that as an invalid drive.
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
    // error_ holds a service error number, not a DOS code, hence the conversion before comparing.
    if (error_ == ServiceErrorFromDosCode(dos_code::kPathNotFound)) fail(dos_code::kInvalidDrive);
    return 0;
  }
  int err = host::CloseFd(fd);
  // The probe is removed even when closing failed, so that no file stays behind; the close error
  // is the one reported if both fail.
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
  // Capped at 2147483647, so a larger free space still fits a signed 32-bit number.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, INT32_MAX));
}

int Dos::DosVersion() {
  clear();
  return config_.dosVersion;
}

}  // namespace ks
