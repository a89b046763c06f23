// Processor time of the editing engine on a 25,000-byte text: per key for
// typing, cursor moves and page moves, and for a rewrap of the whole text at
// margins 65 and 10. Runs on the virtual back end; prints one line per case.
#include <time.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/platform/virtual_backend.h"
#include "editor/qedit/qedit.h"

namespace {

using ks::ExtendedKey;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Paragraphs of words on lines of 30 to 100 characters, an empty line
// between paragraphs, about `bytes` characters in all.
std::vector<std::string> MakeText(int bytes, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> wordLen(1, 10), letter(0, 25), lineLen(30, 100), paraLines(2, 9);
  std::vector<std::string> text;
  int total = 0;
  while (total < bytes) {
    for (int i = paraLines(rng); i > 0 && total < bytes; --i) {
      std::string s;
      const int target = lineLen(rng);
      while (static_cast<int>(s.size()) < target) {
        if (!s.empty()) s += ' ';
        for (int k = wordLen(rng); k > 0; --k) s += static_cast<char>('a' + letter(rng));
      }
      total += static_cast<int>(s.size()) + 2;
      text.push_back(s);
    }
    text.emplace_back();
    total += 2;
  }
  return text;
}

struct Bench {
  ks::VirtualBackend backend;
  ks::Console con{backend, ks::DosConfig{}};
  ks::QEditEngine engine{con};
  ks::LineArray lines;
  ks::EditRecord rec;
  std::string key;
  int action = 1;

  Bench(const std::vector<std::string>& text, int spare, int margin) {
    lines.assign(text.size() + 1 + static_cast<std::size_t>(spare), std::string());
    for (std::size_t i = 0; i < text.size(); ++i) lines[i + 1] = text[i];
    rec.Rows = 22;
    rec.Cols = 78;
    rec.ScreenRows = 25;
    rec.TabSize = 8;
    rec.TextAttr = 0x1E;
    rec.Framed = -1;
    rec.MousePresent = -1;
    rec.RightMargin = static_cast<std::int16_t>(margin);
    con.screen.Locate(2, 1);
    engine.QEdit(lines, key, action, rec);
  }

  void Press(const std::string& k) {
    key = k;
    action = 3;
    engine.QEdit(lines, key, action, rec);
  }
};

void Report(const char* name, double seconds, long count, const char* unit) {
  std::printf("%-44s %10.2f us/%s  (%ld %ss, %.3f s)\n", name, seconds * 1e6 / static_cast<double>(count), unit, count,
              unit, seconds);
}

// Runs `keys` key presses chosen by `next` and reports the time per key.
void TimeKeys(const char* name, Bench& b, long keys, const std::function<std::string(long)>& next) {
  const double start = CpuSeconds();
  for (long i = 0; i < keys; ++i) b.Press(next(i));
  Report(name, CpuSeconds() - start, keys, "key");
}

void TimeRewrap(const char* name, const std::vector<std::string>& text, int fromMargin, int margin, int rounds) {
  // Room for every line a narrow margin makes.
  Bench b(text, 8000, 0);
  double total = 0;
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t i = 0; i < b.lines.size(); ++i) b.lines[i] = i >= 1 && i <= text.size() ? text[i - 1] : std::string();
    b.rec.LastLine = static_cast<std::int16_t>(text.size());
    b.rec.RightMargin = static_cast<std::int16_t>(margin);
    b.engine.setPreviousMargin(fromMargin);
    const double start = CpuSeconds();
    b.engine.RewrapAll(1);
    total += CpuSeconds() - start;
  }
  std::printf("%-44s %10.3f ms/rewrap  (%d lines after, error %d)\n", name, total * 1e3 / rounds, b.rec.LastLine,
              b.rec.EngineError);
}

}  // namespace

int main() {
  const std::vector<std::string> text = MakeText(25000, 7);
  long bytes = 0;
  for (const std::string& s : text) bytes += static_cast<long>(s.size()) + 2;
  std::printf("text: %zu lines, %ld bytes\n", text.size(), bytes);

  {
    Bench b(text, 200, 0);
    // Typing inside lines, a new line every 40 characters so that no line
    // reaches the length limit.
    TimeKeys("typing, word wrap off", b, 20000, [&](long i) -> std::string {
      if (i % 41 == 40) return ExtendedKey(ks::scan::kDown);
      return std::string(1, static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26));
    });
  }
  {
    Bench b(text, 200, 65);
    TimeKeys("typing, word wrap at 65", b, 20000, [&](long i) -> std::string {
      if (i % 301 == 300) return ExtendedKey(ks::scan::kCtrlHome);
      return std::string(1, static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26));
    });
  }
  {
    Bench b(text, 200, 0);
    const int seq[] = {ks::scan::kDown, ks::scan::kRight, ks::scan::kUp, ks::scan::kLeft, ks::scan::kCtrlRight,
                       ks::scan::kEnd, ks::scan::kHome, ks::scan::kCtrlLeft};
    TimeKeys("cursor moves (arrows, words, Home, End)", b, 40000, [&](long i) {
      // Mostly downward so the view scrolls through the whole text.
      const long phase = i % 40;
      if (phase < 20) return ExtendedKey(seq[0]);
      return ExtendedKey(seq[phase % 8]);
    });
  }
  {
    Bench b(text, 200, 0);
    TimeKeys("page moves (PgDn through the array, PgUp back)", b, 20000, [&](long i) {
      return ExtendedKey((i / 40) % 2 == 0 ? ks::scan::kPgDn : ks::scan::kPgUp);
    });
  }
  TimeRewrap("RewrapAll at margin 65 (unwrapped text)", text, 0, 65, 50);
  TimeRewrap("RewrapAll at margin 10 (unwrapped text)", text, 0, 10, 20);
  {
    // The same text already wrapped at 65, rewrapped at 65 and at 10.
    Bench w(text, 8000, 65);
    std::vector<std::string> wrapped(w.lines.begin() + 1, w.lines.begin() + 1 + w.rec.LastLine);
    TimeRewrap("RewrapAll at margin 65 (wrapped at 65)", wrapped, 65, 65, 50);
    TimeRewrap("RewrapAll at margin 10 (wrapped at 65)", wrapped, 65, 10, 20);
  }
  return 0;
}
