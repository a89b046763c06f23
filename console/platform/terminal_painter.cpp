#include "console/platform/terminal_painter.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>

#include "console/platform/codepage437.h"

namespace ks {

namespace {

// Appends `s` to `out` with neighbouring "ESC [ ... m" sequences joined into
// one ("\e[m\e[97m\e[44m" becomes "\e[0;97;44m"): the terminal reads the
// numbers in the same order either way.
void appendJoinedRenditions(const std::string& s, std::string& out) {
  std::string numbers;
  bool open = false;
  const auto close = [&] {
    if (!open) return;
    out += "\x1b[";
    out += numbers;
    out += 'm';
    numbers.clear();
    open = false;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
      if (j < s.size() && s[j] == 'm') {
        if (open) numbers += ';';
        numbers += j == i + 2 ? std::string("0") : s.substr(i + 2, j - i - 2);
        open = true;
        i = j + 1;
        continue;
      }
    }
    close();
    out += s[i++];
  }
  close();
}

// "ESC [ 1 X" is "ESC [ X": a count of one is what a control sequence
// takes when its number is left out.
std::string withoutCountOfOne(std::string s) {
  if (s.size() == 4 && s[0] == '\x1b' && s[1] == '[' && s[2] == '1' && s[3] >= '@' && s[3] <= '~') s.erase(2, 1);
  return s;
}

std::string insertCharsOf(const TerminalCaps& caps, int n) {
  if (n == 1) return caps.ich1.empty() ? withoutCountOfOne(expandCap(caps.ich, 1)) : caps.ich1;
  return expandCap(caps.ich, n);
}

std::string deleteCharsOf(const TerminalCaps& caps, int n) {
  if (n == 1) return caps.dch1.empty() ? withoutCountOfOne(expandCap(caps.dch, 1)) : caps.dch1;
  return expandCap(caps.dch, n);
}

}  // namespace

