#pragma once
// A console on the virtual back end, with helpers to read the screen back.
#include <filesystem>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/platform/virtual_backend.h"

namespace ks::test {

// Drive C: at the working folder, whatever KS_DRIVES, KS_PRINTER or
// KS_DOS_VERSION the test runs under.
inline DosConfig PlainDosConfig() {
  return DosConfig::FromLookup([](const std::string&) { return std::optional<std::string>(); },
                               std::filesystem::current_path().string(), "");
}

struct VirtualConsole {
  VirtualBackend backend;
  Console con{backend, PlainDosConfig()};

  Machine& machine() { return con.machine; }

  // Characters of row `row` from column `col`, `len` cells (to the row's end
  // when len is -1).
  std::string text(int row, int col = 1, int len = -1) const {
    const VideoMemory& v = con.machine.video;
    std::string s;
    for (int c = col; c <= v.cols() && (len < 0 || c < col + len); ++c) s += static_cast<char>(v.at(row, c).ch);
    return s;
  }
  // The whole screen, one line per row, for failure messages.
  std::string dump() const {
    std::string s;
    for (int r = 1; r <= con.machine.video.rows(); ++r) s += text(r) + "\n";
    return s;
  }
  std::uint8_t attr(int row, int col) const { return con.machine.video.at(row, col).attr; }
  std::uint8_t ch(int row, int col) const { return con.machine.video.at(row, col).ch; }
};

}  // namespace ks::test
