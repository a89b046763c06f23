#include "console/platform/terminal_output.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/platform/codepage437.h"
#include "console/platform/terminal_colours.h"

namespace ks {

namespace {

// Button-motion tracking and SGR reports: terminfo entries usually ask only
// for basic tracking, so the modes are switched on here.
constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";


// ncursesw needs a UTF-8 character set to send the glyphs. Only the
// character type category is set (the user's, else C.UTF-8), so number
// formatting and the rest of the program keep the "C" rules.
void useUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// The glyph shown for each code; one that the locale would not show one
// cell wide is shown as '?' so that the columns stay in line.
std::array<wchar_t, 256> glyphTable() {
  std::array<wchar_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const auto w = static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(c)));
    t[static_cast<std::size_t>(c)] = ::wcwidth(w) == 1 ? w : L'?';
  }
  return t;
}

void querySize(int fd, int& lines, int& columns) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    lines = ws.ws_row;
    columns = ws.ws_col;
  } else {
    lines = LINES;
    columns = COLS;
  }
}

bool noColourWanted() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

}  // namespace

std::unique_ptr<TerminalOutput> TerminalOutput::open(int inFd, int outFd, std::string& error) {
  if (!::isatty(inFd) || !::isatty(outFd)) {
    error = "not running in a terminal";
    return nullptr;
  }
  useUtf8Locale();
  std::unique_ptr<TerminalOutput> t(new TerminalOutput);
  t->outFd_ = outFd;
  t->in_ = ::fdopen(::dup(inFd), "r");
  t->out_ = ::fdopen(::dup(outFd), "w");
  if (t->in_ == nullptr || t->out_ == nullptr) {
    error = "cannot open the terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term != nullptr && *term != '\0') t->screen_ = newterm(term, t->out_, t->in_);
  if (t->screen_ == nullptr) {
    // An unknown or missing terminal type: most terminals today understand
    // xterm's sequences.
    t->screen_ = newterm("xterm", t->out_, t->in_);
  }
  if (t->screen_ == nullptr) {
    error = "unknown terminal type " + std::string(term ? term : "(TERM not set)");
    return nullptr;
  }
  set_term(t->screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // cursor keys in the form the description lists
  typeahead(-1);         // curses must never read the input: the back end does
  scrollok(stdscr, FALSE);
  // Enter must arrive as 13 and Ctrl-S/Ctrl-Q as keys.
  termios tio{};
  if (::tcgetattr(inFd, &tio) == 0) {
    tio.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::tcsetattr(inFd, TCSANOW, &tio);
    def_prog_mode();
  }
  if (!noColourWanted() && has_colors()) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0: grey on black
    t->colours_ = COLORS >= 16 ? 16 : 8;
  }
  const std::string name = term ? term : "";
  t->mouse_ = name.rfind("linux", 0) != 0;  // the Linux console has no xterm mouse
  if (t->mouse_) t->sendRaw(kMouseOn);
  t->shapeCap_ = capability("Ss");
  querySize(outFd, t->lines_, t->columns_);
  if (t->lines_ != LINES || t->columns_ != COLS) resizeterm(t->lines_, t->columns_);
  erase();
  return t;
}

TerminalOutput::~TerminalOutput() {
  close();
  if (screen_ != nullptr) delscreen(screen_);
  if (in_ != nullptr) std::fclose(in_);
  if (out_ != nullptr) std::fclose(out_);
}

std::string TerminalOutput::keySequence(const std::string& name) const {
  if (closed_) return {};
  return capability(name.c_str());
}

std::string TerminalOutput::restoreBytes() const {
  // CAN first: a signal may come in the middle of an escape sequence, and
  // CAN makes the terminal drop that sequence instead of misreading ours.
  std::string b = "\x18";
  if (mouse_) b += kMouseOff;
  if (!shapeCap_.empty()) b += capability("Se").empty() ? "\x1b[0 q" : capability("Se");
  for (const char* cap : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) b += capability(cap);
  return b;
}

std::string TerminalOutput::resumeBytes() const {
  std::string b = capability("smcup") + capability("smkx");
  if (mouse_) b += kMouseOn;
  return b;
}

void TerminalOutput::close() {
  if (closed_ || screen_ == nullptr) return;
  closed_ = true;
  set_term(screen_);
  if (mouse_) sendRaw(kMouseOff);
  if (sentShape_ >= 0) {
    const std::string se = capability("Se");
    sendRaw(se.empty() ? "\x1b[0 q" : se);
  }
  curs_set(1);
  endwin();
  // Some curses versions leave the keypad mode and the cursor as they are.
  sendRaw(capability("rmkx") + capability("cnorm"));
}

int TerminalOutput::currentLines() const {
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return lines_;
}

void TerminalOutput::resized() {
  if (closed_) return;
  querySize(outFd_, lines_, columns_);
  resizeterm(lines_, columns_);
  shadow_.invalidate();
  shownRows_ = 0;
  noticeShown_ = false;
  // After a stop the terminal's cursor and its shape are whatever the
  // shell left: send them again.
  cursorKnown_ = false;
  sentShape_ = -1;
  clearok(curscr, TRUE);
}

int TerminalOutput::pairFor(int fg, int bg) {
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
  const int key = fg * 64 + bg;
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  // Pairs are made as colours are first used; a terminal that runs out
  // shows the rest in its plain colours.
  if (nextPair_ >= COLOR_PAIRS || nextPair_ > 32767) return 0;
  init_pair(static_cast<short>(nextPair_), static_cast<short>(fg), static_cast<short>(bg));
  pairs_[key] = nextPair_;
  return nextPair_++;
}

void TerminalOutput::showNotice(int rows) {
  erase();
  attrset(A_NORMAL);
  const std::string notice = "Please make this window at least 80 x " + std::to_string(rows) + " characters.";
  mvaddnstr(0, 0, notice.c_str(), -1);  // wraps at the right edge of a narrow window
  curs_set(0);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  noticeShown_ = true;
  cursorKnown_ = false;
}

void TerminalOutput::show(const std::vector<Cell>& frame, int rows, const CursorLook& cursor) {
  if (closed_) return;
  if (lines_ < rows || columns_ < VideoMemory::kCols) {
    if (!noticeShown_) showNotice(rows);
    shadow_.invalidate();
    return;
  }
  if (noticeShown_ || rows != shownRows_) {
    // Leaving the notice, or fewer rows than before: clear what lies
    // outside the new screen.
    erase();
    shadow_.invalidate();
    noticeShown_ = false;
    shownRows_ = rows;
  }
  static const std::array<wchar_t, 256> glyphs = glyphTable();
  const std::size_t changed = shadow_.update(frame, [&](std::size_t i) {
    const Cell& c = frame[i];
    const TerminalColour tc = mapAttribute(c.attr, colours_);
    attr_t a = A_NORMAL;
    if (tc.bold) a |= A_BOLD;
    if (tc.reverse) a |= A_REVERSE;
    const int pair = colours_ > 0 ? pairFor(tc.fg, tc.bg) : 0;
    const wchar_t wc[2] = {glyphs[c.ch], L'\0'};
    cchar_t cc;
    setcchar(&cc, wc, a, static_cast<short>(pair), nullptr);
    mvadd_wch(static_cast<int>(i / VideoMemory::kCols), static_cast<int>(i % VideoMemory::kCols), &cc);
  });
  if (changed == 0 && cursorKnown_ && cursor == cursor_) return;
  if (!cursorKnown_ || cursor.visible != cursor_.visible) {
    // curses sends nothing for the state it believes in; flip it first
    // when the terminal's state is not known.
    if (!cursorKnown_) curs_set(cursor.visible ? 0 : 1);
    curs_set(cursor.visible ? 1 : 0);
    // A hidden cursor need not be put back after each update.
    leaveok(stdscr, cursor.visible ? FALSE : TRUE);
  }
  // DECSCUSR: 1 blinking block, 3 blinking underline, as the PC shows.
  const int shape = cursor.block ? 1 : 3;
  if (cursor.visible) move(cursor.row - 1, cursor.col - 1);
  cursor_ = cursor;
  cursorKnown_ = true;
  wnoutrefresh(stdscr);
  doupdate();
  if (cursor.visible && !shapeCap_.empty() && shape != sentShape_) {
    sendRaw(tiparm(shapeCap_.c_str(), shape));
    sentShape_ = shape;
  }
}

void TerminalOutput::sendRaw(const std::string& bytes) {
  // Straight to the terminal, between curses updates (curses has nothing
  // buffered then), so the order on the wire is the order of the calls.
  std::fflush(out_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace ks