std::array<std::string, 256> utf8Glyphs() {
  std::array<std::string, 256> g;
  for (int c = 0; c < 256; ++c) g[static_cast<std::size_t>(c)] = utf8Encode(cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return g;
}

TerminalPainter::TerminalPainter(TerminalCaps caps, std::array<std::string, 256> glyphs)
    : caps_(std::move(caps)), cup_(caps_.cup), cud_(caps_.cud), cuu_(caps_.cuu), glyphs_(std::move(glyphs)) {
  for (std::size_t c = 0; c < glyphs_.size(); ++c) glyphSize_[c] = static_cast<std::uint8_t>(glyphs_[c].size());
  for (int a = 0; a < 256; ++a) colourOf_[static_cast<std::size_t>(a)] = mapAttribute(static_cast<std::uint8_t>(a), caps_.colours);
  const int count = caps_.colours >= 16 ? 16 : caps_.colours;
  for (int i = 0; i < count; ++i) {
    setaf_[static_cast<std::size_t>(i)] = expandCap(caps_.setaf, i);
    setab_[static_cast<std::size_t>(i)] = expandCap(caps_.setab, i);
  }
  for (int n = 1; n <= kCols; ++n) {
    const auto i = static_cast<std::size_t>(n);
    forward_[i] = expandCap(caps_.cuf, n);
    back_[i] = expandCap(caps_.cub, n);
    if (!caps_.cub1.empty() && n <= 4) {
      std::string steps;
      for (int k = 0; k < n; ++k) steps += caps_.cub1;
      if (back_[i].empty() || steps.size() < back_[i].size()) back_[i] = steps;
    }
  }
  for (int c = 0; c <= kCols; ++c) column_[static_cast<std::size_t>(c)] = expandCap(caps_.hpa, c);
  decSave_ = caps_.saveCursor == "\x1b" "7" && caps_.restoreCursor == "\x1b" "8";
  for (int n = 1; n <= kShortest; ++n) {
    insert_[static_cast<std::size_t>(n)] = insertCharsOf(caps_, n);
    delete_[static_cast<std::size_t>(n)] = deleteCharsOf(caps_, n);
  }
}

void TerminalPainter::setTerminalSize(int lines, int columns) {
  lines_ = lines;
  columns_ = columns;
  invalidate();
}

void TerminalPainter::invalidate() {
  rows_ = 0;
  shown_.clear();
  lastFrame_.clear();
  pen_ = Pen{};
}

void TerminalPainter::paint(const std::vector<Cell>& frame, int rows, const CursorLook& cursor, std::string& out) {
  const std::size_t size = static_cast<std::size_t>(rows) * kCols;
  if (frame.size() < size) return;
  if (rows != rows_ || shown_.size() != size) {
    rows_ = rows;
    clearAll(out);
  }
  // Only rows of the frame that changed since the last one need a look:
  // after each paint the terminal shows the whole frame.
  if (lastFrame_.size() != size) {
    lastFrame_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(size));
    want_.resize(size);
    for (int r = 0; r < rows_; ++r) codesOf(&frame[static_cast<std::size_t>(r) * kCols], &want_[static_cast<std::size_t>(r) * kCols]);
    rowChanged_.assign(static_cast<std::size_t>(rows_), 1);
  } else {
    for (int r = 0; r < rows_; ++r) {
      const std::size_t base = static_cast<std::size_t>(r) * kCols;
      const bool changed = std::memcmp(&frame[base], &lastFrame_[base], kCols * sizeof(Cell)) != 0;
      rowChanged_[static_cast<std::size_t>(r)] = changed;
      if (!changed) continue;
      std::memcpy(&lastFrame_[base], &frame[base], kCols * sizeof(Cell));
      codesOf(&frame[base], &want_[base]);
    }
  }
  scrollLines(out);

  const int cursorRow = cursor.visible ? cursor.row - 1 : -1;
  finalRow_ = -1;
  if (cursor.visible && cursor.row >= 1 && cursor.row <= rows_ && cursor.col >= 1 && cursor.col <= kCols) {
    finalRow_ = cursor.row - 1;
    finalCol_ = cursor.col - 1;
    finalAttr_ = static_cast<int>(wantRow(finalRow_)[finalCol_] >> 8);
  }
  std::vector<int>& order = order_;
  order.clear();
  bool cursorRowChanged = false;
  for (int r = 0; r < rows_; ++r) {
    if (!rowChanged_[static_cast<std::size_t>(r)]) continue;
    if (std::memcmp(&shown_[static_cast<std::size_t>(r) * kCols], wantRow(r), kCols * sizeof(Code)) == 0) continue;
    if (r == cursorRow) {
      cursorRowChanged = true;
    } else {
      order.push_back(r);
    }
  }
  // Usually the cursor's row goes last, so that the cursor has the least
  // way to go. When the rendition in effect is the one at the cursor, that
  // row goes first instead: the cursor is saved on the way and restored at
  // the end, with that rendition again for the next frame.
  if (cursorRowChanged && !order.empty() && decSave_ && pen_.renditionKnown && pen_.attr == finalAttr_) {
    order.insert(order.begin(), cursorRow);
    paintRows(order, out);
    placeCursor(cursor, out);
    return;
  }
  if (cursorRowChanged) order.push_back(cursorRow);
  paintRows(order, out);
  placeCursor(cursor, out);
}

void TerminalPainter::paintRows(const std::vector<int>& order, std::string& out) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Saving pays only when more rows follow.
    pen_.mayBeSaved = i + 1 < order.size();
    paintRow(order[i], out);
  }
  pen_.mayBeSaved = false;
}

// Passing the cursor's final place in the rendition of the cell there, the
// cursor is saved: restoring it at the end costs less than going back, and
// leaves the rendition the next frame most likely starts with.
void TerminalPainter::maybeSaveCursor(std::string& out) {
  Pen& pen = pen_;
  if (!decSave_ || !pen.mayBeSaved || pen.saved || !pen.cursorKnown || pen.row != finalRow_ || pen.col != finalCol_ ||
      !pen.renditionKnown || pen.attr != finalAttr_)
    return;
  out += caps_.saveCursor;
  pen.saved = true;
  pen.savedRenditionKnown = pen.renditionKnown;
  pen.savedRendition = pen.rendition;
  pen.savedAttr = pen.attr;
}

void TerminalPainter::resetRendition(std::string& out) {
  Pen& pen = pen_;
  out += caps_.sgr0;
  pen.renditionKnown = !caps_.sgr0.empty();
  pen.rendition = TerminalColour{-2, -2, false, false};
  pen.attr = -1;
}

