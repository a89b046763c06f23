// The painter's bytes are played on an in-memory xterm: after every frame the
// terminal must show exactly the frame, whatever the painter chose to send.
#include "console/platform/terminal_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/platform/codepage437.h"
#include "console/platform/terminal_colours.h"
#include "support/mini_terminal.h"

namespace ks {
namespace {

using test::MiniTerminal;

// xterm-256color as its terminal description gives it.
TerminalCaps xtermCaps() {
  TerminalCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.hpa = "\x1b[%i%p1%dG";
  c.cuf = "\x1b[%p1%dC";
  c.cub = "\x1b[%p1%dD";
  c.cuu = "\x1b[%p1%dA";
  c.cud = "\x1b[%p1%dB";
  c.cub1 = "\b";
  c.cr = "\r";
  c.ich = "\x1b[%p1%d@";
  c.dch = "\x1b[%p1%dP";
  c.dch1 = "\x1b[P";
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  c.ind = "\n";
  c.indn = "\x1b[%p1%dS";
  c.ri = "\x1bM";
  c.rin = "\x1b[%p1%dT";
  c.sgr0 = "\x1b(B\x1b[m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.clear = "\x1b[H\x1b[2J";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.shape = "\x1b[%p1%d q";
  c.saveCursor = "\x1b" "7";
  c.restoreCursor = "\x1b" "8";
  c.autoMargins = true;
  c.newlineGlitch = true;
  c.colours = 16;
  return c;
}

// A picture of `rows` x 80 cells, with the helpers tests use to change it.
struct Picture {
  int rows = 25;
  std::vector<Cell> cells;
  CursorLook cursor{1, 1, true, false};

  explicit Picture(int r = 25, Cell fill = Cell{' ', 0x1F}) : rows(r), cells(static_cast<std::size_t>(r) * 80, fill) {}
  Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row) * 80 + static_cast<std::size_t>(col)]; }
  void text(int row, int col, const std::string& s, std::uint8_t attr) {
    for (std::size_t i = 0; i < s.size() && col + static_cast<int>(i) < 80; ++i)
      at(row, col + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(s[i]), attr};
  }
};

// An editor-like picture: a frame of attribute 0x70 around text on 0x1F,
// a status row, a ruler.
Picture editorPicture() {
  Picture p;
  for (int c = 0; c < 80; ++c) {
    p.at(0, c) = Cell{' ', 0x70};
    p.at(1, c) = Cell{static_cast<std::uint8_t>(c % 10 == 0 ? '0' + (c / 10) % 10 : 194), 0x70};
    p.at(23, c) = Cell{205, 0x70};
    p.at(24, c) = Cell{178, 0x07};
  }
  const char* words[] = {"echo", "set", "path", "call", "goto", "menu", "batch", "file", "rem", "copy"};
  for (int r = 2; r < 23; ++r) {
    p.at(r, 0) = Cell{179, 0x70};
    p.at(r, 79) = Cell{176, 0x70};
    std::string line;
    for (int w = 0; line.size() < static_cast<std::size_t>(20 + (r * 7) % 40); ++w) line += std::string(words[(r + w * 3) % 10]) + " ";
    p.text(r, 1, line, 0x1F);
  }
  p.cursor = CursorLook{9, 22, true, false};
  return p;
}

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(xtermCaps(), 25, 80); }

  // `bce`: the terminal erases with the background colour in effect.
  void reset(const TerminalCaps& caps, int lines, int columns, bool bce = true) {
    caps_ = caps;
    painter_ = std::make_unique<TerminalPainter>(caps, utf8Glyphs());
    painter_->setTerminalSize(lines, columns);
    term_ = std::make_unique<MiniTerminal>(lines, columns, bce);
  }

  // Paints and plays the bytes; returns them.
  std::string paint(const Picture& p) {
    std::string out;
    painter_->paint(p.cells, p.rows, p.cursor, out);
    term_->feed(out);
    EXPECT_FALSE(term_->inSequence());
    return out;
  }

