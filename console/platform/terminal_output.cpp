#include "console/platform/terminal_output.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/platform/codepage437.h"

namespace ks {

namespace {

// Button-motion tracking and SGR reports: terminal descriptions usually ask
// only for basic tracking, so the modes are switched on here.
constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";
// Alt with a key as Esc and the key (xterm's default sends the character
// with its eighth bit set): the terminal's own setting is saved and put back.
constexpr const char* kAltAsEscOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kAltAsEscBack = "\x1b[?1036r";

// The terminal description's keypad-transmit string without its switch of
// the keypad to application mode (ESC =), which makes some terminals send
// the keypad's cursor keys as keypad digits: the keypad stays as on the PC,
// digits with Num Lock, cursor keys without.
std::string withoutApplicationKeypad(std::string smkx) {
  for (std::size_t at = smkx.find("\x1b="); at != std::string::npos; at = smkx.find("\x1b=")) smkx.erase(at, 2);
  return smkx;
}

// The glyphs go out as UTF-8. Only the character type category is set (the
// user's, else C.UTF-8), so that the width of each glyph can be asked, while
// number formatting and the rest of the program keep the "C" rules.
void useUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The bytes shown for each code; a glyph that the locale would not show one
// cell wide is shown as '?' so that the columns stay in line.
std::array<std::string, 256> glyphTable() {
  std::array<std::string, 256> t = utf8Glyphs();
  for (int c = 0; c < 256; ++c)
    if (::wcwidth(static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(c)))) != 1) t[static_cast<std::size_t>(c)] = "?";
  return t;
}

void querySize(int fd, int& lines, int& columns) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    lines = ws.ws_row;
    columns = ws.ws_col;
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
  const char* term = std::getenv("TERM");
  const std::string name = term ? term : "";
  // An unknown or missing terminal type: most terminals today understand
  // xterm's sequences.
  if (!(!name.empty() && loadTerminfo(name, outFd)) && !loadTerminfo("xterm", outFd)) {
    error = "unknown terminal type " + (name.empty() ? std::string("(TERM not set)") : name);
    return nullptr;
  }
  std::unique_ptr<TerminalOutput> t(new TerminalOutput);
  t->inFd_ = inFd;
  t->outFd_ = outFd;
  t->caps_ = capsFromTerminfo();
  if (t->caps_.cup.empty()) {
    error = "the terminal cannot place its cursor";
    return nullptr;
  }
  if (noColourWanted()) t->caps_.colours = 0;
  t->painter_ = std::make_unique<TerminalPainter>(t->caps_, glyphTable());
  // Raw input: every key, Enter as 13, Ctrl-C, Ctrl-S and Ctrl-Q as keys.
  // Raw output: the painter's bytes as they are, which also spares the
  // kernel a pass over every byte of every frame.
  if (::tcgetattr(inFd, &t->shellModes_) == 0) {
    t->modesSaved_ = true;
    termios raw = t->shellModes_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(inFd, TCSANOW, &raw);
  }
  t->mouse_ = name.rfind("linux", 0) != 0;  // the Linux console has no xterm mouse
  querySize(outFd, t->lines_, t->columns_);
  t->painter_->setTerminalSize(t->lines_, t->columns_);
  t->send(t->resumeBytes());
  return t;
}

TerminalOutput::~TerminalOutput() { close(); }

std::string TerminalOutput::keySequence(const std::string& name) const {
  if (closed_) return {};
  return terminfoString(name);
}

std::string TerminalOutput::restoreBytes() const {
  // CAN first: a signal may come in the middle of an escape sequence, and
  // CAN makes the terminal drop that sequence instead of misreading ours.
  std::string b = "\x18";
  // A frame cut short may have left a scroll region set.
  if (!caps_.csr.empty()) b += expandCap(caps_.csr, 0, lines_ - 1);
  if (mouse_) b += kMouseOff;
  if (!caps_.shape.empty()) {
    const std::string se = terminfoString("Se");
    b += se.empty() ? "\x1b[0 q" : se;
  }
  b += caps_.sgr0 + terminfoString("op") + caps_.cnorm;
  // Without an alternate screen the picture is cleared, in the terminal's
  // own colours, and the shell goes on at the top.
  const std::string rmcup = terminfoString("rmcup");
  if (rmcup.empty()) b += caps_.clear.empty() ? expandCap(caps_.cup, lines_ - 1, 0) : caps_.clear;
  b += kAltAsEscBack;
  b += terminfoString("rmkx") + rmcup;
  return b;
}

std::string TerminalOutput::resumeBytes() const {
  std::string b = terminfoString("smcup") + withoutApplicationKeypad(terminfoString("smkx"));
  if (mouse_) b += kMouseOn;
  b += kAltAsEscOn;
  return b;
}

void TerminalOutput::close() {
  if (closed_) return;
  closed_ = true;
  send(restoreBytes().substr(1), true);
  if (modesSaved_) ::tcsetattr(inFd_, TCSADRAIN, &shellModes_);
}

int TerminalOutput::currentLines() const {
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return lines_;
}

void TerminalOutput::resized() {
  if (closed_) return;
  querySize(outFd_, lines_, columns_);
  // After a stop the terminal shows whatever the shell left: everything is
  // sent again.
  painter_->setTerminalSize(lines_, columns_);
  noticeShown_ = false;
}

void TerminalOutput::showNotice(int rows) {
  std::string b = caps_.sgr0 + caps_.clear;
  if (caps_.clear.empty()) b += expandCap(caps_.cup, 0, 0);
  // Wraps at the right edge of a narrow window.
  b += "Please make this window at least 80 x " + std::to_string(rows) + " characters.";
  b += caps_.civis;
  send(b);
  painter_->invalidate();
  noticeShown_ = true;
}

void TerminalOutput::show(const std::vector<Cell>& frame, int rows, const CursorLook& cursor) {
  if (closed_) return;
  if (!fits(rows)) {
    if (!noticeShown_) showNotice(rows);
    return;
  }
  noticeShown_ = false;
  pending_.clear();
  painter_->paint(frame, rows, cursor, pending_);
  send(pending_);
}

void TerminalOutput::bell() {
  if (closed_) return;
  const std::string bel = terminfoString("bel");
  send(bel.empty() ? std::string("\a") : bel);
}

void TerminalOutput::send(const std::string& bytes, bool evenWhenGivingUp) {
  const auto givingUp = [&] { return !evenWhenGivingUp && giveUp_ && giveUp_(); };
  if (givingUp()) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      const int err = errno;
      if (givingUp()) return;
      // A terminal that reads slowly: wait until it takes more.
      if (err == EAGAIN) ::usleep(1000);
      continue;
    }
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
    // A signal cuts a write short once some of it went.
    if (done < bytes.size() && givingUp()) return;
  }
}

}  // namespace ks