void TerminalPainter::clearAll(std::string& out) {
  shown_.assign(static_cast<std::size_t>(rows_) * kCols, kUnknown);
  lastFrame_.clear();
  resetRendition(out);
  // Clearing keeps a scroll region: one left by a frame cut short (a resize
  // came between setting and resetting it) or by someone else's bytes.
  if (!caps_.csr.empty()) out += expandCap(caps_.csr, 0, lines_ - 1);
  out += caps_.clear;
  pen_.cursorKnown = false;
}

void TerminalPainter::codesOf(const Cell* __restrict cells, Code* __restrict codes) {
  // A cell in memory is its character then its attribute: read as one
  // little-endian 16-bit number it is already the code, and the loop
  // becomes a few vector widenings.
  static_assert(sizeof(Cell) == 2 && std::endian::native == std::endian::little);
  std::uint16_t pairs[kCols];
  std::memcpy(pairs, cells, sizeof pairs);
  for (int c = 0; c < kCols; ++c) codes[c] = pairs[c];
}

// Two chains over the row's cells, two at a time, so that they run side by
// side. Equal rows hash alike; a rare clash only costs a vote. `unknown`
// tells whether a cell of the row is kUnknown.
std::uint64_t TerminalPainter::rowHash(const Code* row, bool& unknown) {
  static_assert(kCols % 4 == 0);
  std::uint64_t a = 1469598103934665603ull;
  std::uint64_t b = 1099511628211ull;
  std::uint64_t all = 0;
  for (int c = 0; c < kCols; c += 4) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, row + c, sizeof x);
    std::memcpy(&y, row + c + 2, sizeof y);
    all |= x | y;
    a = (a ^ x) * 0x9E3779B97F4A7C15ull;
    b = (b ^ y) * 0xC2B2AE3D27D4EB4Full;
  }
  // Codes other than kUnknown stay below it, in either half of a pair.
  constexpr std::uint64_t kUnknownBits = static_cast<std::uint64_t>(kUnknown) | static_cast<std::uint64_t>(kUnknown) << 32;
  static_assert(kUnknown == 0x10000, "the codes of cells stay below kUnknown, a single bit");
  unknown = (all & kUnknownBits) != 0;
  return a ^ ((b << 29) | (b >> 35));
}

std::uint64_t TerminalPainter::rowSample(const Code* row) {
  std::uint64_t h = 0;
  for (int c = 1; c < kCols; c += 7) h = (h ^ row[c]) * 0x9E3779B97F4A7C15ull;
  return h;
}

int TerminalPainter::firstDifference(const Code* a, const Code* b) {
  static_assert(kCols % 2 == 0);
  for (int c = 0; c < kCols; c += 2) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + c, sizeof x);
    std::memcpy(&y, b + c, sizeof y);
    if (x != y) return a[c] != b[c] ? c : c + 1;
  }
  return kCols;
}

int TerminalPainter::lastDifference(const Code* a, const Code* b) {
  for (int c = kCols - 2; c >= 0; c -= 2) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + c, sizeof x);
    std::memcpy(&y, b + c, sizeof y);
    if (x != y) return a[c + 1] != b[c + 1] ? c + 1 : c;
  }
  return -1;
}

int TerminalPainter::differences(const Code* a, const Code* b) {
  int n = 0;
  for (int i = 0; i < kCols; ++i) n += a[i] != b[i];
  return n;
}

const std::string& TerminalPainter::insertChars(int n) const { return insert_[static_cast<std::size_t>(n)]; }
const std::string& TerminalPainter::deleteChars(int n) const { return delete_[static_cast<std::size_t>(n)]; }