  // The terminal shows exactly the picture.
  void expectShows(const Picture& p, const std::string& context) {
    for (int r = 0; r < p.rows; ++r) {
      for (int c = 0; c < 80; ++c) {
        const Cell cell = p.cells[static_cast<std::size_t>(r) * 80 + static_cast<std::size_t>(c)];
        const TerminalColour want = mapAttribute(cell.attr, caps_.colours);
        const test::EmuCell& got = term_->at(r, c);
        const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
        ASSERT_EQ(got.ch, cp437ToUnicode(cell.ch)) << context << " at " << r << "," << c << "\n" << term_->dump();
        // The foreground of a blank, and its boldness, do not show.
        if (!blank || want.reverse) {
          ASSERT_EQ(got.fg, want.fg) << context << " fg at " << r << "," << c;
          ASSERT_EQ(got.bold, want.bold) << context << " bold at " << r << "," << c;
        }
        ASSERT_EQ(got.bg, want.bg) << context << " bg at " << r << "," << c;
        ASSERT_EQ(got.reverse, want.reverse) << context << " reverse at " << r << "," << c;
      }
      // Past the picture's right edge the terminal stays in its default colours.
      for (int c = 80; c < term_->cols(); ++c) {
        ASSERT_EQ(term_->at(r, c), test::EmuCell{}) << context << " beyond the picture at " << r << "," << c;
      }
    }
    if (p.cursor.visible) {
      ASSERT_TRUE(term_->cursorVisible()) << context;
      ASSERT_EQ(term_->cursorRow(), p.cursor.row - 1) << context;
      ASSERT_EQ(term_->cursorCol(), p.cursor.col - 1) << context;
      if (!caps_.shape.empty()) {
        ASSERT_EQ(term_->cursorShape(), p.cursor.block ? 1 : 3) << context;
        ASSERT_TRUE(term_->cursorBlink()) << context;
      }
    } else {
      ASSERT_FALSE(term_->cursorVisible()) << context;
    }
  }

  TerminalCaps caps_;
  std::unique_ptr<TerminalPainter> painter_;
  std::unique_ptr<MiniTerminal> term_;
};

TEST_F(PainterTest, FirstFrameWholeThenOnlyWhatChanged) {
  Picture p = editorPicture();
  const std::string first = paint(p);
  expectShows(p, "first frame");
  EXPECT_EQ(first.find(caps_.clear) != std::string::npos, true);

  EXPECT_EQ(paint(p), "") << "nothing changed";

  p.at(10, 40) = Cell{201, 0x1F};
  const std::string one = paint(p);
  expectShows(p, "one cell");
  EXPECT_LE(one.size(), 8u + 8u + 3u + 7u) << "move, colours, glyph, cursor back";
}

// Typing into the middle of a line moves its tail right by one; deleting
// moves it left; moving the view by a column moves every row left. Each is
// sent as a shift with insert/delete character, in far fewer bytes than
// the cells it moves.
TEST_F(PainterTest, SidewaysMovesAreShifts) {
  Picture p = editorPicture();
  paint(p);
  struct Case {
    const char* name;
    void (*change)(Picture&);
    std::size_t mostBytes;
  };
  const Case cases[] = {
      {"typed in the middle",
       [](Picture& q) {
         for (int c = 78; c > 21; --c) q.at(8, c) = q.at(8, c - 1);
         q.at(8, 21) = Cell{'x', 0x1F};
         q.cursor.col = 23;
       },
       40},
      {"deleted in the middle",
       [](Picture& q) {
         for (int c = 21; c < 78; ++c) q.at(8, c) = q.at(8, c + 1);
         q.at(8, 78) = Cell{' ', 0x1F};
         q.cursor.col = 22;
       },
       30},
      {"view one column right",
       [](Picture& q) {
         for (int r = 2; r < 23; ++r) {
           for (int c = 1; c < 78; ++c) q.at(r, c) = q.at(r, c + 1);
           q.at(r, 78) = Cell{' ', 0x1F};
         }
       },
       21 * 30},
  };
  for (const Case& c : cases) {
    c.change(p);
    const std::string out = paint(p);
    expectShows(p, c.name);
    EXPECT_LE(out.size(), c.mostBytes) << c.name;
  }
}

