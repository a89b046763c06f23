#include "editor/kseditor/editor_shell.h"

#include <utility>

namespace ks {

EditorShell::EditorShell(Console& con, std::string commandTail)
    : con_(con), engine_(con), fastFile_(con.dos), rawTail_(std::move(commandTail)) {}

EditorExit EditorShell::run() {
  // The handler goes with this run, also when a test's input runs out.
  struct EndHandler {
    Machine& machine;
    ~EndHandler() { machine.setEndHandler(nullptr); }
  } endHandler{con_.machine};
  con_.machine.setEndHandler([this](int signal) { endRequested(signal); });
  try {
    startUp();
    for (;;) {
      loopEntry();
      mainLoop();
    }
  } catch (const ProgramEnd&) {
  }
  // The program is ending already: a signal that comes now ends it at once
  // (the terminal put back first), as it did before the handler was set.
  con_.machine.setEndHandler(nullptr);
  endProgram();
  if (cl_.menuReturn && ended_.signal == 0) ended_.stuffedKeys = "KS /L\r";
  return ended_;
}

void EditorShell::endProgram() {
  con_.mouse.MouseHide();
  con_.indicators.ClockDisplay(1, 70, colours_.CommandLineColor, 0);
  con_.indicators.LockKeyDisplay(rec_.ScreenRows, 72, colours_.ProgramColor, colours_.CommandLineColor, 0);
  // The text, the undo copy and the menu texts go with the shell object.
  con_.screen.SetColour(7, 0);
  con_.screen.ClearScreen();
  // The batch compile step for "/C" comes here once it exists.
  // Nobody is there to take keys after a forced end.
  if (cl_.menuReturn && ended_.signal == 0) con_.keyboard.StuffKeys("KS /L\r");
}

std::string EditorShell::currentDriveLetter() {
  return std::string(1, static_cast<char>(con_.dos.DriveCurrent()));
}

}  // namespace ks
