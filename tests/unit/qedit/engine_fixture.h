#pragma once
// A fresh engine on a virtual console, with a line array and a record, and
// helpers to open the window and pass keys the way the shell does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "editor/qedit/qedit.h"
#include "support/virtual_console.h"

namespace ks::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    rec.Rows = 20;
    rec.Cols = 60;
    rec.ScreenRows = 25;
    rec.TabSize = 8;
    rec.TextAttr = 0x1E;
    rec.Framed = -1;
    rec.MousePresent = -1;
    rec.InsertMode = -1;
  }

  // Lines 1.. of the text, in an array with `size` elements in all.
  void Load(std::initializer_list<std::string> text, int size = 50) {
    lines.assign(static_cast<std::size_t>(size), std::string());
    int n = 1;
    for (const std::string& s : text) lines[static_cast<std::size_t>(n++)] = s;
  }

  // Puts the cursor where the window's corner goes and opens it.
  void Open(int row = 2, int col = 1) {
    vc.con.screen.Locate(row, col);
    action = 1;
    key.clear();
    engine.QEdit(lines, key, action, rec);
  }

  // Hands one key to the engine as the shell's main loop does.
  void Press(const std::string& k) {
    key = k;
    action = 3;
    engine.QEdit(lines, key, action, rec);
  }
  void Press(int scan, int times) {
    for (int i = 0; i < times; ++i) Press(ExtendedKey(scan));
  }
  void Type(const std::string& text) {
    for (char c : text) Press(std::string(1, c));
  }
  void Refresh(int code = 2) {
    action = code;
    key.clear();
    engine.QEdit(lines, key, action, rec);
  }

  const std::string& Line(int n) const { return lines[static_cast<std::size_t>(n)]; }
  std::vector<std::string> Text() const {
    std::vector<std::string> out;
    for (int n = 1; n <= rec.LastLine; ++n) out.push_back(lines[static_cast<std::size_t>(n)]);
    return out;
  }

  // The text area as a full repaint would show it: characters and colours.
  // Returns the first row that differs, or 0.
  int TextAreaMismatch() const {
    for (int i = 0; i < rec.Rows; ++i) {
      const int line = rec.TopLine + i;
      const std::string s = line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : "";
      for (int j = 0; j < rec.Cols; ++j) {
        const int row = rec.Top + i, col = rec.Left + j;
        if (row > vc.con.machine.video.rows() || col > 80) continue;
        const int pos = rec.LeftCol + j;
        const char want = pos <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos - 1)] : ' ';
        if (vc.ch(row, col) != static_cast<std::uint8_t>(want) || vc.attr(row, col) != rec.TextAttr) return row;
      }
    }
    return 0;
  }

  VirtualConsole vc;
  QEditEngine engine{vc.con};
  LineArray lines;
  EditRecord rec;
  std::string key;
  int action = 1;
};

}  // namespace ks::test
