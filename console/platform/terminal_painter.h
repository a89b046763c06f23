#pragma once
// Turns frames of code page 437 cells into terminal bytes, sending as few as
// it can: it keeps what the terminal shows, the rendition in effect and where
// the terminal's cursor stands, sends only the cells that changed, moves the
// cursor the cheapest way, scrolls lines with a scroll region when the
// picture moved up or down, and shifts a row with delete/insert character
// when its picture moved sideways. Pure: it writes into a string and never
// touches a terminal, so tests can play the terminal.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/platform/terminal_caps.h"
#include "console/platform/terminal_colours.h"
#include "console/platform/terminal_frame.h"

namespace ks {

class TerminalPainter {
 public:
  // `glyphs` holds the bytes that show each code page 437 code in one cell.
  TerminalPainter(TerminalCaps caps, std::array<std::string, 256> glyphs);

  // The terminal's size. Forgets what the terminal shows.
  void setTerminalSize(int lines, int columns);

  // Forgets what the terminal shows, its rendition and its cursor (after a
  // resize, a stop, or bytes sent by someone else): the next frame is sent
  // whole after clearing the screen.
  void invalidate();

  // Appends to `out` what changes the terminal from what it shows to
  // `frame` (rows x 80 cells) with the cursor as given. The terminal must be
  // at least `rows` x 80.
  void paint(const std::vector<Cell>& frame, int rows, const CursorLook& cursor, std::string& out);

 private:
  using Code = std::uint32_t;  // character | attribute << 8, or kUnknown

  // Where the terminal's cursor stands and which rendition is in effect.
  struct Pen {
    bool cursorKnown = false;
    int row = 0;  // 0-based
    int col = 0;
    bool renditionKnown = false;
    TerminalColour rendition;  // fg/bg -2 = the terminal's default
    int attr = -1;             // attribute it was set for, -1 after a reset
    int visibility = -1;       // cursor shown (1), hidden (0), unknown (-1)
    int shape = -1;            // DECSCUSR number last sent
    // Within a frame: the cursor was saved at its final place, with the
    // rendition then in effect, to be restored at the end.
    bool mayBeSaved = false;
    bool saved = false;
    bool savedRenditionKnown = false;
    TerminalColour savedRendition;
    int savedAttr = -1;
  };

  void clearAll(std::string& out);
  void resetRendition(std::string& out);
  void scrollLines(std::string& out);
  void paintRows(const std::vector<int>& order, std::string& out);
  bool shiftRow(int row, int f, int l, std::string& out);
  int chooseShift(const Code* s, const Code* w, int f, int l) const;
  void paintRow(int row, std::string& out);
  void writeCell(int row, int col, std::string& out);
  void moveTo(int row, int col, std::string& out);
  // A move along the row: one or two strings worked out beforehand.
  struct RowMove {
    const std::string* first = nullptr;
    const std::string* second = nullptr;
    std::size_t size = 0;  // 0: no way
    void appendTo(std::string& out) const {
      if (first != nullptr) out += *first;
      if (second != nullptr) out += *second;
    }
  };
  RowMove horizontalMove(int from, int to) const;
  void setAttribute(std::uint8_t attr, std::string& out);
  void placeCursor(const CursorLook& cursor, std::string& out);
  void maybeSaveCursor(std::string& out);
  const std::string& insertChars(int n) const;  // n = 1 .. kShortest
  const std::string& deleteChars(int n) const;
  const Code* wantRow(int row) const { return &want_[static_cast<std::size_t>(row) * kCols]; }
  static int differences(const Code* a, const Code* b);
  static std::uint64_t rowHash(const Code* row, bool& unknown);
  // A few cells of a row mixed into a number: rows that differ there
  // cannot be equal.
  static std::uint64_t rowSample(const Code* row);
  // The first and last cells of a row where a and b differ (kCols, -1:
  // none).
  static int firstDifference(const Code* a, const Code* b);
  static int lastDifference(const Code* a, const Code* b);
  // A row of cells as codes.
  static void codesOf(const Cell* __restrict cells, Code* __restrict codes);

  static constexpr int kCols = 80;
  static constexpr Code kUnknown = 0x10000;

  TerminalCaps caps_;
  CompiledCap cup_, cud_, cuu_;  // the moves sent most
  std::array<std::string, 256> glyphs_;
  std::array<std::uint8_t, 256> glyphSize_{};
  std::array<TerminalColour, 256> colourOf_{};
  std::array<std::string, 16> setaf_;
  std::array<std::string, 16> setab_;
  // Moves and shifts worked out once: index n is a count or column of n.
  static constexpr int kShortest = 8;  // most cells a row is shifted by
  std::array<std::string, kCols + 1> forward_;   // cuf
  std::array<std::string, kCols + 1> back_;      // the cheapest way left by n
  std::array<std::string, kCols + 1> column_;    // hpa
  std::array<std::string, kShortest + 1> insert_;
  std::array<std::string, kShortest + 1> delete_;
  // Rendition changes worked out before: a screen switches between a few
  // renditions over and over, and the bytes of a change depend only on the
  // rendition in effect and the attribute wanted.
  struct Transition {
    bool used = false;
    bool fromKnown = false;
    TerminalColour from;
    std::uint8_t to = 0;
    std::string bytes;
  };
  std::array<Transition, 8> transitions_;
  std::size_t nextTransition_ = 0;
  int lines_ = 25;
  int columns_ = 80;

  // What the terminal shows.
  int rows_ = 0;  // rows of the frame last sent; 0 = nothing known
  std::vector<Code> shown_;
  Pen pen_;
  std::vector<Code> want_;  // the frame being sent, as codes
  std::vector<Cell> lastFrame_;     // the frame want_ was made from
  std::vector<char> rowChanged_;    // rows of want_ that may differ from shown_
  // Scratch of one paint, kept to spare allocations.
  std::vector<int> order_;
  // Where this frame's cursor goes (-1 when hidden) and the attribute of
  // the cell there; with the DEC save and restore (which keep the
  // rendition too) the cursor is saved on the way and restored at the end.
  int finalRow_ = -1;
  int finalCol_ = -1;
  int finalAttr_ = -1;
  bool decSave_ = false;
};

// The UTF-8 bytes of each code page 437 glyph.
std::array<std::string, 256> utf8Glyphs();

}  // namespace ks
