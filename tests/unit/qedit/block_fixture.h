#pragma once
// The engine fixture driven the way a user and the shell drive it: a key is
// queued on the keyboard, the engine reads and examines it at the end of a
// call, and the shell passes the returned key back on the next call.
#include <string>

#include "console/keyboard.h"
#include "engine_fixture.h"

namespace ks::test {

class BlockTest : public EngineTest {
 protected:
  BlockTest() { vc.con.mouse.MouseReset(); }

  // One call of the shell's main loop: the key returned last is passed back.
  void Cycle() {
    action = 3;
    engine.QEdit(lines, key, action, rec);
  }
  // The user presses an extended key (with or without Shift) once the key
  // before it was handled (so that the arrow keys' repeat does not take it):
  // the engine reads and examines it, and it is left in `key`.
  void User(int scan, bool shift = false) {
    Settle();
    vc.backend.pushExtended(static_cast<std::uint8_t>(scan), shift);
    Cycle();
  }
  void UserKey(char c, bool shift = false) {
    Settle();
    vc.backend.pushKey(static_cast<std::uint8_t>(c), 0, shift);
    Cycle();
  }
  void User(int scan, int times, bool shift) {
    for (int i = 0; i < times; ++i) User(scan, shift);
  }
  // The engine handles the key returned last; nothing new arrives.
  void Settle() { Cycle(); }

  // Puts the cursor at (line, col) through the record, as the shell may.
  void At(int line, int col) {
    rec.CurLine = static_cast<std::int16_t>(line);
    rec.CurCol = static_cast<std::int16_t>(col);
    key.clear();
    Cycle();
  }

  BlockBounds PasteSource() const { return {rec.BlkLine1, rec.BlkCol1, rec.BlkLine2, rec.BlkCol2, rec.ColBlock != 0}; }
  // Screen cell of text (line, col) in the window.
  int AttrAt(int line, int col) const {
    return vc.attr(rec.Top + line - rec.TopLine, rec.Left + col - rec.LeftCol);
  }
};

}  // namespace ks::test
