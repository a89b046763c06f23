// Random editing runs: keys, block keys and the mouse on a small text in
// windows of several sizes, with and without word wrap, saved now and then.
// The file written must always be the text the editor holds; quitting
// without saving leaves the file alone; a hang-up keeps exactly the unsaved
// text in a copy, from whatever state the editor is in.
#include <csignal>
#include <random>

#include "editor/fastfile/fastfile.h"
#include "tests/program/editor_fixture.h"

namespace ks::test {
namespace {

enum class Kind { kKey, kMouse, kPause, kSave, kLiteral };
struct Event {
  Kind kind;
  int a = 0, b = 0, c = 0;  // key: ascii, scan, shift; mouse: row, col, buttons; literal: ascii
};
enum class Ending { kQuit, kSaveAndQuit, kHangUp };
struct Script {
  std::string settings;  // KSEDITOR.INI, empty for none
  std::string original;  // T.TXT, empty for a new file
  std::vector<Event> events;
  Ending ending = Ending::kQuit;
  int stateAtHangUp = 0;  // what the editor is doing when the terminal goes
};

Script makeScript(unsigned seed, int events) {
  std::mt19937 g(seed);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  Script s;
  if (rnd(0, 2) != 0) {
    const int widths[] = {78, 40, 20, 12};
    const int rows[] = {21, 10, 5, 3};
    const int wraps[] = {0, 65, 20, 30, 10, 1, 255};
    s.settings = "[Kestra Editor Initialization File]\r\nScreenMode=1\r\nWidth=" + std::to_string(widths[rnd(0, 3)]) +
                 "\r\nRows=" + std::to_string(rows[rnd(0, 3)]) + "\r\nWindowRow=" + std::to_string(rnd(2, 8)) +
                 "\r\nWindowCol=" + std::to_string(rnd(1, 20)) + "\r\nWordWrap=" + std::to_string(wraps[rnd(0, 6)]) +
                 "\r\n";
  }
  for (int i = rnd(0, 12); i > 0; --i) {
    std::string line;
    const int len = rnd(0, 3) == 0 ? rnd(0, 120) : rnd(0, 30);
    for (int k = 0; k < len; ++k) line += rnd(0, 4) == 0 ? ' ' : static_cast<char>(rnd('a', 'z'));
    s.original += line + "\r\n";
  }
  // As a save writes it: no empty lines at the end.
  while (s.original.size() >= 4 && s.original.compare(s.original.size() - 4, 4, "\r\n\r\n") == 0)
    s.original.resize(s.original.size() - 2);
  if (s.original == "\r\n") s.original.clear();

  auto key = [&](int ascii, int scan = 0, int shift = 0) { s.events.push_back({Kind::kKey, ascii, scan, shift}); };
  const int cursorKeys[] = {71, 72, 73, 75, 77, 79, 80, 81, 115, 116, 117, 119, 118, 132};
  for (int i = 0; i < events; ++i) {
    const int w = rnd(0, 99);
    if (w < 35) {
      key(rnd(0, 5) == 0 ? ' ' : rnd(33, 126));
    } else if (w < 40) {
      key(13);
    } else if (w < 45) {
      key(8);
    } else if (w < 47) {
      key(9);
    } else if (w < 50) {
      key(0, 83);  // Del
    } else if (w < 63) {
      key(0, cursorKeys[rnd(0, 13)]);
    } else if (w < 65) {
      key(25);  // Ctrl-Y
    } else if (w < 67) {
      key(14);  // Ctrl-N
    } else if (w < 69) {
      const int any[] = {13, 8, 9, 27, 25, 14, 16, 'x', 7, 255, 26, 10};
      s.events.push_back({Kind::kLiteral, any[rnd(0, 11)]});  // after Ctrl-P
    } else if (w < 78) {
      key(0, cursorKeys[rnd(0, 9)], 1);  // marking
    } else if (w < 80) {
      key(0, 83, 1);  // Shift-Del
    } else if (w < 82) {
      key(0, 82, 1);  // Shift-Ins
    } else if (w < 83) {
      key(0, 146);  // Ctrl-Ins
    } else if (w < 84) {
      key(rnd(0, 1) ? '.' : '0', 0, 1);  // keypad with Shift
    } else if (w < 85) {
      key(0, 82);  // Ins
    } else if (w < 87) {
      key(0, 15);  // Shift-Tab
    } else if (w < 93) {
      // A press, perhaps a drag, and the release anywhere between the top
      // line and the key bar: text, frame, scroll bars, corners, margin.
      int row = rnd(2, 24), col = rnd(1, 80);
      s.events.push_back({Kind::kMouse, row, col, 1});
      for (int m = rnd(0, 3); m > 0; --m) {
        row = std::clamp(row + rnd(-6, 6), 2, 24);
        col = std::clamp(col + rnd(-20, 20), 1, 80);
        s.events.push_back({Kind::kMouse, row, col, 1});
      }
      s.events.push_back({Kind::kMouse, row, col, 0});
    } else if (w < 96) {
      s.events.push_back({Kind::kPause});
    } else {
      s.events.push_back({Kind::kSave});
    }
  }
  s.ending = static_cast<Ending>(rnd(0, 2));
  s.stateAtHangUp = rnd(0, 6);
  return s;
}

// Runs a script; returns what went wrong, "" when nothing did.
std::string runScript(const Script& s) {
  EditorRun r;
  r.backend.setIdleAdvancesTime(true);
  if (!s.settings.empty()) writeFile(r.ks() / "KSEDITOR.INI", s.settings);
  if (!s.original.empty()) writeFile(r.file("T.TXT"), s.original);
  std::string saved = s.original;  // what the file holds
  std::string problems;
  bool savePending = false;
  std::size_t arraySize = 0;
  const auto checkSave = [&] {
    if (!savePending) return;
    savePending = false;
    const std::string text = TextImage(r.shell->lines());
    const std::string disk = readFile(r.file("T.TXT"));
    if (disk != text) problems += "saved " + testing::PrintToString(disk) + " for " + testing::PrintToString(text) + "\n";
    saved = text;
  };
  const auto checkArray = [&] {
    const LineArray& lines = r.shell->lines();
    if (arraySize == 0) arraySize = lines.size();
    if (lines.size() != arraySize) problems += "the line array changed its size\n";
    const int last = r.shell->record().LastLine;
    for (std::size_t i = static_cast<std::size_t>(std::max(last + 1, 1)); i < lines.size(); ++i)
      if (!lines[i].empty()) {
        problems += "line " + std::to_string(i) + " after the last line " + std::to_string(last) + " holds text\n";
        break;
      }
  };

  // The events go in batches; each batch waits until the editor is idle.
  std::vector<std::vector<Event>> batches(1);
  for (const Event& e : s.events) {
    batches.back().push_back(e);
    if (e.kind == Kind::kPause || e.kind == Kind::kSave) batches.emplace_back();
  }
  for (const auto& batch : batches) {
    r.steps.push_back([&, batch] {
      checkSave();
      checkArray();
      for (const Event& e : batch) {
        switch (e.kind) {
          case Kind::kKey:
            r.backend.pushKey(static_cast<std::uint8_t>(e.a), static_cast<std::uint8_t>(e.b), e.c != 0);
            break;
          case Kind::kMouse: r.backend.pushMouseCell(e.a, e.b, static_cast<std::uint8_t>(e.c)); break;
          case Kind::kPause: break;
          case Kind::kLiteral:
            r.backend.pushKey(16);
            r.backend.pushKey(static_cast<std::uint8_t>(e.a));
            break;
          case Kind::kSave:
            r.ext(scan_code::kF7);
            r.keys("c");  // save and continue editing
            savePending = true;
            break;
        }
      }
    });
  }
  r.steps.push_back([&] {
    checkSave();
    switch (s.ending) {
      case Ending::kQuit:
        r.ext(scan_code::kF7);
        r.keys("q");
        break;
      case Ending::kSaveAndQuit:
        r.ext(scan_code::kF7);
        r.keys("s");
        break;
      case Ending::kHangUp:
        switch (s.stateAtHangUp) {
          case 1: r.ext(scan_code::kF7); break;  // the file menu open
          case 2: r.backend.pushExtended(scan_code::kDown, true); break;  // marking
          case 3: r.backend.pushMouseCell(5, 10, 1); r.backend.pushMouseCell(7, 20, 1); break;  // a drag
          case 4: r.keys("\x10"); break;  // Ctrl-P waiting for its character
          case 5: r.ext(scan_code::kF7); r.keys("R"); break;  // back from the menu
          case 6: r.ext(59); break;  // the help screen
        }
        r.backend.pushEndRequest(SIGHUP);
        break;
    }
  });
  try {
    r.run("C:\\T.TXT");
  } catch (const std::exception& x) {
    return problems + "the run failed at step " + std::to_string(r.stepsRun) + ": " + x.what();
  }
  if (r.stepsRun != r.steps.size()) problems += "ended early, at step " + std::to_string(r.stepsRun) + "\n";
  const std::string text = TextImage(r.shell->lines());
  const std::string disk = fs::exists(r.file("T.TXT")) ? readFile(r.file("T.TXT")) : "";
  switch (s.ending) {
    case Ending::kQuit:
      if (disk != saved) problems += "quitting without saving changed the file\n";
      break;
    case Ending::kSaveAndQuit:
      if (disk != text) problems += "saved at the end " + testing::PrintToString(disk) + " for " + testing::PrintToString(text) + "\n";
      break;
    case Ending::kHangUp: {
      if (disk != saved) problems += "the hang-up changed the file\n";
      const bool copy = fs::exists(r.file("T.SAV"));
      if (text != saved && !copy) problems += "the hang-up kept no copy of the unsaved text\n";
      if (text != saved && copy && readFile(r.file("T.SAV")) != text)
        problems += "the copy holds " + testing::PrintToString(readFile(r.file("T.SAV"))) + " for " + testing::PrintToString(text) + "\n";
      if (text == saved && copy) problems += "a copy was made of saved text\n";
      break;
    }
  }
  return problems;
}

TEST(RandomEdit, SavedAndKeptTextIsTheEditorsText) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    const std::string problems = runScript(makeScript(seed, 300));
    ASSERT_EQ(problems, "") << "seed " << seed;
  }
}

}  // namespace
}  // namespace ks::test
