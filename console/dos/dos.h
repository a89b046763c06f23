#pragma once
// Disk, file and printer services on drives that are host folders.
//
// No service stops the program, prints anything or waits: each gives a plain
// result and leaves a service error number (0 for success) that the caller
// reads with LastDosFailed / LastDosError right after the call. Names are DOS
// paths ("C:\BATCH\MENU.BAT", relative ones from the current directory of
// their drive); an empty name or one longer than 64 characters fails with 64
// before the disk is touched. Truth values are -1 / 0.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos/dos_config.h"
#include "console/dos/drive_map.h"
#include "console/platform/host_printer.h"

namespace ks {

class Dos {
 public:
  explicit Dos(const DosConfig& config);
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;
  ~Dos();

  // --- The service error number ---------------------------------------------
  int LastDosFailed() const { return error_ != 0 ? -1 : 0; }
  int LastDosError() const { return error_; }
  void SetDosError(int number) {
    error_ = number;
    backupFailed_ = false;
  }

  // --- Files by name ----------------------------------------------------------
  // -1 when a file (not a directory) matches name (wildcards allowed); a
  // missing file is no error, a missing directory is (76).
  int FileExists(const std::string& name);
  // Size of the first matching file; -1 and 53 when there is none.
  std::int64_t FileSize(const std::string& name);
  // Creates the file, or truncates an existing one to 0 bytes.
  void FileCreate(const std::string& name);
  void FileDelete(const std::string& name);
  // Renames or moves within one drive; an existing new name gives 58.
  void FileRename(const std::string& oldName, const std::string& newName);
  // Copies source to destination through `buffer` (more than 64
  // characters; its length is the chunk size). stage: 0 the buffer, 1 the
  // source, 2 the destination (also after success). A failed copy leaves an
  // existing destination as it was and no partial file behind.
  void FileCopy(const std::string& source, const std::string& destination, std::string& buffer, int& stage);
  // Lines of a text file: CR count, plus one for a last line without a line
  // end. buffer (at least 256 characters) sets the chunk size. -1 on failure.
  int FileLineCount(const std::string& name, std::string& buffer);

  // --- Directory searches (attributes: files only; directories only) ---------
  int FileCount(const std::string& pattern);
  // Matching names as consecutive 12-character blank-padded records (a
  // longer host name is cut to 12); none found gives 53.
  void FileNames(const std::string& pattern, std::string& table);
  int DirCount(const std::string& pattern);
  void DirNames(const std::string& pattern, std::string& table);
  // The same searches with the names whole.
  std::vector<std::string> FileNameList(const std::string& pattern);
  std::vector<std::string> DirNameList(const std::string& pattern);

  // --- Files by handle (handles 0-4 are the standard devices) ----------------
  // Opens an existing file for reading and writing; handle -1 on failure.
  void FileOpen(const std::string& name, int& handle);
  void FileClose(int handle);
  // Short read: 62; short write: 61; a count of 0: 83.
  void FileRead(int handle, char* buffer, int count);
  void FileWrite(int handle, const char* buffer, int count);
  std::int64_t HandleSize(int handle);

  // --- Directories and drives --------------------------------------------------
  void DirMake(const std::string& path);
  void DirChange(const std::string& path);
  // "\" followed by the current directory of the drive ("" = current drive).
  std::string DirCurrent(const std::string& drive);
  int DriveCurrent();
  void DriveSet(const std::string& drive);
  int DriveLast();
  // -1 when a file (LIKE-WOW.MAN) can be created and deleted in the drive's
  // current directory.
  int DriveReady(const std::string& drive);
  // Free bytes, capped to what a signed 32-bit count holds.
  std::int64_t DriveFree(const std::string& drive);
  int DosVersion();
  // "C:\DIR\PROGRAM" of the running program; a program outside every drive
  // sees its own folder as drive Z:.
  std::string ProgramPath() const { return programPath_; }
  int ValidFileName(const std::string& name) const;

