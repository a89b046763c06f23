// File services by name and by handle, and the whole-file statements.
#include "console/dos/dos.h"

#include "console/dos/dos_errors.h"
#include "console/dos/dos_names.h"
#include "console/platform/host_fs.h"

namespace ks {

namespace {

// FileOpen starts its search for a free handle here, and FileClose refuses a number below it.
constexpr int kFirstFileHandle = 5;  // 0-4 are the standard devices
// The highest handle itself may be given out, so 5 to 255 allow 251 files open at once.
constexpr int kMaxHandles = 255;
// Whole-file reads are for settings and texts of a few kilobytes; a file
// far larger than any of them would only exhaust the memory.
constexpr std::uint64_t kLargestWholeFile = 16 * 1024 * 1024;

// "/srv/menu/a" gives "/srv/menu", and "/a" gives "/" because cutting at position 0 would leave an
// empty path. Without a slash the whole string comes back.
std::string folderOf(const std::string& hostPath) {
  auto slash = hostPath.find_last_of('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

}  // namespace

// Compares the two folders as host objects, not as text, so two spellings of one folder still
// match.
bool Dos::leadsBackTo(const std::string& dosFile, const std::string& hostFile) const {
  // The cut keeps the last backslash: "C:\BATCH\MENU.BAT" resolves as "C:\BATCH\", which asks for
  // the folder and not for the file in it.
  const ResolvedPath folder = drives_.resolve(dosFile.substr(0, dosFile.rfind('\\') + 1), false, DriveMap::Want::kFolder);
  return folder.code == 0 && folder.exists && host::SameFile(folder.hostPath(), folderOf(hostFile));
}

// Maps the drives first, since the program's own DOS path is worked out from them. An empty
// programFile leaves programPath_ empty and adds no drive.
Dos::Dos(const DosConfig& config)
    : config_(config),
      drives_(config.drives, config.startFolder),
      printer_(std::make_unique<host::Printer>(config.printer)) {
  host::ReportFileSizeLimitAsFullDisk();
  if (config.programFile.empty()) return;
  programPath_ = drives_.dosPathOf(config.programFile);
  // Room for a 12-character name beside the program within a DOS name's 64.
  const bool tooDeep = programPath_.rfind('\\') + 1 + 12 > 64;
  // The folder part with its backslash may take 52 characters (52 + 12 = 64); 53 is too deep. For
  // an empty path rfind gives npos, and npos + 1 wraps to 0, so tooDeep stays false and the
  // empty() test has to catch that case.
  if (programPath_.empty() || tooDeep || !leadsBackTo(programPath_, config.programFile)) {
    // A program outside every drive, in a folder too deep for DOS names to
    // reach the files beside it, or in one whose host name no DOS name
    // reaches ("tools.", "a:b"), sees its own folder as Z:.
    const int z = 'Z' - 'A';
    std::string real;
    // When the real path cannot be found, the configured one serves for both the mapping and the
    // lookup, so the two still agree.
    if (host::RealPath(config.programFile, real) != 0) real = config.programFile;
    // A Z: drive that the configuration already set up is kept; the path below then comes from
    // whatever drives exist.
    if (!drives_.mapped(z)) drives_.map(z, folderOf(real));
    programPath_ = drives_.dosPathOf(real);
  }
}

// Closes the files the program left open. There is no caller left to read an error number, so
// close results are dropped.
Dos::~Dos() {
  for (const auto& [handle, fd] : handles_) host::CloseFd(fd);
}

// Takes a DOS code, not a service error number. A number that is already a service error goes
// through SetDosError, as in ReadTextFile.
void Dos::fail(int dosCode) { error_ = ServiceErrorFromDosCode(dosCode); }

// Critical faults and plain DOS codes have separate translations to service errors, so the flag
// must be looked at before the code is used.
void Dos::failHost(int err) {
  const host::DosFault f = host::FaultFromErrno(err);
  error_ = f.critical ? ServiceErrorFromCritical(f.code) : ServiceErrorFromDosCode(f.code);
}

// Differs from failHost in reading the errno as a failure to create. FileCreate asks for
// refinement; the copy, write and append paths pass false and keep the plain code.
void Dos::failCreate(int err, const ResolvedPath& r, bool refine) {
  const host::DosFault f = host::CreateFaultFromErrno(err);
  if (refine && !f.critical && f.code == dos_code::kAccessDenied) return fail(refineAccess(r));
  error_ = f.critical ? ServiceErrorFromCritical(f.code) : ServiceErrorFromDosCode(f.code);
}

// True means the error is already set and the caller just returns. A name of 64 characters passes,
// one of 65 does not.
bool Dos::badName(const std::string& name) {
  if (!name.empty() && name.size() <= 64) return false;
  fail(dos_code::kBadName);
  return true;
}

int Dos::refineAccess(const ResolvedPath& r) const {
  // A link out of the drive is refused as such; what it leads to is not
  // looked at (nothing outside the drives may show through).
  if (r.blocked) return dos_code::kAccessDenied;
  host::Entry e;
  // Nothing stands at the name, so the refusal concerned adding an entry to the folder. The disk
  // is asked afresh here instead of relying on r.entry.
  if (host::StatPath(r.hostPath(), e) != 0) return dos_code::kDirectoryFull;
  if (!e.isDir && e.readOnly) return dos_code::kReadOnlyInTheWay;
  return dos_code::kAccessDenied;
}

// Gives -1 for a handle that is not in the table. FileOpen hands out 5 and up, so it never enters
// the standard devices 0-4 here.
int Dos::hostFd(int handle) const {
  auto it = handles_.find(handle);
  return it == handles_.end() ? -1 : it->second;
}

// The ks:: prefix picks the free function; without it the method would call itself.
int Dos::ValidFileName(const std::string& name) const { return ks::ValidFileName(name); }

// --- Files by name ------------------------------------------------------------

int Dos::FileExists(const std::string& name) {
  clear();
  std::vector<host::Entry> found;
  // A failed search and an empty one both return 0. The caller tells them apart by the error
  // number.
  if (!search(name, false, found)) return 0;
  return found.empty() ? 0 : -1;
}

std::int64_t Dos::FileSize(const std::string& name) {
  clear();
  std::vector<host::Entry> found;
  if (!search(name, false, found)) return -1;
  if (found.empty()) {
    fail(dos_code::kFileNotFound);
    return -1;
  }
  return static_cast<std::int64_t>(found.front().size);
}

void Dos::FileCreate(const std::string& name) {
  clear();
  if (badName(name)) return;
  ResolvedPath r = drives_.resolve(name, false, DriveMap::Want::kFile);
  if (r.code) return fail(r.code);
  // An empty last part (a bare folder) or a pattern cannot name one new file.
  if (r.name.empty() || HasWildcards(r.name)) return fail(dos_code::kPathNotFound);
  // These refusals come before the open, because CreateTruncate would empty an existing file.
  if ((r.exists && (r.entry.isDir || r.entry.readOnly)) || r.blocked) return fail(refineAccess(r));
  int fd = -1;
  if (int err = host::OpenFile(r.hostPath(), host::OpenMode::CreateTruncate, fd, r.root)) return failCreate(err, r, true);
  // A host may report a failed write as late as the close, so its result counts as a failure of
  // the create.
  if (int err = host::CloseFd(fd)) failHost(err);
}

void Dos::FileDelete(const std::string& name) {
  clear();
  if (badName(name)) return;
  ResolvedPath r = drives_.resolve(name, false, DriveMap::Want::kFile);
  if (r.code) return fail(r.code);
  if (!r.exists || r.name.empty()) return fail(dos_code::kFileNotFound);
  // The read-only test is needed here: on a POSIX host, unlink asks for write permission on the
  // folder, not on the file.
  if (r.entry.isDir || r.entry.readOnly) return fail(dos_code::kAccessDenied);
  if (int err = host::Unlink(r.hostPath())) failHost(err);
}

void Dos::FileRename(const std::string& oldName, const std::string& newName) {
  clear();
  if (badName(oldName) || badName(newName)) return;
  ResolvedPath from = drives_.resolve(oldName);
  if (from.code) return fail(from.code);
  if (!from.exists || from.name.empty()) return fail(dos_code::kFileNotFound);
  ResolvedPath to = drives_.resolve(newName);
  if (to.code) return fail(to.code);
  if (to.name.empty() || HasWildcards(to.name)) return fail(dos_code::kPathNotFound);
  // Both names must be resolved before this test, since either may leave out its drive and take
  // the current one.
  if (to.drive != from.drive) return fail(dos_code::kNotSameDevice);
  if (to.blocked) return fail(dos_code::kExists);
  std::string target = to.hostPath();
  if (to.exists && to.hostPath() == from.hostPath()) {
    // Only the spelling changes: rename to the new name as given ("NAME."
    // is NAME). The same spelling is a name that exists.
    std::string given = newName.substr(newName.find_last_of("\\/:") == std::string::npos
                                           ? 0
                                           : newName.find_last_of("\\/:") + 1);
    // Drops a final dot only when it is the first dot: "NAME." becomes "NAME", while "A.B." stays
    // and a lone "." is not emptied.
    if (given.size() > 1 && given.find('.') == given.size() - 1) given.pop_back();
    if (given == from.name) return fail(dos_code::kExists);
    target = to.hostDir() + "/" + given;
    // Changing only the spelling goes through a temporary name in the same folder. On a host that
    // ignores case, a direct no-replace rename could find the new spelling already taken, by the
    // file itself.
    const std::string temp = to.hostDir() + "/.ks-rename-" + from.name;
    if (int err = host::RenameNoReplace(from.hostPath(), temp)) return failHost(err);
    if (int err = host::RenameNoReplace(temp, target)) {
      // The second step failed, so the file gets its old name back. The error reported is that of
      // the failed step, not of this attempt.
      host::RenameNoReplace(temp, from.hostPath());
      return failHost(err);
    }
    return;
  }
  // The old name exists, so an access refusal means the new one does too.
  if (to.exists) return fail(dos_code::kExists);
  if (int err = host::RenameNoReplace(from.hostPath(), target)) {
    const host::DosFault f = host::FaultFromErrno(err);
    if (!f.critical && f.code == dos_code::kAccessDenied) return fail(dos_code::kExists);
    failHost(err);
  }
}

void Dos::FileCopy(const std::string& source, const std::string& destination, std::string& buffer, int& stage) {
  clear();
  // The stage is advanced before the checks it covers, so an early return already tells the caller
  // which argument failed.
  stage = 0;
  if (buffer.size() <= 64) return fail(dos_code::kZeroTransfer);
  stage = 1;
  if (badName(source)) return;
  ResolvedPath src = drives_.resolve(source, false, DriveMap::Want::kFile);
  if (src.code) return fail(src.code);
  if (!src.exists || src.name.empty()) return fail(dos_code::kFileNotFound);
  if (src.entry.isDir) return fail(dos_code::kAccessDenied);  // as FileOpen of a directory
  int srcFd = -1;
  if (int err = host::OpenFile(src.hostPath(), host::OpenMode::ReadOnly, srcFd, src.root)) return failHost(err);

  stage = 2;
  // From here on the source is open, so the exits must close it. A host error wins over a DOS
  // code, and finish(0, 0) reports success.
  auto finish = [&](int err, int dosCode) {
    host::CloseFd(srcFd);
    if (err) failHost(err);
    else if (dosCode) fail(dosCode);
  };
  // The same rule as badName, written out because badName would set the error without closing the
  // source.
  if (destination.empty() || destination.size() > 64) return finish(0, dos_code::kBadName);
  ResolvedPath dst = drives_.resolve(destination, false, DriveMap::Want::kFile);
  if (dst.code) return finish(0, dst.code);
  if (dst.name.empty() || HasWildcards(dst.name)) return finish(0, dos_code::kPathNotFound);
  if ((dst.exists && (dst.entry.isDir || dst.entry.readOnly)) || dst.blocked)
    return finish(0, dos_code::kAccessDenied);
  if (dst.exists) {
    // Copying a file onto itself would empty it; refuse and keep it.
    int dstFd = -1;
    // Comparing open descriptors also finds a hard link or another path to the same file, which
    // comparing names would miss. If the destination cannot be opened for reading, the copy goes
    // on.
    if (host::OpenFile(dst.hostPath(), host::OpenMode::ReadOnly, dstFd, dst.root) == 0) {
      const bool same = host::SameFile(srcFd, dstFd);
      host::CloseFd(dstFd);
      if (same) return finish(0, dos_code::kAccessDenied);
    }
  }
  // The copy goes to a new file that replaces the destination only when
  // complete, so a failure leaves no partial file and an old destination intact.
  host::Replacement out;
  host::ReplaceOptions options;
  options.within = dst.root;
  // Goes through failCreate, not finish, so that the error is read as a failure to create; hence
  // the separate close.
  if (int err = out.begin(dst.hostPath(), options)) {
    host::CloseFd(srcFd);
    return failCreate(err, dst, false);
  }
  // A chunk shorter than the buffer is taken as the last. With a 512-character buffer, 1000 bytes
  // go as 512 and 488 and the loop ends; 1024 bytes need a third read, which returns 0.
  for (;;) {
    std::size_t got = 0;
    if (int err = host::ReadFd(srcFd, buffer.data(), buffer.size(), got)) return finish(err, 0);
    if (got == 0) break;
    std::size_t put = 0;
    if (int err = out.write(buffer.data(), got, put)) return finish(err, 0);
    // A short write without a host error is reported as a full disk.
    if (put < got) return finish(0, dos_code::kDiskFull);
    if (got < buffer.size()) break;
  }
  // commit still uses the source descriptor, so it has to run before finish closes it; as an
  // argument, it does.
  finish(out.commit(srcFd), 0);
}

int Dos::FileLineCount(const std::string& name, std::string& buffer) {
  clear();
  if (buffer.size() < 256) {
    fail(dos_code::kZeroTransfer);
    return -1;
  }
  if (badName(name)) return -1;
  ResolvedPath r = drives_.resolve(name, false, DriveMap::Want::kFile);
  if (r.code) {
    fail(r.code);
    return -1;
  }
  if (!r.exists || r.name.empty() || r.entry.isDir) {
    fail(r.exists && r.entry.isDir ? dos_code::kAccessDenied : dos_code::kFileNotFound);
    return -1;
  }
  int fd = -1;
  if (int err = host::OpenFile(r.hostPath(), host::OpenMode::ReadOnly, fd, r.root)) {
    failHost(err);
    return -1;
  }
  int count = 0;
  std::uint64_t total = 0;
  // Skipping LFs lets a final CR LF be recognised by its CR, even when the two fall into different
  // chunks. It starts at -1, which no byte equals.
  int lastNonLf = -1;  // last byte that is not an LF, over the whole file
  for (;;) {
    std::size_t got = 0;
    if (int err = host::ReadFd(fd, buffer.data(), buffer.size(), got)) {
      host::CloseFd(fd);
      failHost(err);
      return -1;
    }
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\r') ++count;
      if (c != '\n') lastNonLf = static_cast<unsigned char>(c);
    }
    total += got;
    if (got < buffer.size()) break;
  }
  host::CloseFd(fd);
  if (total == 0) return 0;
  // "A", CR, LF, "B" has one CR and ends in B, giving 2. With a CR LF after the B there are two
  // CRs and nothing is added, again 2. A file of LFs alone counts as 1.
  if (lastNonLf != '\r') ++count;  // a last line without a line end
  return count;
}

// --- Files by handle ----------------------------------------------------------

void Dos::FileOpen(const std::string& name, int& handle) {
  clear();
  // Set first, so that each early return leaves the caller with -1.
  handle = -1;
  if (badName(name)) return;
  ResolvedPath r = drives_.resolve(name, false, DriveMap::Want::kFile);
  if (r.code) return fail(r.code);
  if (!r.exists || r.name.empty()) return fail(dos_code::kFileNotFound);
  // Opening for writing: a directory or a read-only file is refused, for
  // root as for anyone.
  if (r.entry.isDir || r.entry.readOnly) return fail(dos_code::kAccessDenied);
  // Takes the lowest free number: with 5, 6 and 7 open and 6 closed again, the next file gets 6.
  int h = kFirstFileHandle;
  while (handles_.count(h)) ++h;
  if (h > kMaxHandles) return fail(4);
  int fd = -1;
  if (int err = host::OpenFile(r.hostPath(), host::OpenMode::ReadWrite, fd, r.root)) return failHost(err);
  // Entered only after the open succeeded, so a failed open uses up no handle.
  handles_[h] = fd;
  handle = h;
}

void Dos::FileClose(int handle) {
  clear();
  const int fd = hostFd(handle);
  if (handle < kFirstFileHandle || fd < 0) return fail(dos_code::kInvalidHandle);
  // The handle is freed before the close, so it is gone even when the close reports an error, and
  // the number can be given out again.
  handles_.erase(handle);
  if (int err = host::CloseFd(fd)) failHost(err);
}

void Dos::FileRead(int handle, char* buffer, int count) {
  clear();
  const int fd = hostFd(handle);
  if (fd < 0) return fail(dos_code::kInvalidHandle);
  if (count <= 0 || !buffer) return fail(dos_code::kZeroTransfer);
  std::size_t got = 0;
  if (int err = host::ReadFd(fd, buffer, static_cast<std::size_t>(count), got)) return failHost(err);
  // The bytes that were read stay in the buffer; the caller learns that there were fewer, but not
  // how many.
  if (got < static_cast<std::size_t>(count)) fail(dos_code::kShortRead);
}

void Dos::FileWrite(int handle, const char* buffer, int count) {
  clear();
  const int fd = hostFd(handle);
  if (fd < 0) return fail(dos_code::kInvalidHandle);
  if (count <= 0 || !buffer) return fail(dos_code::kZeroTransfer);
  std::size_t put = 0;
  int err = host::WriteFd(fd, buffer, static_cast<std::size_t>(count), put);
  if (put < static_cast<std::size_t>(count)) {
    const host::DosFault f = host::FaultFromErrno(err);
    // Only a critical fault keeps its own error; other short writes are reported as a full disk.
    if (err && f.critical) return failHost(err);
    return fail(dos_code::kDiskFull);
  }
}

std::int64_t Dos::HandleSize(int handle) {
  clear();
  const int fd = hostFd(handle);
  if (fd < 0) {
    fail(dos_code::kInvalidHandle);
    return -1;
  }
  std::uint64_t size = 0;
  if (int err = host::FdSize(fd, size)) {
    failHost(err);
    return -1;
  }
  return static_cast<std::int64_t>(size);
}

// --- Whole files ----------------------------------------------------------------

bool Dos::ReadTextFile(const std::string& name, std::string& contents) {
  clear();
  // Emptied at once, so a call that fails before the read does not leave the caller with old text.
  contents.clear();
  if (badName(name)) return false;
  ResolvedPath r = drives_.resolve(name, false, DriveMap::Want::kFile);
  // The comma runs fail, which returns nothing, and then yields false as the result.
  if (r.code) return fail(r.code), false;
  if (!r.exists || r.name.empty()) return fail(dos_code::kFileNotFound), false;
  if (r.entry.isDir) return fail(dos_code::kAccessDenied), false;
  int fd = -1;
  if (int err = host::OpenFile(r.hostPath(), host::OpenMode::ReadOnly, fd, r.root)) return failHost(err), false;
  std::uint64_t size = 0;
  int err = host::FdSize(fd, size);
  if (!err && size > kLargestWholeFile) {
    host::CloseFd(fd);
    // kNotEnoughMemory is already a service error number, so it bypasses the DOS code translation
    // in fail.
    return SetDosError(service_error::kNotEnoughMemory), false;
  }
  if (!err) {
    contents.resize(size);
    std::size_t got = 0;
    err = host::ReadFd(fd, contents.data(), contents.size(), got);
    // The file may have become shorter since its size was taken; this cuts off the unread zero
    // bytes.
    contents.resize(got);
  }
  host::CloseFd(fd);
  if (err) return failHost(err), false;
  return true;
}

// On success r describes the target for the caller to open or replace. The call to clear also
// resets the backup flag, so it must come before any backup check.
bool Dos::resolveWritableFile(const std::string& name, ResolvedPath& r) {
  clear();
  if (badName(name)) return false;
  r = drives_.resolve(name, false, DriveMap::Want::kFile);
  if (r.code) return fail(r.code), false;
  if (r.name.empty() || HasWildcards(r.name)) return fail(dos_code::kPathNotFound), false;
  if ((r.exists && (r.entry.isDir || r.entry.readOnly)) || r.blocked) return fail(refineAccess(r)), false;
  return true;
}

bool Dos::WriteTextFile(const std::string& name, std::string_view contents, bool waitForDisk,
                        const std::string& backupName, const std::string& likeName) {
  return writeTextFile(name, contents, waitForDisk, backupName, likeName, false);
}

bool Dos::WriteNewTextFile(const std::string& name, std::string_view contents, const std::string& likeName) {
  return writeTextFile(name, contents, true, {}, likeName, true);
}

bool Dos::writeTextFile(const std::string& name, std::string_view contents, bool waitForDisk,
                        const std::string& backupName, const std::string& likeName, bool newOnly) {
  ResolvedPath r;
  if (!resolveWritableFile(name, r)) return false;
  // An early refusal that saves the work of writing. A file that appears later is caught by
  // newOnly in ReplaceFile.
  if (newOnly && r.exists) return fail(dos_code::kExists), false;
  std::string backupPath;
  // Without an old file there is nothing to back up, so the backup name is not even checked.
  if (!backupName.empty() && r.exists) {
    // The backup name must be free, or hold a file that may be deleted.
    backupFailed_ = true;
    // The flag was raised beforehand so that each refusal in this block counts as a backup
    // failure; it is lowered again once the name has passed.
    if (badName(backupName)) return false;
    const ResolvedPath b = drives_.resolve(backupName, false, DriveMap::Want::kFile);
    if (b.code) return fail(b.code), false;
    if (b.name.empty() || HasWildcards(b.name)) return fail(dos_code::kPathNotFound), false;
    // The backup is made by moving the old file, which has to stay within one drive.
    if (b.drive != r.drive) return fail(dos_code::kNotSameDevice), false;
    if (b.exists && (b.entry.isDir || b.entry.readOnly)) return fail(dos_code::kAccessDenied), false;
    // Another spelling of the file itself, or a file that is a link to its
    // backup: moving the file onto its backup name would leave neither text.
    // (A hard link, or a backup name that links to the file, is fine: the
    // move leaves the old text under the backup name.)
    const bool sameName = b.hostPath() == r.hostPath();
    const bool linkToBackup = r.entry.isLink && !b.entry.isLink && host::SameFile(r.hostPath(), b.hostPath());
    if (b.exists && (sameName || linkToBackup)) return fail(dos_code::kAccessDenied), false;
    backupFailed_ = false;
    backupPath = b.hostPath();
  }
  std::string likePath;
  // A likeName that is too long or leads nowhere is ignored; it does not fail the write.
  if (!likeName.empty() && likeName.size() <= 64) {
    const ResolvedPath like = drives_.resolve(likeName, false, DriveMap::Want::kFile);
    if (like.code == 0 && like.exists && !like.blocked) likePath = like.hostPath();
  }
  const host::Flush flush = waitForDisk ? host::Flush::ToDisk : host::Flush::Lazy;
  bool atBackup = false;
  const host::ReplaceOptions options{.backup = backupPath, .like = likePath, .within = r.root, .newOnly = newOnly};
  if (int err = host::ReplaceFile(r.hostPath(), contents, flush, options, &atBackup)) {
    // Tells three failures apart: one at the backup step, which raises the flag again; a name
    // taken while a new file was being written; and any other, read as a failure to create.
    if (atBackup) {
      failHost(err);
      backupFailed_ = true;
    } else if (newOnly && host::NameTaken(r.hostPath())) {
      fail(dos_code::kExists);
    } else {
      failCreate(err, r, false);
    }
    return false;
  }
  return true;
}

bool Dos::AppendTextFile(const std::string& name, std::string_view contents) {
  ResolvedPath r;
  if (!resolveWritableFile(name, r)) return false;
  int fd = -1;
  if (int err = host::OpenFile(r.hostPath(), host::OpenMode::Append, fd, r.root)) return failCreate(err, r, false), false;
  std::size_t put = 0;
  int err = host::WriteFd(fd, contents.data(), contents.size(), put);
  int closeErr = host::CloseFd(fd);
  // The file is closed even after a failed write, and the write's error wins because it came
  // first.
  if (err || closeErr) return failHost(err ? err : closeErr), false;
  return true;
}

// Neither clears nor sets the error number, so the result of the previous service can still be
// read. Existence is not checked: a name that resolves gives a path even when no file is there.
std::string Dos::HostPathOf(const std::string& name) {
  if (name.empty()) return {};
  ResolvedPath r = drives_.resolve(name);
  if (r.code || r.blocked) return {};
  return r.hostPath();
}

}  // namespace ks