// When most changed rows show what another row showed before, the picture
// moved up or down: a scroll region moves those rows in a few bytes and only
// what differs after the move is sent.
void TerminalPainter::scrollLines(std::string& out) {
  constexpr int kMaxRows = 64;
  if (caps_.csr.empty() || rows_ > kMaxRows || rows_ < 3) return;
  const auto shownRow = [this](int r) { return &shown_[static_cast<std::size_t>(r) * kCols]; };
  // A few changed rows are not worth the search (the text of a window
  // that moves changes most of its rows).
  constexpr int kFewestRows = 4;
  int changed = 0;
  for (int r = 0; r < rows_ && changed < kFewestRows; ++r)
    changed += rowChanged_[static_cast<std::size_t>(r)] && std::memcmp(shownRow(r), wantRow(r), kCols * sizeof(Code)) != 0;
  if (changed < kFewestRows) return;
  // A first look at a few cells of each row: a row can only show what
  // another row showed if the two agree there, and a move needs two rows
  // that do. Text moving sideways changes every row and passes here.
  std::array<std::uint64_t, kMaxRows> shownSample{};
  for (int r = 0; r < rows_; ++r) shownSample[static_cast<std::size_t>(r)] = rowSample(shownRow(r));
  int movable = 0;
  for (int r = 0; r < rows_ && movable < 2; ++r) {
    if (!rowChanged_[static_cast<std::size_t>(r)]) continue;
    const std::uint64_t sample = rowSample(wantRow(r));
    for (int from = 0; from < rows_; ++from) {
      if (from != r && shownSample[static_cast<std::size_t>(from)] == sample) {
        ++movable;
        break;
      }
    }
  }
  if (movable < 2) return;
  std::array<std::uint64_t, kMaxRows> shownHash{};
  std::array<std::uint64_t, kMaxRows> wantHash{};
  for (int r = 0; r < rows_; ++r) {
    const auto i = static_cast<std::size_t>(r);
    bool unknown = false;
    const std::uint64_t h = rowHash(shownRow(r), unknown);
    shownHash[i] = unknown ? ~static_cast<std::uint64_t>(r) : h;
    // A row that did not change shows what it should, and has no vote.
    wantHash[i] = rowChanged_[i] ? rowHash(wantRow(r), unknown) : shownHash[i];
  }
  // Which move do the changed rows suggest most often?
  std::array<int, 2 * kMaxRows> votes{};
  for (int r = 0; r < rows_; ++r) {
    if (wantHash[static_cast<std::size_t>(r)] == shownHash[static_cast<std::size_t>(r)]) continue;
    for (int from = 0; from < rows_; ++from)
      if (from != r && shownHash[static_cast<std::size_t>(from)] == wantHash[static_cast<std::size_t>(r)])
        ++votes[static_cast<std::size_t>(from - r + kMaxRows)];
  }
  int k = 0;
  int most = 1;
  for (int i = 0; i < 2 * kMaxRows; ++i)
    if (votes[static_cast<std::size_t>(i)] > most) {
      most = votes[static_cast<std::size_t>(i)];
      k = i - kMaxRows;
    }
  if (k == 0) return;
  if (k > 0 && caps_.ind.empty() && caps_.indn.empty()) return;
  if (k < 0 && caps_.ri.empty() && caps_.rin.empty()) return;
  // The run of rows that gain most from the move: row r would show what
  // row r + k showed.
  int bestTop = -1;
  int bestBottom = -1;
  int bestGain = 0;
  int runTop = -1;
  int runGain = 0;
  for (int r = 0; r <= rows_; ++r) {
    const bool valid = r < rows_ && r + k >= 0 && r + k < rows_;
    int now = 0;
    int moved = 0;
    if (valid) {
      now = differences(wantRow(r), shownRow(r));
      moved = differences(wantRow(r), shownRow(r + k));
    }
    if (valid && moved <= now) {
      if (runTop < 0) {
        runTop = r;
        runGain = 0;
      }
      runGain += now - moved;
      continue;
    }
    if (runTop >= 0 && runGain > bestGain) {
      bestGain = runGain;
      bestTop = runTop;
      bestBottom = r - 1;
    }
    runTop = -1;
  }
  if (bestTop < 0) return;
  const int m = k > 0 ? k : -k;
  const int top = k > 0 ? bestTop : bestTop - m;
  const int bottom = k > 0 ? bestBottom + k : bestBottom;
  const int firstExposed = k > 0 ? bottom - m + 1 : top;
  // Rows the move uncovers are sent whole.
  int loss = 0;
  for (int r = firstExposed; r < firstExposed + m; ++r) loss += kCols - differences(wantRow(r), shownRow(r));
  if (bestGain - loss <= 24) return;

  // Uncovered rows come in blank, in colours the picture does not say
  // (the background in effect, the terminal's foreground), so they are sent
  // whole. Past the right edge of a wider terminal they must take the
  // terminal's own colours.
  if (columns_ > kCols && !caps_.sgr0.empty()) resetRendition(out);
  out += expandCap(caps_.csr, top, bottom);
  if (k > 0) {
    out += cup_.expand(bottom, 0);
    if (m > 1 && !caps_.indn.empty()) {
      out += expandCap(caps_.indn, m);
    } else {
      for (int i = 0; i < m; ++i) out += caps_.ind.empty() ? expandCap(caps_.indn, 1) : caps_.ind;
    }
    for (int r = top; r + m <= bottom; ++r) std::memcpy(shownRow(r), shownRow(r + m), kCols * sizeof(Code));
  } else {
    out += cup_.expand(top, 0);
    if (m > 1 && !caps_.rin.empty()) {
      out += expandCap(caps_.rin, m);
    } else {
      for (int i = 0; i < m; ++i) out += caps_.ri.empty() ? expandCap(caps_.rin, 1) : caps_.ri;
    }
    for (int r = bottom; r - m >= top; --r) std::memcpy(shownRow(r), shownRow(r - m), kCols * sizeof(Code));
  }
  for (int r = firstExposed; r < firstExposed + m; ++r) std::fill_n(shownRow(r), kCols, kUnknown);
  for (int r = top; r <= bottom; ++r) rowChanged_[static_cast<std::size_t>(r)] = 1;
  // Setting the region moves the cursor to a place terminals disagree on.
  out += expandCap(caps_.csr, 0, lines_ - 1);
  pen_.cursorKnown = false;
}