  // --- Printer ----------------------------------------------------------------
  // result: -1 when every character went out, otherwise how many did
  // (modulo 256). An empty text sends nothing and gives -1.
  void PrinterWrite(int printer, std::string_view text, int& result);
  // The console layer's printer output: text and CR LF; false on failure.
  bool PrinterLine(std::string_view text);
  // Ends the print job (a spooler command gets its job now); false when the
  // spooler command failed.
  bool PrinterEndJob();

  // --- The console layer's whole-file statements ---------------------------------
  // Reads a whole file. Sets the service error number; a file of more than
  // 16 MB gives 7 (not enough memory).
  bool ReadTextFile(const std::string& name, std::string& contents);
  // Replaces (or creates) a file with `contents`; a failure leaves the old
  // file byte for byte. A read-only file is refused (87). Without
  // `waitForDisk` the new file is not flushed before the call returns (for
  // settings, which a crash could only set back to their defaults). With a
  // `backupName`, an old file takes that name once the new text is on the
  // disk, replacing a file of that name; LastFailureWasBackup then tells a
  // failure on the way there (the file itself stays as it was). A new file
  // is no more open to others than the file `likeName` (a copy of its text).
  bool WriteTextFile(const std::string& name, std::string_view contents, bool waitForDisk = true,
                     const std::string& backupName = {}, const std::string& likeName = {});
  // The same for a file that must be new: a name that is taken, even by a
  // file made while this one was written, is refused (58) and left alone.
  bool WriteNewTextFile(const std::string& name, std::string_view contents, const std::string& likeName = {});
  bool LastFailureWasBackup() const { return error_ != 0 && backupFailed_; }
  // Appends to a file, creating it when missing.
  bool AppendTextFile(const std::string& name, std::string_view contents);
  // The host path a DOS name leads to (for starting outside programs);
  // empty when it leads nowhere.
  std::string HostPathOf(const std::string& name);

  DriveMap& drives() { return drives_; }

 private:
  void clear() {
    error_ = 0;
    backupFailed_ = false;
  }
  void fail(int dosCode);
  void failHost(int err);
  // A failure to create at r: a missing folder is 76; with `refine`, access
  // denied is refined by what stands at the name.
  void failCreate(int err, const ResolvedPath& r, bool refine);
  bool badName(const std::string& name);
  // Clears the error number and resolves a file to be written whole or
  // appended to; false (with the error set) when it cannot be.
  bool resolveWritableFile(const std::string& name, ResolvedPath& r);
  bool writeTextFile(const std::string& name, std::string_view contents, bool waitForDisk,
                     const std::string& backupName, const std::string& likeName, bool newOnly);
  // Access denied refined by what stands at the name (Create, DirMake,
  // DriveReady): nothing 22, a read-only file 32, else 5.
  int refineAccess(const ResolvedPath& r) const;
  // Files or directories matching a search pattern; false when the path fails.
  bool search(const std::string& pattern, bool dirs, std::vector<host::Entry>& out);
  void namesTable(const std::vector<host::Entry>& found, std::string& table);
  // The searches behind FileCount/DirCount, FileNames/DirNames and
  // FileNameList/DirNameList.
  int entryCount(const std::string& pattern, bool dirs);
  void entryTable(const std::string& pattern, bool dirs, std::string& table);
  std::vector<std::string> entryList(const std::string& pattern, bool dirs);
  int driveIndex(const std::string& drive) const;  // -1 when no letter
  // Whether the folder of the DOS path `dosFile` is the host folder that
  // holds `hostFile`.
  bool leadsBackTo(const std::string& dosFile, const std::string& hostFile) const;
  int hostFd(int handle) const;

  DosConfig config_;
  DriveMap drives_;
  int error_ = 0;
  bool backupFailed_ = false;  // the last error came while making a backup
  std::map<int, int> handles_;  // DOS handle -> host descriptor
  std::string programPath_;
  std::unique_ptr<host::Printer> printer_;
};

}  // namespace ks