TEST_F(PainterTest, TextMovingUpOrDownUsesAScrollRegion) {
  Picture p = editorPicture();
  paint(p);
  // One line up within rows 2-22, a new line at the bottom.
  for (int r = 2; r < 22; ++r)
    for (int c = 0; c < 80; ++c) p.at(r, c) = p.at(r + 1, c);
  for (int c = 1; c < 79; ++c) p.at(22, c) = Cell{' ', 0x1F};
  p.text(22, 1, "new last line", 0x1F);
  std::string out = paint(p);
  expectShows(p, "one line up");
  EXPECT_NE(out.find("\x1b[3;23r"), std::string::npos) << "scroll region of the text rows";
  // The uncovered row is sent whole (its blanks' colours are not known);
  // the twenty rows that moved cost nothing.
  EXPECT_LE(out.size(), 160u);

  // Three lines down.
  for (int r = 22; r >= 5; --r)
    for (int c = 0; c < 80; ++c) p.at(r, c) = p.at(r - 3, c);
  for (int r = 2; r < 5; ++r) {
    for (int c = 1; c < 79; ++c) p.at(r, c) = Cell{' ', 0x1F};
    p.text(r, 1, "top " + std::to_string(r), 0x1F);
  }
  out = paint(p);
  expectShows(p, "three lines down");
  EXPECT_LE(out.size(), 400u);
}

// Frames of random changes of every kind, on terminals with and without the
// capabilities the painter likes to use: the terminal must always end up
// showing the frame.
TEST_F(PainterTest, RandomFramesAlwaysEndUpOnTheScreen) {
  struct Terminal {
    const char* name;
    TerminalCaps caps;
    int lines;
    int columns;
    bool bce = true;
  };
  std::vector<Terminal> terminals;
  terminals.push_back({"xterm", xtermCaps(), 25, 80});
  terminals.push_back({"xterm, larger", xtermCaps(), 30, 100});
  TerminalCaps plain = xtermCaps();
  plain.ich = plain.dch = plain.dch1 = plain.csr = plain.hpa = plain.cub1 = plain.saveCursor = "";
  terminals.push_back({"no shifts, no scrolling, no erase colour", plain, 25, 80, false});
  TerminalCaps eight = xtermCaps();
  eight.colours = 8;
  eight.setaf = "\x1b[3%p1%dm";
  eight.setab = "\x1b[4%p1%dm";
  eight.shape = "";
  terminals.push_back({"eight colours", eight, 25, 80});
  TerminalCaps mono = xtermCaps();
  mono.colours = 0;
  terminals.push_back({"no colours", mono, 25, 80});
  TerminalCaps noGlitch = xtermCaps();
  noGlitch.newlineGlitch = false;
  terminals.push_back({"no newline glitch", noGlitch, 25, 80});

  for (const Terminal& t : terminals) {
    reset(t.caps, t.lines, t.columns, t.bce);
    std::mt19937 rng(20261216);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Picture p = editorPicture();
    const std::uint8_t attrs[] = {0x1F, 0x70, 0x07, 0x4E, 0x8F, 0x0A};
    for (int frame = 0; frame < 400; ++frame) {
      const int rows = frame == 200 ? 43 : p.rows;
      if (rows != p.rows && rows <= t.lines) {
        p = Picture(rows);
      }
      const int kind = pick(7);
      if (kind == 0) {  // a few cells
        for (int i = pick(6); i >= 0; --i)
          p.at(pick(p.rows), pick(80)) = Cell{static_cast<std::uint8_t>(pick(256)), attrs[pick(6)]};
      } else if (kind == 1 || kind == 2) {  // part of a row moves sideways
        const int r = pick(p.rows);
        const int from = pick(70);
        const int to = from + 1 + pick(79 - from);
        const int n = 1 + pick(9);
        if (kind == 1) {
          for (int c = to; c >= from + n; --c) p.at(r, c) = p.at(r, c - n);
        } else {
          for (int c = from; c + n <= to; ++c) p.at(r, c) = p.at(r, c + n);
        }
      } else if (kind == 3) {  // lines move up or down
        const int top = pick(p.rows - 2);
        const int bottom = top + 2 + pick(p.rows - top - 2);
        const int k = 1 + pick(3);
        if (pick(2)) {
          for (int r = top; r + k <= bottom; ++r)
            for (int c = 0; c < 80; ++c) p.at(r, c) = p.at(r + k, c);
        } else {
          for (int r = bottom; r - k >= top; --r)
            for (int c = 0; c < 80; ++c) p.at(r, c) = p.at(r - k, c);
        }
        p.at(top + pick(bottom - top), pick(80)) = Cell{'#', attrs[pick(6)]};
      } else if (kind == 4) {  // the view moves a column with a ruler
        for (int r = 1; r < p.rows - 2; ++r)
          for (int c = 1; c < 78; ++c) p.at(r, c) = p.at(r, c + 1);
      } else if (kind == 5) {  // the cursor moves, changes shape or hides
        p.cursor = CursorLook{1 + pick(p.rows), 1 + pick(80), pick(5) != 0, pick(2) == 0};
      } else if (frame % 50 == 0) {  // everything new
        for (Cell& c : p.cells) c = Cell{static_cast<std::uint8_t>(pick(256)), attrs[pick(6)]};
      }
      if (frame == 300) {
        // As after a stop: someone else's bytes, a scroll region among
        // them, then the frame is sent again whole.
        if (!t.caps.csr.empty()) term_->feed("\x1b[3;9r");
        term_->feed("\x1b[m");
        painter_->invalidate();
      }
      const std::string context = std::string(t.name) + ", frame " + std::to_string(frame);
      ASSERT_NO_THROW(paint(p)) << context;
      expectShows(p, context);
      if (HasFatalFailure()) return;
    }
  }
}

