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
  if (image == savedImage_) return;  // nothing changed since the load or the last save
  std::string onDisk;
  if (dos.ReadTextFile(fileName_, onDisk) && onDisk == image) return;  // the file holds it already
  // Beside the file, or else in the program's own folder. A name that is
  // taken is passed over: an existing file is never written over, and a
  // folder of that name makes the write fail.
  const std::string baseName = fileName_.substr(LastComponentStart(fileName_));
  for (const std::string& name : {fileName_, programDir_ + baseName}) {
    for (int n = 0; n < kKeptCopyNames; ++n) {
      const std::string copy = KeptCopyName(name, n);
      // A name whose folder could not be searched may be taken too.
      if (dos.FileExists(copy) || dos.LastDosFailed()) continue;
      // No more open to others than the file whose text it keeps; and new,
      // even when another program (another editor of the same file, ended
      // by the same hang-up) takes the name meanwhile.
      if (dos.WriteNewTextFile(copy, image, fileName_)) {
        ended_.keptCopy = copy;
        return;
      }
    }
  }
  ended_.copyFailed = true;
}

}  // namespace ks