namespace {

// What delete and insert character do to a row of the picture (cells that
// come in are blanks of unknown colour).
template <typename Code>
void deleteCells(Code* row, int cols, int at, int n, Code unknown) {
  if (at + n < cols) std::copy(row + at + n, row + cols, row + at);
  for (int y = std::max(at, cols - n); y < cols; ++y) row[y] = unknown;
}

template <typename Code>
void insertCells(Code* row, int cols, int at, int n, Code unknown) {
  if (at + n < cols) std::copy_backward(row + at, row + cols - n, row + cols);
  for (int y = at; y < at + n && y < cols; ++y) row[y] = unknown;
}

// Cells of a[0 .. count) unlike those of b, counted a block at a time (which
// the compiler turns into vector compares) until there are more than `most`.
template <typename Code>
int countMisses(const Code* a, const Code* b, int count, int most) {
  int misses = 0;
  int x = 0;
  for (; x + 16 <= count && misses <= most; x += 16) {
    int block = 0;
    for (int k = 0; k < 16; ++k) block += a[x + k] != b[x + k];
    misses += block;
  }
  if (x == count || misses > most) return misses;
  if (count >= 16) {
    // The last block again ends at `count`; the cells already counted are
    // left out.
    const int start = count - 16;
    const int counted = x - start;
    int block = 0;
    for (int k = 0; k < 16; ++k) block += (a[start + k] != b[start + k]) & (k >= counted);
    return misses + block;
  }
  for (; x < count && misses <= most; ++x) misses += a[x] != b[x];
  return misses;
}

}  // namespace

