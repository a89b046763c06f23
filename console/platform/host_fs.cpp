#include "console/platform/host_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace ks::host {

namespace {

bool readOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

int fillEntry(const std::string& path, Entry& out) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno;
  out.isLink = S_ISLNK(st.st_mode);
  if (out.isLink && stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return ENOENT;
  out.isDir = S_ISDIR(st.st_mode);
  out.readOnly = readOnlyMode(st.st_mode);
  out.size = out.isDir ? 0 : static_cast<std::uint64_t>(st.st_size);
  return 0;
}

std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t defaultFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

DosFault FaultFromErrno(int err) {
  switch (err) {
    case 0: return {false, 0};
    case ENOENT: return {false, 2};
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return {false, 3};
    case EMFILE:
    case ENFILE: return {false, 4};
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY: return {false, 5};
    case EBADF: return {false, 6};
    case ENOMEM: return {false, 8};
    case EXDEV: return {false, 17};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {false, 21};
    case EROFS: return {true, 0};   // write-protected disk
    case ENXIO:
    case ENODEV: return {true, 2};  // drive not ready
    case EIO: return {true, 12};    // general failure
    default: return {false, 1};
  }
}

DosFault CreateFaultFromErrno(int err) { return FaultFromErrno(err == ENOENT ? ENOTDIR : err); }

bool NameTaken(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

int StatPath(const std::string& path, Entry& out) {
  auto slash = path.find_last_of('/');
  out.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return fillEntry(path, out);
}

int ListNames(const std::string& dir, std::vector<std::string>& out) {
  out.clear();
  DIR* d = opendir(dir.c_str());
  if (!d) return errno;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(std::move(name));
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return 0;
}

int RealPath(const std::string& path, std::string& out) {
  char* p = realpath(path.c_str(), nullptr);
  if (!p) return errno;
  out = p;
  std::free(p);
  return 0;
}

bool PathInside(const std::string& path, const std::string& root) {
  if (root.empty() || root == "/") return true;
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

int MakeBlocking(int fd) {
  const int now = fcntl(fd, F_GETFL);
  return now >= 0 && fcntl(fd, F_SETFL, now & ~O_NONBLOCK) == 0 ? 0 : errno;
}

int OpenFile(const std::string& path, OpenMode mode, int& fd, const std::string& within) {
  // Not blocking, so that a fifo put in the file's place cannot hold the
  // program; truncating only once the file is known to be the right one.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::ReadOnly: flags |= O_RDONLY; break;
    case OpenMode::CreateTruncate: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  fd = open(path.c_str(), flags, 0666);
  // A file under another's lease (a file server's) is waited for, as before.
  if (fd < 0 && errno == EWOULDBLOCK) fd = open(path.c_str(), flags & ~O_NONBLOCK, 0666);
  if (fd < 0) return errno == ENXIO ? ENOENT : errno;  // a fifo without a reader
  int err = 0;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    err = ENOENT;
  } else if (!within.empty()) {
    // Where the open file really is (the system may not say: no check then).
    char real[PATH_MAX + 1];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(self.c_str(), real, PATH_MAX);
    if (n > 0 && !PathInside(std::string(real, static_cast<std::size_t>(n)), within)) err = EACCES;
  }
  if (!err) err = MakeBlocking(fd);
  if (!err && mode == OpenMode::CreateTruncate && ftruncate(fd, 0) != 0) err = errno;
  if (err) {
    close(fd);
    fd = -1;
  }
  return err;
}

int ReadFd(int fd, char* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    ssize_t n = read(fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteFd(int fd, const char* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    ssize_t n = write(fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int CloseFd(int fd) { return close(fd) == 0 ? 0 : errno; }

int FdSize(int fd, std::uint64_t& size) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

bool SameFile(int fdA, int fdB) {
  struct stat a {}, b {};
  if (fstat(fdA, &a) != 0 || fstat(fdB, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int CopyTimes(int srcFd, int dstFd) {
  struct stat st {};
  if (fstat(srcFd, &st) != 0) return errno;
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  return futimens(dstFd, times) == 0 ? 0 : errno;
}

int Unlink(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }
int MakeDir(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }
int RemoveDir(const std::string& path) { return rmdir(path.c_str()) == 0 ? 0 : errno; }

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the flag: a second link, which is never made over
  // an existing name, then the first one goes.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Nor hard links: check, then rename (a narrow race only).
  struct stat st {};
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FreeBytes(const std::string& path, std::uint64_t& bytes) {
  struct statvfs vfs {};
  if (statvfs(path.c_str(), &vfs) != 0) return errno;
  bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return 0;
}

int Replacement::begin(const std::string& path, const ReplaceOptions& options) {
  abort();
  hold_.emplace();
  target_ = path;
  backup_ = options.backup;
  newOnly_ = options.newOnly;
  failedAtBackup_ = false;
  std::string real;
  // Replace a link's target, not the link; a link that moves to its backup
  // name goes as it is.
  const bool resolved = backup_.empty() && !newOnly_ && RealPath(path, real) == 0;
  if (resolved) target_ = real;
  if (!options.within.empty()) {
    // The folder as it really is now: the new file goes there, and the
    // rename replaces whatever then stands at the name, a link included,
    // never what a link leads to.
    if (!resolved) {
      std::string dir;
      if (int err = RealPath(parentOf(target_), dir)) return err;
      target_ = (dir == "/" ? std::string() : dir) + "/" + target_.substr(target_.find_last_of('/') + 1);
    }
    if (!PathInside(target_, options.within)) return EACCES;
  }
  struct stat st {};
  if (newOnly_ && lstat(target_.c_str(), &st) == 0) return EEXIST;
  hadOld_ = !newOnly_ && stat(target_.c_str(), &st) == 0;
  if (hadOld_ && S_ISDIR(st.st_mode)) return EISDIR;
  mode_ = hadOld_ ? (st.st_mode & 07777) : defaultFileMode();
  // A new file in place of another (a copy of its text) is no more open
  // to others than that file.
  struct stat likeSt {};
  const std::string& like = options.like;
  const bool takesLike = !hadOld_ && !like.empty() && stat(like.c_str(), &likeSt) == 0 && S_ISREG(likeSt.st_mode);
  if (takesLike) mode_ = likeSt.st_mode & 0777;
  // The temporary name must fit the host's name limit whatever the target's
  // length (a link may lead to a long host name).
  std::string base = target_.substr(target_.find_last_of('/') + 1).substr(0, 64);
  std::string pattern = parentOf(target_) + "/.ks-" + base + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return errno;
  temp_ = name.data();
  // Root gives any owner; another user only a group it belongs to (the
  // system refuses the rest, and the new file stays the user's own).
  const bool root = getuid() == 0;
  if (hadOld_) (void)!fchown(fd_, root ? st.st_uid : static_cast<uid_t>(-1), st.st_gid);
  if (takesLike) (void)!fchown(fd_, root ? likeSt.st_uid : static_cast<uid_t>(-1), likeSt.st_gid);
  return 0;
}

int Replacement::write(const char* data, std::size_t count, std::size_t& done) {
  if (fd_ < 0) {
    done = 0;
    return EBADF;
  }
  return WriteFd(fd_, data, count, done);
}

int Replacement::commit(int timesFromFd, Flush flush) {
  if (fd_ < 0) return EBADF;
  int err = 0;
  if (flush == Flush::ToDisk && fsync(fd_) != 0) err = errno;
  if (!err && fchmod(fd_, mode_) != 0) err = errno;
  if (!err && timesFromFd >= 0) err = CopyTimes(timesFromFd, fd_);
  if (close(fd_) != 0 && !err) err = errno;
  fd_ = -1;
  bool movedOld = false;
  if (!err && hadOld_ && !backup_.empty()) {
    // The old file gets its backup name as a second link, so that the file's
    // own name never goes missing: it holds the old text until the new one
    // replaces it in one step. Each rename replaces what was there in one
    // step too, so a failure keeps the old backup. Where links cannot be
    // made, the old file is renamed, and put back should the new one not
    // follow.
    const std::string oldLink = temp_ + ".old";
    if (linkat(AT_FDCWD, target_.c_str(), AT_FDCWD, oldLink.c_str(), 0) == 0) {
      if (rename(oldLink.c_str(), backup_.c_str()) != 0) err = errno;
      // Left over when the rename failed, or when the backup name was
      // already a link to the same file (the rename then does nothing).
      unlink(oldLink.c_str());
    } else if (rename(target_.c_str(), backup_.c_str()) != 0) {
      err = errno;
    } else {
      movedOld = true;
    }
    failedAtBackup_ = err != 0;
  }
  if (!err && newOnly_) {
    err = RenameNoReplace(temp_, target_);
  } else if (!err && rename(temp_.c_str(), target_.c_str()) != 0) {
    err = errno;
    if (movedOld) (void)!rename(backup_.c_str(), target_.c_str());  // the old file back in its place
  }
  if (err) {
    unlink(temp_.c_str());
  } else if (flush == Flush::ToDisk) {
    // Make the rename itself durable.
    int dir = open(parentOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  temp_.clear();
  hold_.reset();
  return err;
}

void Replacement::abort() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  hold_.reset();
}

int ReplaceFile(const std::string& path, std::string_view data, Flush flush, const ReplaceOptions& options,
                bool* atBackup) {
  if (atBackup) *atBackup = false;
  Replacement r;
  if (int err = r.begin(path, options)) return err;
  std::size_t done = 0;
  if (int err = r.write(data.data(), data.size(), done)) return err;
  const int err = r.commit(-1, flush);
  if (atBackup) *atBackup = r.failedAtBackup();
  return err;
}

void ReportFileSizeLimitAsFullDisk() {
  struct sigaction now {};
  if (sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
}

std::string WorkingDir() {
  char* p = getcwd(nullptr, 0);
  if (!p) return "/";
  std::string s = p;
  std::free(p);
  return s;
}

std::string OwnExecutable() {
  std::string out;
  if (RealPath("/proc/self/exe", out) != 0) return {};
  return out;
}

std::optional<std::string> EnvVar(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace ks::host
