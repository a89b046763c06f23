// kseditor: takes the terminal, runs the editor, and at the end hands the
// keys it left ("KS /L" and Enter under "/L") to whatever reads the
// terminal next.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/platform/host_process.h"
#include "console/platform/terminal_backend.h"
#include "console/platform/terminal_signals.h"
#include "editor/kseditor/editor_shell.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  std::string why;
  std::unique_ptr<ks::TerminalBackend> backend = ks::TerminalBackend::open(0, 1, why);
  if (!backend) {
    std::fprintf(stderr, "kseditor: %s\n", why.c_str());
    return 1;
  }
  ks::Console con(*backend, ks::DosConfig::FromEnvironment());
  ks::EditorShell shell(con, tail);
  const ks::EditorExit exit = shell.run();
  // A signal or a hang-up may also come after the program's last poll
  // (while the last save waits for the disk): it ends the program too.
  const int signal = exit.signal != 0 ? exit.signal : backend->endRequested();
  if (signal != 0) {
    // Say where unsaved text went (to a terminal that may be gone), and
    // leave no keys behind; then end as the signal would.
    backend->restore();
    if (!exit.keptCopy.empty())
      std::fprintf(stderr, "kseditor: the text had unsaved changes; they are kept in %s\n", exit.keptCopy.c_str());
    else if (exit.copyFailed)
      std::fprintf(stderr, "kseditor: the text had unsaved changes, and no copy of it could be written\n");
    ks::TerminalSignals::endBy(signal);
  }
  // Where the system refuses to put keys into the terminal's input, the
  // command they spell runs here, on the restored terminal, and the editor
  // ends once it has finished.
  con.keyboard.HandKeysToHost([&](const std::string& command) {
    backend->restore();
    ks::RunCommandLine(command);
  });
  backend->restore();
  return 0;
}