// The shift (cells; < 0 left, > 0 right, 0 none) that sends the change of
// cells f .. l of a row in the fewest bytes.
int TerminalPainter::chooseShift(const Code* s, const Code* w, int f, int l) const {
  const int span = l - f + 1;
  // Bytes to send the cells that would still differ, with a cursor move
  // for each gap and a colour switch for each change of attribute. Right of
  // l the row already shows what it should, and a shift puts it back.
  // `shown(c)` is what cell c would show after the shift.
  // Counting stops once it reaches `limit`: that shift has lost already.
  // Cells known to match may be left out of [from, to]: they add nothing.
  const auto cost = [&](const auto& shown, int limit, int from, int to) {
    int bytes = 0;
    int previous = -1;
    Code attr = kUnknown;
    for (int c = from; c <= to && bytes < limit; ++c) {
      if (shown(c) == w[c]) continue;
      bytes += glyphSize_[w[c] & 0xFF];
      if (c != previous + 1) bytes += 5;
      if ((w[c] >> 8) != attr) bytes += attr == kUnknown ? 0 : 8;
      attr = w[c] >> 8;
      previous = c;
    }
    return bytes;
  };
  // On a terminal wider than the picture the cells past its right edge
  // move too: the second operation always puts them back, and no coloured
  // blank may come in there.
  const bool wide = columns_ > kCols;
  const bool restore = l < kCols - 1 || wide;
  // The cost of no shift is counted only as far as a comparison needs:
  // -1 until then.
  int bestCost = -1;
  int bestShift = 0;
  const auto beats = [&](int c) {
    if (bestCost >= 0) return c < bestCost;
    const int none = cost([s](int x) { return s[x]; }, c + 1, f, l);
    if (none > c) return true;
    bestCost = none;
    return false;
  };
  bool perfect = false;
  const int allowedMisses = span / 8;
  for (int n = 1; n <= kShortest && n < span; ++n) {
    int misses = countMisses(w + f, s + f + n, span - n, allowedMisses);
    if (misses <= allowedMisses) {
      // Deleting n cells at f (and inserting n at l - n + 1 to put back
      // what lies right of l).
      int ops = 5 + static_cast<int>(deleteChars(n).size());
      if (restore) ops += 5 + static_cast<int>(insertChars(n).size());
      const int limit = bestCost < 0 ? INT_MAX : bestCost - ops;
      // Without misses only the n cells that come in at the right differ.
      const int from = misses == 0 ? l - n + 1 : f;
      const int c = ops + cost([s, n, l](int x) { return x <= l - n ? s[x + n] : kUnknown; }, limit, from, l);
      if (beats(c)) {
        bestCost = c;
        bestShift = -n;
        perfect = misses == 0;
      }
    }
    if (perfect) break;
    misses = countMisses(w + f + n, s + f, span - n, allowedMisses);
    if (misses <= allowedMisses) {
      // Inserting n cells at f (and deleting n at l + 1).
      int ops = 5 + static_cast<int>(insertChars(n).size());
      if (restore) ops += 5 + static_cast<int>(deleteChars(n).size()) + (wide ? 8 : 0);
      const int limit = bestCost < 0 ? INT_MAX : bestCost - ops;
      // Without misses only the n cells that come in at the left differ.
      const int to = misses == 0 ? f + n - 1 : l;
      const int c = ops + cost([s, n, f](int x) { return x < f + n ? kUnknown : s[x - n]; }, limit, f, to);
      if (beats(c)) {
        bestCost = c;
        bestShift = n;
        perfect = misses == 0;
      }
    }
    // The smallest shift that explains the whole change is taken.
    if (perfect) break;
  }
  return bestShift;
}

// A row whose picture moved sideways by a few cells (typing into a line,
// deleting from it, the view moving by a column) is shifted with delete and
// insert character, which leave the cells right of the change in place.
// Cells f .. l are those that differ. Says whether it shifted.
bool TerminalPainter::shiftRow(int row, int f, int l, std::string& out) {
  if (caps_.ich.empty() || caps_.dch.empty() || l - f + 1 < 8) return false;
  Code* s = &shown_[static_cast<std::size_t>(row) * kCols];
  const Code* w = wantRow(row);
  const bool wide = columns_ > kCols;
  const bool restore = l < kCols - 1 || wide;
  const int bestShift = chooseShift(s, w, f, l);
  if (bestShift == 0) return false;
  if (bestShift < 0) {
    const int n = -bestShift;
    moveTo(row, f, out);
    out += deleteChars(n);
    deleteCells(s, kCols, f, n, kUnknown);
    if (restore) {
      moveTo(row, l - n + 1, out);
      out += insertChars(n);
      insertCells(s, kCols, l - n + 1, n, kUnknown);
    }
  } else {
    const int n = bestShift;
    moveTo(row, f, out);
    out += insertChars(n);
    insertCells(s, kCols, f, n, kUnknown);
    if (restore) {
      moveTo(row, l + 1, out);
      if (wide) resetRendition(out);
      out += deleteChars(n);
      deleteCells(s, kCols, l + 1, n, kUnknown);
    }
  }
  return true;
}

void TerminalPainter::paintRow(int row, std::string& out) {
  const Code* w = wantRow(row);
  const Code* s = &shown_[static_cast<std::size_t>(row) * kCols];
  // Cells f .. l differ; a shift changes which.
  int f = 0;
  int l = 0;
  const auto findChange = [&] {
    f = firstDifference(s, w);
    if (f == kCols) return false;
    l = lastDifference(s, w);
    return true;
  };
  if (!findChange()) return;
  if (shiftRow(row, f, l, out) && !findChange()) return;
  // A few cells: those in the rendition in effect go first, which saves
  // switching back and forth.
  int left = 0;
  for (int c = f; c <= l; ++c) left += s[c] != w[c];
  if (left <= 16 && pen_.renditionKnown && pen_.attr >= 0) {
    const Code attr = static_cast<Code>(pen_.attr);
    for (int c = f; c <= l; ++c)
      if (s[c] != w[c] && (w[c] >> 8) == attr) writeCell(row, c, out);
  }
  for (int c = f; c <= l; ++c)
    if (s[c] != w[c]) writeCell(row, c, out);
}

