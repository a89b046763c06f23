#pragma once
// Everything a program of this system uses from the console library, in one
// object per run: the machine and the services built on it. Tests create a
// fresh one on the virtual back end.
#include "console/dos.h"
#include "console/indicators.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/platform/backend.h"
#include "console/platform/machine.h"
#include "console/screen.h"

namespace ks {

class Console {
 public:
  explicit Console(Backend& backend)
      : machine(backend), screen(machine), keyboard(machine), mouse(machine), indicators(machine) {}
  // Drives, printer and DOS version from `dosConfig` instead of the environment.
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
