#include "console/platform/terminal_caps.h"

// term.h defines a macro for every capability name, so it stays in this file.
#include <curses.h>
#include <term.h>

#include <charconv>
#include <utility>

namespace ks {

namespace {

std::string stringCap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(s);
}

bool flagCap(const char* name) { return tigetflag(name) > 0; }

// `cap` expanded by the library, for forms CompiledCap does not take apart.
std::string expandWithLibrary(const std::string& cap, int p1, int p2) {
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s ? std::string(s) : std::string();
}

}  // namespace

bool loadTerminfo(const std::string& term, int fd) {
  int status = 0;
  if (cur_term != nullptr) del_curterm(cur_term);  // one description at a time
  return setupterm(term.c_str(), fd, &status) == OK && status == 1;
}

std::string terminfoString(const std::string& name) { return stringCap(name.c_str()); }

std::string WithoutPadding(std::string_view cap) {
  std::string out;
  out.reserve(cap.size());
  std::size_t i = 0;
  while (i < cap.size()) {
    if (cap.substr(i, 2) == "$<") {
      // A delay: digits, perhaps a decimal point, then '*' or '/' flags.
      std::size_t j = i + 2;
      while (j < cap.size() && ((cap[j] >= '0' && cap[j] <= '9') || cap[j] == '.' || cap[j] == '*' || cap[j] == '/')) ++j;
      if (j > i + 2 && j < cap.size() && cap[j] == '>') {
        i = j + 1;
        continue;
      }
    }
    out += cap[i++];
  }
  return out;
}

std::string expandCap(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  return CompiledCap(cap).expand(p1, p2);
}

std::string expandCap(const std::string& cap, int p1) { return expandCap(cap, p1, 0); }

// The forms nearly every description uses: literal bytes, "%i" (count from
// one), "%p1%d", "%p2%d" and "%%". Anything else is left to the library.
CompiledCap::CompiledCap(std::string cap) : cap_(std::move(cap)) {
  int add = 0;
  for (std::size_t i = 0; i < cap_.size(); ++i) {
    const char c = cap_[i];
    if (c != '%' || (i + 1 < cap_.size() && cap_[i + 1] == '%')) {
      if (pieces_.empty() || pieces_.back().param != 0) pieces_.push_back({});
      pieces_.back().text += c;
      i += c == '%' ? 1 : 0;
      continue;
    }
    if (i + 1 < cap_.size() && cap_[i + 1] == 'i') {
      add = 1;
      ++i;
    } else if (i + 4 < cap_.size() && cap_[i + 1] == 'p' && (cap_[i + 2] == '1' || cap_[i + 2] == '2') &&
               cap_[i + 3] == '%' && cap_[i + 4] == 'd') {
      pieces_.push_back({{}, cap_[i + 2] - '0', add});
      i += 4;
    } else {
      pieces_.clear();
      return;
    }
  }
  simple_ = true;
}

std::string CompiledCap::expand(int p1, int p2) const {
  std::string out;
  appendTo(out, p1, p2);
  return out;
}

void CompiledCap::appendTo(std::string& out, int p1, int p2) const {
  if (!simple_) {
    out += expandWithLibrary(cap_, p1, p2);
    return;
  }
  for (const Piece& p : pieces_) {
    if (p.param == 0) {
      out += p.text;
      continue;
    }
    char digits[16];
    const int v = (p.param == 1 ? p1 : p2) + p.add;
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  }
}

std::size_t CompiledCap::expandedSize(int p1, int p2) const {
  if (!simple_) return expandWithLibrary(cap_, p1, p2).size();
  std::size_t size = 0;
  for (const Piece& p : pieces_) {
    if (p.param == 0) {
      size += p.text.size();
      continue;
    }
    const int v = (p.param == 1 ? p1 : p2) + p.add;
    auto magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    size += v < 0 ? 2 : 1;
    while (magnitude >= 10) {
      magnitude /= 10;
      ++size;
    }
  }
  return size;
}

TerminalCaps capsFromTerminfo() {
  TerminalCaps c;
  c.cup = stringCap("cup");
  c.hpa = stringCap("hpa");
  c.cuf = stringCap("cuf");
  c.cub = stringCap("cub");
  c.cuu = stringCap("cuu");
  c.cud = stringCap("cud");
  c.cub1 = stringCap("cub1");
  c.cr = stringCap("cr");
  c.ich = stringCap("ich");
  c.dch = stringCap("dch");
  c.ich1 = stringCap("ich1");
  c.dch1 = stringCap("dch1");
  c.csr = stringCap("csr");
  c.ind = stringCap("ind");
  c.indn = stringCap("indn");
  c.ri = stringCap("ri");
  c.rin = stringCap("rin");
  c.sgr0 = stringCap("sgr0");
  c.setaf = stringCap("setaf");
  c.setab = stringCap("setab");
  c.bold = stringCap("bold");
  c.rev = stringCap("rev");
  c.clear = stringCap("clear");
  c.civis = stringCap("civis");
  c.cnorm = stringCap("cnorm");
  c.shape = stringCap("Ss");
  c.saveCursor = stringCap("sc");
  c.restoreCursor = stringCap("rc");
  // Where entering the program's screen saves the shell's cursor with the
  // same sequence (smcup "\E7\E[?47h"), a saved cursor of the painter's own
  // would take its place, and the shell would go on where the program's
  // cursor last was.
  if (!c.saveCursor.empty() && stringCap("smcup").find(c.saveCursor) != std::string::npos) {
    c.saveCursor.clear();
    c.restoreCursor.clear();
  }
  c.autoMargins = flagCap("am");
  c.newlineGlitch = flagCap("xenl");
  const int n = tigetnum("colors");
  c.colours = c.setaf.empty() || c.setab.empty() || n < 8 ? 0 : (n >= 16 ? 16 : 8);
  return c;
}

}  // namespace ks