void TerminalPainter::writeCell(int row, int col, std::string& out) {
  Pen& pen = pen_;
  const Code code = wantRow(row)[col];
  Code& cell = shown_[static_cast<std::size_t>(row) * kCols + static_cast<std::size_t>(col)];
  // Without the newline glitch, writing the bottom right cell would scroll
  // the screen. With insert character it comes in from its left: its glyph
  // is written one cell to the left, then pushed right by that cell's own.
  // Without, it is left as it is, and what it shows is not known, so that
  // no shift or scroll later moves its old content into view.
  if (caps_.autoMargins && !caps_.newlineGlitch && row == lines_ - 1 && col == columns_ - 1) {
    if (col == 0 || insertChars(1).empty()) {
      cell = kUnknown;
      return;
    }
    const Code left = wantRow(row)[col - 1];
    moveTo(row, col - 1, out);
    setAttribute(static_cast<std::uint8_t>(code >> 8), out);
    out += glyphs_[code & 0xFF];
    pen.col = col;
    moveTo(row, col - 1, out);
    setAttribute(static_cast<std::uint8_t>(left >> 8), out);
    out += insertChars(1);
    out += glyphs_[left & 0xFF];
    pen.col = col;
    shown_[static_cast<std::size_t>(row) * kCols + static_cast<std::size_t>(col - 1)] = left;
    cell = code;
    maybeSaveCursor(out);
    return;
  }
  moveTo(row, col, out);
  setAttribute(static_cast<std::uint8_t>(code >> 8), out);
  out += glyphs_[code & 0xFF];
  cell = code;
  // At the right margin the terminal's cursor waits to wrap; where it then
  // stands differs between terminals.
  if (++pen.col >= columns_) pen.cursorKnown = false;
  maybeSaveCursor(out);
}

TerminalPainter::RowMove TerminalPainter::horizontalMove(int from, int to) const {
  RowMove move;
  if (from == to || from < 0 || to < 0 || from > kCols || to > kCols) return move;
  const auto consider = [&move](const std::string& s) {
    if (!s.empty() && (move.size == 0 || s.size() < move.size)) move = RowMove{&s, nullptr, s.size()};
  };
  if (to > from) {
    consider(forward_[static_cast<std::size_t>(to - from)]);
  } else {
    consider(back_[static_cast<std::size_t>(from - to)]);
  }
  consider(column_[static_cast<std::size_t>(to)]);
  // Back to the margin and forward again.
  if (to < from && !caps_.cr.empty() && (to == 0 || !forward_[static_cast<std::size_t>(to)].empty())) {
    const std::string* forward = to == 0 ? nullptr : &forward_[static_cast<std::size_t>(to)];
    const std::size_t size = caps_.cr.size() + (forward ? forward->size() : 0);
    if (move.size == 0 || size < move.size) move = RowMove{&caps_.cr, forward, size};
  }
  return move;
}

void TerminalPainter::moveTo(int row, int col, std::string& out) {
  Pen& pen = pen_;
  if (pen.cursorKnown && pen.row == row && pen.col == col) {
    maybeSaveCursor(out);
    return;
  }
  // The ways are weighed by their sizes; only the one picked is sent.
  enum class Way { Absolute, Again, Along, Down, Up } way = Way::Absolute;
  std::size_t best = cup_.expandedSize(row, col);
  RowMove along;
  const Code* s = &shown_[static_cast<std::size_t>(row) * kCols];
  if (pen.cursorKnown) {
    along = horizontalMove(pen.col, col);
    if (row == pen.row) {
      if (col > pen.col && col - pen.col <= 4 && pen.renditionKnown) {
        // Cells on the way that already show the right thing in the
        // rendition in effect can simply be sent again.
        const Code* w = wantRow(row);
        std::size_t again = 0;
        bool fits = true;
        for (int x = pen.col; x < col && fits; ++x) {
          fits = s[x] != kUnknown && s[x] == w[x] && static_cast<int>(s[x] >> 8) == pen.attr;
          again += glyphSize_[s[x] & 0xFF];
        }
        if (fits && again < best) {
          best = again;
          way = Way::Again;
        }
      }
      if (along.size != 0 && along.size < best) way = Way::Along;
    } else {
      const bool down = row > pen.row;
      const std::size_t v = down ? cud_.expandedSize(row - pen.row) : cuu_.expandedSize(pen.row - row);
      if (v != 0 && (col == pen.col || along.size != 0) && v + along.size < best) way = down ? Way::Down : Way::Up;
    }
  }
  switch (way) {
    case Way::Absolute:
      cup_.appendTo(out, row, col);
      break;
    case Way::Again:
      for (int x = pen.col; x < col; ++x) out += glyphs_[s[x] & 0xFF];
      break;
    case Way::Along:
      along.appendTo(out);
      break;
    case Way::Down:
      cud_.appendTo(out, row - pen.row);
      along.appendTo(out);
      break;
    case Way::Up:
      cuu_.appendTo(out, pen.row - row);
      along.appendTo(out);
      break;
  }
  pen.cursorKnown = true;
  pen.row = row;
  pen.col = col;
  maybeSaveCursor(out);
}

