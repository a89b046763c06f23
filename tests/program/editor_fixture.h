#pragma once
// Whole runs of the editor on the virtual back end, on a temporary drive C:
// whose folder KS holds the program (so KSEDITOR.INI, KS.INI and KS.PTR live
// in C:\KS). A run is a script of steps: each step runs once the editor has
// gone idle (no input left), may look at the screen, and queues the next
// input. A run that goes idle with no step left is stopped as hung.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/platform/virtual_backend.h"
#include "editor/kseditor/editor_shell.h"

namespace ks::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class EditorRun {
 public:
  struct Hung : std::runtime_error {
    explicit Hung(const std::string& screen)
        : std::runtime_error("the editor waited for input that the test did not give; screen:\n" + screen) {}
  };
  using Step = std::function<void()>;

  EditorRun() {
    static int serial = 0;
    root_ = fs::temp_directory_path() /
            ("ks-program-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(root_);
    fs::create_directories(drive() / "KS");
  }
  ~EditorRun() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path drive() const { return root_ / "c"; }
  fs::path ks() const { return drive() / "KS"; }
  fs::path file(const std::string& relative) const { return drive() / relative; }

  // Extra drives (letter -> folder); a folder that does not exist makes a
  // drive that is never ready. `current` picks the current drive.
  std::map<char, std::string> extraDrives;
  char currentDrive = 'C';
  // When set: the host folder the program starts in, and its own file.
  std::string startFolder, programFile;

  VirtualBackend backend;
  std::unique_ptr<Console> con;
  std::unique_ptr<EditorShell> shell;
  EditorExit exit;
  std::vector<Step> steps;
  std::size_t stepsRun = 0;

  // Starts the editor with `tail` and runs it to its end through the steps.
  void run(const std::string& tail) {
    DosConfig config;
    config.drives = extraDrives;
    config.drives['C'] = drive().string();
    config.startFolder = !startFolder.empty() ? startFolder : currentDrive == 'C' ? drive().string() : "/";
    config.programFile = !programFile.empty() ? programFile : (ks() / "KSEDITOR").string();
    con = std::make_unique<Console>(backend, config);
    con->machine.addPollHook([this] { onPoll(); });
    shell = std::make_unique<EditorShell>(*con, tail);
    exit = shell->run();
  }

  // --- Input helpers for steps ---
  void keys(const std::string& text) { backend.pushText(text); }
  void ext(int scan) { backend.pushExtended(static_cast<std::uint8_t>(scan)); }
  void click(int row, int col, int buttons = 1) {
    backend.pushMouseCell(row, col, static_cast<std::uint8_t>(buttons));
    backend.pushMouseCell(row, col, 0);
  }

  // --- Screen readers ---
  std::string text(int row, int col = 1, int len = -1) const {
    const VideoMemory& v = con->machine.video;
    std::string s;
    for (int c = col; c <= v.cols() && (len < 0 || c < col + len); ++c) s += static_cast<char>(v.at(row, c).ch);
    return s;
  }
  int attr(int row, int col) const { return con->machine.video.at(row, col).attr; }
  int ch(int row, int col) const { return con->machine.video.at(row, col).ch; }
  int rows() const { return con->machine.video.rows(); }
  // The whole screen as text, one line per row, for failure messages.
  std::string screen() const {
    std::string s;
    for (int r = 1; r <= rows(); ++r) s += text(r) + "\n";
    return s;
  }

 private:
  void onPoll() {
    if (backend.pendingInput() || !con->machine.keyboard.empty()) {
      idlePolls_ = 0;
      return;
    }
    // Let the editor finish drawing: it polls a few times per pass.
    if (++idlePolls_ < 40) return;
    idlePolls_ = 0;
    if (stepsRun >= steps.size()) throw Hung(screen());
    steps[stepsRun++]();
  }

  fs::path root_;
  int idlePolls_ = 0;
};

// Key scan codes the tests use.
namespace scan_code {
inline constexpr int kF2 = 60, kF3 = 61, kF5 = 63, kF7 = 65, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75,
                     kRight = 77, kEnd = 79, kDown = 80;
}

}  // namespace ks::test
