// When the program has to end without the user's word (the terminal hung
// up, or a signal such as SIGTERM came): a text with changes that were not
// saved is written to a copy beside the file, never over an existing file.
#include "editor/kseditor/editor_shell.h"
#include "editor/kseditor/saving.h"

namespace ks {

void EditorShell::endRequested(int signal) {
  ended_.signal = signal;
  if (windowOpened_) keepUnsavedText();
  throw ProgramEnd{};
}

void EditorShell::keepUnsavedText() {
  Dos& dos = con_.dos;
  const std::string image = TextImage(lines_);
  std::string onDisk;
  const bool read = dos.ReadTextFile(fileName_, onDisk);
  if (read ? onDisk == image : image.empty()) return;  // nothing unsaved
  // Beside the file, or else in the program's own folder; an existing file
  // is never written over.
  const std::size_t componentStart = fileName_.find_last_of("\\:");
  const std::string baseName = componentStart == std::string::npos ? fileName_ : fileName_.substr(componentStart + 1);
  for (const std::string& name : {fileName_, programDir_ + baseName}) {
    for (int n = 0; n < kKeptCopyNames; ++n) {
      const std::string copy = KeptCopyName(name, n);
      if (dos.FileExists(copy)) continue;
      if (dos.WriteTextFile(copy, image)) {
        ended_.keptCopy = copy;
        return;
      }
      break;
    }
  }
  ended_.copyFailed = true;
}

}  // namespace ks