void TerminalPainter::setAttribute(std::uint8_t attr, std::string& out) {
  Pen& pen = pen_;
  if (pen.renditionKnown && pen.attr == attr) return;
  const TerminalColour& t = colourOf_[attr];
  if (pen.renditionKnown && t == pen.rendition) {
    pen.attr = attr;
    return;
  }
  const auto sameChange = [&](const Transition& x) {
    return x.used && x.to == attr && x.fromKnown == pen.renditionKnown && (!x.fromKnown || x.from == pen.rendition);
  };
  const auto known = std::find_if(transitions_.begin(), transitions_.end(), sameChange);
  if (known != transitions_.end()) {
    out += known->bytes;
  } else {
    TerminalColour base = pen.rendition;
    std::string s;
    // Bold and reverse can only be switched off by resetting everything.
    if (!pen.renditionKnown || (base.bold && !t.bold) || (base.reverse && !t.reverse)) {
      s += caps_.sgr0;
      base = TerminalColour{-2, -2, false, false};
    }
    if (t.bold && !base.bold) s += caps_.bold;
    if (t.reverse && !base.reverse) s += caps_.rev;
    if (t.fg >= 0 && t.fg != base.fg) s += setaf_[static_cast<std::size_t>(t.fg)];
    if (t.bg >= 0 && t.bg != base.bg) s += setab_[static_cast<std::size_t>(t.bg)];
    Transition& slot = transitions_[nextTransition_];
    nextTransition_ = (nextTransition_ + 1) % transitions_.size();
    slot = Transition{true, pen.renditionKnown, pen.rendition, attr, std::string()};
    appendJoinedRenditions(s, slot.bytes);
    out += slot.bytes;
  }
  pen.rendition = t;
  pen.renditionKnown = true;
  pen.attr = attr;
}

void TerminalPainter::placeCursor(const CursorLook& cursor, std::string& out) {
  Pen& pen = pen_;
  const bool onScreen = cursor.visible && cursor.row >= 1 && cursor.row <= rows_ && cursor.col >= 1 && cursor.col <= kCols;
  if (!onScreen) {
    if (pen.visibility != 0 && !caps_.civis.empty()) {
      out += caps_.civis;
      pen.visibility = 0;
    }
    return;
  }
  if (pen.saved) {
    out += caps_.restoreCursor;
    pen.saved = false;
    pen.cursorKnown = true;
    pen.row = finalRow_;
    pen.col = finalCol_;
    pen.renditionKnown = pen.savedRenditionKnown;
    pen.rendition = pen.savedRendition;
    pen.attr = pen.savedAttr;
  } else {
    moveTo(cursor.row - 1, cursor.col - 1, out);
  }
  if (pen.visibility != 1) {
    out += caps_.cnorm;
    pen.visibility = 1;
    // Showing the cursor may also set its blinking (xterm's cnorm stops
    // it), so the shape goes again after it.
    pen.shape = -1;
  }
  // DECSCUSR: 1 blinking block, 3 blinking underline, as the PC shows.
  const int shape = cursor.block ? 1 : 3;
  if (!caps_.shape.empty() && shape != pen.shape) {
    out += expandCap(caps_.shape, shape);
    pen.shape = shape;
  }
}

}  // namespace ks
