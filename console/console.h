#pragma once
// Everything a program of this system uses from the console library, in one
// object per run: the machine and the services built on it. Tests create a
// fresh one on the virtual back end.
#include "console/dos/dos.h"
#include "console/indicators.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/platform/backend.h"
#include "console/platform/machine.h"
#include "console/screen.h"

namespace ks {

class Console {
 public:
  // Drives, printer and DOS version from `dosConfig`; a program takes it
  // from its environment (DosConfig::FromEnvironment).
  Console(Backend& backend, const DosConfig& dosConfig)
      : machine(backend), screen(machine), keyboard(machine), mouse(machine), indicators(machine), dos(dosConfig) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Machine machine;
  Screen screen;
  Keyboard keyboard;
  Mouse mouse;
  Indicators indicators;
  Dos dos;
};

}  // namespace ks
