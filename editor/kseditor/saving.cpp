// Saving the text, with or without a backup copy of the old file.
#include "editor/kseditor/saving.h"

#include "console/dos/dos_errors.h"
#include "editor/kseditor/error_texts.h"
#include "editor/kseditor/editor_shell.h"

namespace ks {

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string withExtension(const std::string& fileName, const std::string& extension) {
  const std::size_t dot = fileName.find('.', LastComponentStart(fileName));
  if (dot == std::string::npos) return fileName + "." + extension;
  return fileName.substr(0, dot + 1) + extension;
}

}  // namespace

std::size_t LastComponentStart(const std::string& fileName) {
  const std::size_t separator = fileName.find_last_of("\\:");
  return separator == std::string::npos ? 0 : separator + 1;
}

std::string BackupName(const std::string& fileName) { return withExtension(fileName, "BAK"); }

std::string KeptCopyName(const std::string& fileName, int n) {
  if (n == 0) return withExtension(fileName, "SAV");
  const char number[] = {'S', static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), '\0'};
  return withExtension(fileName, number);
}

bool EditorShell::currentDriveReady() {
  Dos& dos = con_.dos;
  if (dos.DriveReady("")) return true;
  // A current folder the user may not write in (or a full one) is no drive
  // trouble: the drive box would come back on every save and every quit.
  // The save goes on and reports its own failure, if any.
  switch (dos.LastDosError()) {
    case service_error::kIoError:
    case service_error::kDeviceUnavailable:
    case service_error::kPermissionDenied:  // a write-protected disk
    case service_error::kDiskNotReady:
    case service_error::kDiskMediaError:
    case service_error::kInvalidDrive: return false;
    default: return true;
  }
}

bool EditorShell::SaveFile(bool backup) {
  Dos& dos = con_.dos;
  if (!currentDriveReady()) {
    DriveBox();
    CloseMessageBox();
    return false;
  }
  std::string bak;
  // A .BAK file is its own backup name: saving replaces it and no backup
  // remains. The write makes the backup only when the file is there, so the
  // name is given even when a folder that cannot be listed hides the file.
  if (backup && !sameNameIgnoringCase(BackupName(fileName_), fileName_)) bak = BackupName(fileName_);
  // The old file takes its backup name (and the old backup goes) only once
  // the new text is on the disk: a save that fails changes no file.
  fastFile_.SaveLines(fileName_, lines_, bak);
  if (dos.LastFailureWasBackup()) {
    ErrorMessageBox(boxLine("Cannot make the backup ", bak, " !!"),
                    "Reason: " + DosErrorText(dos.LastDosError()) + ".  Nothing was saved.", false);
    CloseMessageBox();
    return false;
  }
  if (dos.LastDosFailed()) {
    ErrorMessageBox(boxLine("Cannot save ", fileName_, " !!"),
                    "Reason: " + DosErrorText(dos.LastDosError()) + ".  The text is kept.", false);
    CloseMessageBox();
    return false;
  }
  savedImage_ = TextImage(lines_);
  return true;
}

}  // namespace ks