// Without the newline glitch the bottom right cell is never written in
// place (that would scroll the screen): with insert character it is pushed
// in from its left, without it the cell is left alone.
TEST_F(PainterTest, BottomRightCellWithoutTheNewlineGlitch) {
  TerminalCaps caps = xtermCaps();
  caps.newlineGlitch = false;
  reset(caps, 25, 80);
  Picture p;
  p.at(24, 79) = Cell{'Z', 0x70};
  p.at(24, 78) = Cell{'Y', 0x1F};
  paint(p);
  expectShows(p, "with insert character");
  p.at(24, 79) = Cell{'W', 0x4E};
  paint(p);
  expectShows(p, "changed");

  caps.ich = caps.ich1 = "";
  reset(caps, 25, 80);
  const std::string out = paint(p);
  EXPECT_NE(out.find('Y'), std::string::npos);
  EXPECT_EQ(out.find('W'), std::string::npos) << "writing it would scroll the screen";
}

// The cell left alone never reached the terminal: a row shifted left must not
// take it for shown.
TEST_F(PainterTest, TheBottomRightCellLeftAloneIsNotShiftedIntoView) {
  TerminalCaps caps = xtermCaps();
  caps.newlineGlitch = false;
  caps.ich = caps.ich1 = "";
  reset(caps, 25, 80);
  Picture p;
  for (int c = 0; c < 80; ++c) p.at(24, c) = Cell{static_cast<std::uint8_t>('A' + c % 26), 0x1F};
  paint(p);
  for (int c = 0; c < 80; ++c) p.at(24, c) = c + 8 < 80 ? p.at(24, c + 8) : Cell{' ', 0x1F};
  paint(p);
  EXPECT_EQ(term_->at(24, 71).ch, cp437ToUnicode(p.at(24, 71).ch)) << term_->dump();
}

TEST(JoinedRenditions, ForegroundAndBackgroundGoInOneSequence) {
  TerminalPainter painter(xtermCaps(), utf8Glyphs());
  painter.setTerminalSize(25, 80);
  Picture p(25, Cell{'a', 0x1E});  // yellow on blue
  std::string out;
  painter.paint(p.cells, p.rows, p.cursor, out);
  EXPECT_NE(out.find("\x1b[93;44m"), std::string::npos) << out.substr(0, 60);
}

}  // namespace
}  // namespace ks
