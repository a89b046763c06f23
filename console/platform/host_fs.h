#pragma once
// The host file system, and nothing above it: every open, read, write,
// directory listing, rename, delete and free-space query of the programs goes
// through here. Functions return 0 or the host errno of the failure; the DOS
// layer above turns errno values into DOS error codes (DosFault below).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/ending_hold.h"

namespace ks::host {

// What the DOS layer sees of a host directory entry. Only directories and
// regular files are visible; a symbolic link shows what it points to.
struct Entry {
  std::string name;
  bool isDir = false;
  bool isLink = false;    // the name itself is a symbolic link
  bool readOnly = false;  // no write permission bit at all (holds for root too)
  std::uint64_t size = 0;
};

// A DOS error code (DOS error table) or a critical-error code.
struct DosFault {
  bool critical = false;
  int code = 0;
};
// Host errno to DOS code: ENOENT 2, ENOTDIR 3, EACCES 5, ENOSPC 21 (disk
// full), EROFS the write-protect critical error, and so on.
DosFault FaultFromErrno(int err);

// Entry of one path (follows a symbolic link; isLink tells it was one).
// ENOENT also for file types the programs never see (fifos, devices...).
int StatPath(const std::string& path, Entry& out);
// Names in a directory except "." and "..", sorted so that the order is the
// same on every run. Nothing is looked up for them: StatPath does that for
// the names a caller wants, as a folder may hold many files.
int ListNames(const std::string& dir, std::vector<std::string>& out);
// Is there any directory entry of that name (a dangling link included)?
bool NameTaken(const std::string& path);
// Host errno of creating a file or folder to DOS: a missing folder on the
// way is "path not found", not "file not found".
DosFault CreateFaultFromErrno(int err);
// Canonical absolute path (symbolic links resolved).
int RealPath(const std::string& path, std::string& out);

// Whether a canonical path lies in the folder `root` (or is it); every path
// lies in "/" and in an empty root.
bool PathInside(const std::string& path, const std::string& root);

// Makes the reads and writes of a descriptor opened without waiting wait
// again; 0 or the errno.
int MakeBlocking(int fd);

enum class OpenMode { ReadWrite, ReadOnly, CreateTruncate, CreateNew, Append };
// Opens a regular file: anything else (a fifo, a device) is "no such file"
// and a folder EISDIR, and nothing waits for a fifo's writer. With `within`,
// the file opened must lie in that canonical folder, wherever the name led
// by the time it was opened (EACCES otherwise): a name checked beforehand
// may have been swapped for a link meanwhile.
int OpenFile(const std::string& path, OpenMode mode, int& fd, const std::string& within = {});
// Reads/writes until count bytes are done, end of file or an error; `done`
// tells how many were moved.
int ReadFd(int fd, char* buffer, std::size_t count, std::size_t& done);
int WriteFd(int fd, const char* buffer, std::size_t count, std::size_t& done);
int CloseFd(int fd);
int FdSize(int fd, std::uint64_t& size);
// Same host file (device and inode)? The paths' links are followed.
bool SameFile(int fdA, int fdB);
bool SameFile(const std::string& a, const std::string& b);
// Gives dst the modification time of src.
int CopyTimes(int srcFd, int dstFd);

int Unlink(const std::string& path);
int MakeDir(const std::string& path);
int RemoveDir(const std::string& path);
// Renames without ever replacing an existing name (EEXIST then), even one
// that appears meanwhile where the file system can make hard links.
int RenameNoReplace(const std::string& from, const std::string& to);
// Free bytes for an unprivileged user of the folder's file system.
int FreeBytes(const std::string& path, std::uint64_t& bytes);

// Whether a replacement waits until its data are on the disk. A user's text
// does; a settings file, which a crash could cost no more than its
// defaults, need not keep the program waiting for the disk.
enum class Flush { ToDisk, Lazy };

// Replaces the contents of a file so that a failure at any point leaves the
// old file byte for byte: the data go to a new file in the same folder,
// which is flushed to disk (unless Flush::Lazy), given the old file's
// permissions, and renamed over the old one at commit. A symbolic link is
// followed; its target is replaced. Destroying an uncommitted replacement
// removes the new file.
//
// With a backup name, the old file takes that name at commit, once the new
// data are on the disk (a file already there under it is replaced), so
// that a failed write leaves both the file and its old backup untouched. The
// name given moves aside then, a link included. From begin() to the end of
// commit() or abort(), an ending signal's alarm waits (EndingHold).
struct ReplaceOptions {
  std::string backup;  // where the old file goes at commit; empty: nowhere
  // A new file (none stands at the path) takes the permissions and the
  // owner of `like` when that names a file; else the defaults.
  std::string like;
  // The folder the file must lie in (canonical), as it is when the
  // replacement begins; EACCES otherwise. Empty: anywhere.
  std::string within;
  // A new file only: EEXIST when a name stands at the path, even one made
  // while the new file was written.
  bool newOnly = false;
};

class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { abort(); }

  // The new file takes the old one's permissions and owner (as far as the
  // process may give them: a group it belongs to, any owner for root).
  int begin(const std::string& path, const ReplaceOptions& options = {});
  int write(const char* data, std::size_t count, std::size_t& done);
  // timesFromFd >= 0: the new file gets that file's modification time.
  int commit(int timesFromFd = -1, Flush flush = Flush::ToDisk);
  void abort();
  // After a failed commit: whether it failed while the old file was being
  // moved to its backup name (the file itself is then as it was).
  bool failedAtBackup() const { return failedAtBackup_; }

 private:
  std::string target_;  // the file being replaced (links resolved)
  std::string temp_;    // the new file while it is written
  std::string backup_;  // where the old file goes at commit; empty: nowhere
  int fd_ = -1;
  bool hadOld_ = false;
  bool newOnly_ = false;
  bool failedAtBackup_ = false;
  unsigned mode_ = 0;  // permissions the new file takes over
  std::optional<EndingHold> hold_;
};

// The whole of `data` as the new contents of `path`, through a Replacement.
// `atBackup` tells whether a failure came while moving the old file to its
// backup name.
int ReplaceFile(const std::string& path, std::string_view data, Flush flush = Flush::ToDisk,
                const ReplaceOptions& options = {}, bool* atBackup = nullptr);

// A file size limit of the process (ulimit -f) must end a write with EFBIG,
// a full disk the services report, not end the program with SIGXFSZ.
void ReportFileSizeLimitAsFullDisk();

// The process's working folder, its own executable, an environment variable.
std::string WorkingDir();
std::string OwnExecutable();
std::optional<std::string> EnvVar(const std::string& name);

}  // namespace ks::host
