// Start-up: program directory, settings, command line, screen, and the
// check and load of the file to edit.
#include "console/dos/dos_errors.h"
#include "editor/kseditor/error_texts.h"
#include "editor/kseditor/editor_shell.h"

namespace ks {

namespace {

// Texts of the file commands menu, each 27 characters wide.
const std::array<const char*, 7> kMenuTexts = {
    " Save with backup and quit ", " Save and continue editing ", " Save and quit             ", "",
    " Return to editing         ", "",                            " Quit without saving       "};

constexpr int kLargestFile = 25000;
constexpr int kNewFileLines = 1000;
constexpr int kSpareLines = 200;

bool endsWithBinaryExtension(const std::string& name) {
  if (name.size() < 3) return false;
  const std::string last3 = name.substr(name.size() - 3);
  return last3 == "EXE" || last3 == "COM";
}

// After a search that found no file: whether the answer means the name is
// free (no such file, folder or drive, or a drive without a disk) rather
// than that the search itself failed.
bool searchFoundNoFile(int error) {
  switch (error) {
    case 0:
    case service_error::kFileNotFound:
    case service_error::kPathNotFound:
    case service_error::kInvalidDrive:
    case service_error::kDiskNotReady:
    case service_error::kDeviceUnavailable: return true;
    default: return false;
  }
}

}  // namespace

void EditorShell::startUp() {
  for (std::size_t i = 0; i < kMenuTexts.size(); ++i) menuTexts_[i] = kMenuTexts[i];
  con_.keyboard.FlushKeys();
  findProgramDirectory();
  ReadColours();
  ReadSettings();
  readCommandLine();
  SetUpScreen();
  signature_ = TakeSignature(currentSettings(false));
  rec_.TabSize = 4;
  rec_.Framed = -1;
  action_ = 1;
  if (pointerFileFailed_) {
    errorKind_ = kBadName;  // the frame shows no name
    DrawScreenFrame();
    ErrorMessageBox(boxLine("Cannot read the file name from ", pointerPath_, " !!"),
                    "Start the editor with a file name instead.", true);
    throw ProgramEnd{};
  }
  checkAndLoad();
}

void EditorShell::findProgramDirectory() {
  const std::string path = con_.dos.ProgramPath();
  const std::size_t slash = path.rfind('\\');
  programDir_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  settingsPath_ = programDir_ + "KSEDITOR.INI";
  coloursPath_ = programDir_ + "KS.INI";
  compilerPath_ = programDir_ + "BAT2EXEC.COM";
  pointerPath_ = programDir_ + "KS.PTR";
}

void EditorShell::readCommandLine() {
  cl_ = ParseCommandLine(rawTail_);
  if (cl_.plain) DefaultSettings();
  if (!cl_.menuReturn) {
    fileName_ = cl_.fileName;
    return;
  }
  std::vector<std::string> pointer;
  if (!readIniLines(pointerPath_, pointer) || pointer.empty()) {
    pointerFileFailed_ = true;
    return;
  }
  fileName_ = FirstInputItem(pointer.front());
}

void EditorShell::checkAndLoad() {
  errorKind_ = kNoError;
  if (!con_.dos.ValidFileName(fileName_)) {
    errorKind_ = kBadName;
    DrawScreenFrame();
    return;
  }
  if (endsWithBinaryExtension(fileName_)) {
    errorKind_ = kBinary;
    DrawScreenFrame();
    return;
  }
  DrawScreenFrame();
  if (!con_.dos.FileExists(fileName_)) {
    // A folder that could not be searched says nothing about the file: an
    // empty text saved later would replace a file that is there.
    if (!searchFoundNoFile(con_.dos.LastDosError())) {
      errorKind_ = kLoadFailed;
      loadError_ = DosErrorText(con_.dos.LastDosError());
      return;
    }
    rec_.ArraySize = kNewFileLines;
    lines_.assign(kNewFileLines + 1, std::string());
    undo_ = lines_;
    savedImage_.clear();
    return;
  }
  const std::int64_t size = con_.dos.FileSize(fileName_);
  if (size < 0) {
    errorKind_ = kLoadFailed;
    loadError_ = DosErrorText(con_.dos.LastDosError());
    return;
  }
  if (size > kLargestFile) TooLargeBox();
  loadFile(size);
}

void EditorShell::loadFile(std::int64_t size) {
  int count = fastFile_.LoadFileBuffer(fileName_);
  int error = con_.dos.LastDosError();
  // An empty file is an empty text, not a failure.
  if (error == service_error::kInputPastEnd && size == 0) {
    error = 0;
    count = 0;
  }
  if (error != 0) {
    errorKind_ = kLoadFailed;
    loadError_ = DosErrorText(error);
    return;
  }
  rec_.ArraySize = static_cast<std::int16_t>(count + kSpareLines);
  lines_.assign(static_cast<std::size_t>(rec_.ArraySize) + 1, std::string());
  if (count > 0) {
    fastFile_.LinesFromBuffer(lines_);
    if (con_.dos.LastDosFailed()) {
      errorKind_ = kLoadFailed;
      loadError_ = DosErrorText(con_.dos.LastDosError());
      lines_ = LineArray();
      return;
    }
  }
  TakeSnapshot();
  savedImage_ = TextImage(lines_);
}

}  // namespace ks
