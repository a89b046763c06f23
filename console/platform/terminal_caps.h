#pragma once
// What the screen painter knows of a terminal: the capability strings of its
// terminal description ("" where the terminal lacks one) and a few flags.
// Parameterised strings are expanded here with the terminal description's
// own rules; the common forms are expanded without the library's help.
#include <string>
#include <string_view>
#include <vector>

namespace ks {

struct TerminalCaps {
  // Cursor moves.
  std::string cup, hpa, cuf, cub, cuu, cud, cub1, cr;
  // Insert and delete characters; scroll regions.
  std::string ich, dch, ich1, dch1, csr, ind, indn, ri, rin;
  // Renditions and clearing.
  std::string sgr0, setaf, setab, bold, rev, clear;
  // Cursor visibility and shape (Ss takes the DECSCUSR number).
  std::string civis, cnorm, shape;
  // Save and restore the cursor (sc, rc).
  std::string saveCursor, restoreCursor;
  bool autoMargins = true;    // am: writing the last column wraps
  bool newlineGlitch = true;  // xenl: ... but only at the next character
  int colours = 0;            // 0 (none), 8, or 16 and more
};

// Reads the terminal description of `term` for the terminal on `fd`.
// Returns false when there is none.
bool loadTerminfo(const std::string& term, int fd);

// A string capability of the description read last, "" when it has none.
std::string terminfoString(const std::string& name);

// The capabilities of the description read last.
TerminalCaps capsFromTerminfo();

// `cap` without its padding ("$<5>", "$<2*/>"): delays for hardware
// terminals, which a terminal emulator would show as text.
std::string WithoutPadding(std::string_view cap);

// `cap` with its parameters filled in; "" when `cap` is "".
std::string expandCap(const std::string& cap, int p1);
std::string expandCap(const std::string& cap, int p1, int p2);

// A capability sent many times a frame (cursor moves), worked out once:
// the common forms become literal pieces and parameters; any other form is
// left to expandCap.
class CompiledCap {
 public:
  CompiledCap() = default;
  explicit CompiledCap(std::string cap);
  bool empty() const { return cap_.empty(); }
  std::string expand(int p1, int p2 = 0) const;
  // The same bytes appended to `out`, and only their count: a caller that
  // weighs several moves sends just the one it picks.
  void appendTo(std::string& out, int p1, int p2 = 0) const;
  std::size_t expandedSize(int p1, int p2 = 0) const;

 private:
  struct Piece {
    std::string text;  // literal bytes, or
    int param = 0;     // 1 or 2: that parameter in decimal,
    int add = 0;       // plus one after "%i"
  };
  std::string cap_;
  bool simple_ = false;
  std::vector<Piece> pieces_;
};

}  // namespace ks
