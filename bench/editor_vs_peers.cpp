// kseditor side by side with vim and nano, each in its own 80 x 25
// pseudo-terminal (TERM=xterm-256color) on the same 20,000-byte text.
//
// Keys are sent one at a time; the next goes once the editor's answer to
// the previous one has gone quiet. Per key class it reports the bytes sent
// to the terminal and the median processor time the editor used; then the
// idle processor use and wake-ups over 10 s, the time to the first full
// screen, and the peak memory (VmHWM).
//
// Each round takes the editors in turn, one whole run of keys each, so only
// the benchmark itself runs between an editor's keys. With --interleave all
// of them run at once and each key goes to every editor before the next
// key: the other editors then run between an editor's keys, as a terminal
// and other programs do in real use, and leave its caches colder.
//
// A start moves with the machine by several milliseconds, so the first
// screen is the median of many starts: one per round, then --starts more
// of each editor in turn that only wait for the first screen.
//
// A last row, "bare loop", is this program run as the least any editor does
// per key: wait for input, read it, write 56 bytes. Its processor time is
// what the system alone costs per key on this machine, in the same run.
// Each editor's time per key is also given beyond it, and kseditor's share
// of nano's both in whole and beyond it.
//
//   bench_editor_vs_peers [--kseditor PATH] [--idle SECONDS] [--quiet MS]
//                         [--only NAME] [--dump] [--rounds N (3)]
//                         [--starts N (15)] [--interleave]
// --only runs one of the editors; --dump prints the bytes and processor time
// of every key.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The same text for every editor: lines of words, CR LF line ends,
// exactly 20,000 bytes.
std::string makeText() {
  static const char* words[] = {"echo", "set", "path", "call", "goto", "menu", "batch", "file", "editor",
                                "rem", "copy", "the", "and", "window", "line", "drive", "program", "start"};
  std::string text;
  unsigned seed = 12345;
  while (text.size() < 20000) {
    std::string line;
    const std::size_t target = 29 + (seed % 32);
    while (line.size() < target) {
      seed = seed * 1103515245u + 12345u;
      if (!line.empty()) line += ' ';
      line += words[(seed >> 16) % (sizeof words / sizeof *words)];
    }
    text += line + "\r\n";
  }
  text.resize(20000 - 2);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  while (text.size() < 19998) text += 'x';
  return text + "\r\n";
}

struct Editor {
  std::string name;
  std::vector<std::string> argv;
  std::map<std::string, std::string> env;
  std::string dir;
  bool vimInsert = false;  // needs "i" before typing
};

double processCpuSeconds(pid_t pid) {
  clockid_t clock;
  if (clock_getcpuclockid(pid, &clock) != 0) return 0;
  timespec ts{};
  if (clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

long statusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

// Context switches of every thread: each voluntary one is a wake-up after a wait.
long wakeups(pid_t pid) {
  long total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::strtol(line.c_str() + 24, nullptr, 10);
  }
  return total;
}

class PtySession {
 public:
  bool start(const Editor& e) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      if (chdir(e.dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("ESCDELAY");
      for (const auto& [k, v] : e.env) setenv(k.c_str(), v.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : e.argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
  }

  // Reads until nothing has come for `quiet` seconds (or `limit` passed).
  // Returns the bytes read; `lastByte` is when the last one came. With
  // `awaitFirst` the quiet time counts only from the first byte.
  std::size_t drain(double quiet, double limit, Clock::time_point* lastByte = nullptr, bool awaitFirst = false) {
    std::size_t total = 0;
    last_.clear();
    const Clock::time_point begin = Clock::now();
    Clock::time_point last = begin;
    char buf[65536];
    for (;;) {
      const double sinceLast = secondsSince(last);
      if ((sinceLast >= quiet && !(awaitFirst && total == 0)) || secondsSince(begin) >= limit) break;
      pollfd p{fd_, POLLIN, 0};
      // Before the first byte (with awaitFirst) the wait lasts until one comes.
      const double left = awaitFirst && total == 0 ? limit - secondsSince(begin) : quiet - sinceLast;
      const int wait = std::max(1, static_cast<int>(left * 1000));
      if (poll(&p, 1, wait) <= 0) continue;
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) {
        if (n < 0 && errno == EAGAIN) continue;
        break;
      }
      total += static_cast<std::size_t>(n);
      last_.append(buf, static_cast<std::size_t>(n));
      seen_.append(buf, static_cast<std::size_t>(n));
      if (seen_.size() > 4096) seen_.erase(0, seen_.size() - 4096);
      last = Clock::now();
    }
    if (lastByte) *lastByte = last;
    return total;
  }

  void send(const std::string& bytes) {
    std::size_t off = 0;
    while (off < bytes.size()) {
      const ssize_t n = write(fd_, bytes.data() + off, bytes.size() - off);
      if (n > 0) off += static_cast<std::size_t>(n);
      else if (errno != EAGAIN && errno != EINTR) break;
    }
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      drain(0.01, 0.02);
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(fd_);
    pid_ = -1;
  }

  // The application asked for keypad transmit mode: cursor keys as SS3.
  bool keypadMode() const { return seen_.find("\x1b[?1h") != std::string::npos; }
  pid_t pid() const { return pid_; }
  // The bytes of the last drain.
  const std::string& lastOutput() const { return last_; }
  Clock::time_point started() const { return started_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  Clock::time_point started_;
  std::string seen_;
  std::string last_;
};

// Bytes as C escapes, for --dump.
std::string escaped(const std::string& bytes) {
  std::string out;
  char hex[8];
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

struct ClassResult {
  std::vector<std::size_t> bytes;
  std::vector<double> cpu;
};

struct Result {
  std::string name;
  bool ran = false;
  double firstScreen = 0;
  std::map<std::string, ClassResult> classes;
  double idleCpuPercent = 0;
  double idleWakeupsPerSecond = 0;
  long vmHwmKb = 0;
};

template <typename T>
double median(std::vector<T> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? static_cast<double>(v[n / 2]) : (static_cast<double>(v[n / 2 - 1]) + static_cast<double>(v[n / 2])) / 2;
}

// Seconds from the start to the end of the first screen: the first burst of
// output, which ends once 20 ms pass without a byte. The editors send a
// screen in well under a millisecond from first to last byte; a longer gap
// would take in kseditor's next clock tick whenever the second turns just
// after the start.
double firstScreenSeconds(PtySession& s) {
  Clock::time_point last;
  s.drain(0.02, 10, &last, true);
  return std::chrono::duration<double>(last - s.started()).count();
}

// One editor of a round: its terminal and what was measured of it.
struct Live {
  const Editor* editor = nullptr;
  PtySession session;
  Result result;
};

// Sends one key and waits until the answer has gone quiet; a key of a class
// is counted there, one without a class only moves the editor.
void sendKey(Live& l, const std::string& cls, const std::string& bytes, double quiet, bool dump) {
  PtySession& s = l.session;
  const double cpu0 = processCpuSeconds(s.pid());
  s.send(bytes);
  const std::size_t n = s.drain(quiet, 2.0);
  const double cpu1 = processCpuSeconds(s.pid());
  if (cls.empty()) return;
  ClassResult& c = l.result.classes[cls];
  c.bytes.push_back(n);
  c.cpu.push_back(cpu1 - cpu0);
  if (dump)
    std::printf("%s %s %zu B %.0f us #%zu: %s\n", l.result.name.c_str(), cls.c_str(), n, (cpu1 - cpu0) * 1e6,
                c.bytes.size(), escaped(s.lastOutput()).c_str());
}

// The keys of a round, the same for every editor. A cursor key is written
// as the letter of its sequence: the editor's keypad mode decides the rest.
struct Step {
  std::string cls;
  std::string bytes;
  bool cursor = false;
};

std::vector<Step> keySteps() {
  std::vector<Step> steps;
  const auto add = [&](int count, const std::string& cls, const std::string& bytes, bool cursor) {
    for (int i = 0; i < count; ++i) steps.push_back({cls, bytes, cursor});
  };
  add(6, "", "B", true);
  add(20, "", "C", true);
  const std::string typed = "the quick brown fox jumps over a lazy dog ";
  for (int i = 0; i < 200; ++i) add(1, "type", std::string(1, typed[static_cast<std::size_t>(i) % typed.size()]), false);
  add(50, "backspace", "\x7f", false);
  add(100, "down", "B", true);
  add(20, "pagedown", "\x1b[6~", false);
  return steps;
}

// One round of the given editors, all started at once: each key is sent to
// each editor in turn. Then each one's idle use, and its peak memory.
std::vector<Result> runRound(const std::vector<const Editor*>& editors, double quiet, double idleSeconds, bool dump) {
  std::vector<Live> live(editors.size());
  for (std::size_t i = 0; i < editors.size(); ++i) {
    Live& l = live[i];
    l.editor = editors[i];
    l.result.name = editors[i]->name;
    if (!l.session.start(*editors[i])) continue;
    l.result.firstScreen = firstScreenSeconds(l.session);
    l.session.drain(0.3, 2);
    l.result.ran = waitpid(l.session.pid(), nullptr, WNOHANG) == 0;
  }
  for (Live& l : live)
    if (l.result.ran && l.editor->vimInsert) sendKey(l, "", "i", quiet, dump);
  for (const Step& step : keySteps())
    for (Live& l : live) {
      if (!l.result.ran) continue;
      const std::string bytes =
          step.cursor ? std::string(l.session.keypadMode() ? "\x1bO" : "\x1b[") + step.bytes : step.bytes;
      sendKey(l, step.cls, bytes, quiet, dump);
    }
  std::vector<Result> results;
  for (Live& l : live) {
    PtySession& s = l.session;
    if (l.result.ran) {
      s.drain(1.5, 3);
      const long wake0 = wakeups(s.pid());
      const double cpu0 = processCpuSeconds(s.pid());
      s.drain(idleSeconds + 1, idleSeconds);
      l.result.idleCpuPercent = (processCpuSeconds(s.pid()) - cpu0) / idleSeconds * 100;
      l.result.idleWakeupsPerSecond = static_cast<double>(wakeups(s.pid()) - wake0) / idleSeconds;
      l.result.vmHwmKb = statusField(s.pid(), "VmHWM");
    }
    s.stop();
    results.push_back(l.result);
  }
  return results;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// The bare loop: raw mode, a line of text, then for each read 56 bytes out.
int bareLoop() {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  const std::string first = "\x1b[H\x1b[2Jbare loop";
  if (write(STDOUT_FILENO, first.data(), first.size()) < 0) return 1;
  const std::string answer(56, 'x');
  char buf[4096];
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    if (read(STDIN_FILENO, buf, sizeof buf) <= 0) return 0;
    if (write(STDOUT_FILENO, answer.data(), answer.size()) < 0) return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--bare-loop") return bareLoop();
  std::string kseditor = "build/kseditor";
  double idleSeconds = 10;
  double quiet = 0.03;
  bool dump = false;
  int roundCount = 3;
  int startCount = 15;
  std::string only;
  bool interleave = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--dump") dump = true;
    if (std::string(argv[i]) == "--interleave") interleave = true;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--dump" || a == "--interleave") {
      --i;
      continue;
    }
    if (a == "--only") only = argv[i + 1];
    if (a == "--rounds") roundCount = std::max(1, std::atoi(argv[i + 1]));
    if (a == "--starts") startCount = std::max(0, std::atoi(argv[i + 1]));
    if (a == "--kseditor") kseditor = argv[i + 1];
    if (a == "--idle") idleSeconds = std::atof(argv[i + 1]);
    if (a == "--quiet") quiet = std::atof(argv[i + 1]) / 1000;
  }
  kseditor = fs::absolute(kseditor).string();

  char tmpl[] = "/tmp/ks-bench.XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path root = tmpl;
  const std::string text = makeText();
  int lines = 0;
  for (char c : text) lines += c == '\n';

  std::vector<Editor> editors;
  if (access(kseditor.c_str(), X_OK) == 0) {
    // The program lies on its drive, so its settings file is written there.
    const fs::path drive = root / "kseditor";
    fs::create_directories(drive);
    fs::copy_file(kseditor, drive / "KSEDITOR", fs::copy_options::overwrite_existing);
    std::ofstream(drive / "TEXT.TXT", std::ios::binary) << text;
    editors.push_back({"kseditor", {(drive / "KSEDITOR").string(), "C:\\TEXT.TXT"}, {{"KS_DRIVES", "C=" + drive.string()}},
                       drive.string(), false});
  } else {
    std::fprintf(stderr, "kseditor not found at %s\n", kseditor.c_str());
  }
  for (const std::string name : {"vim", "nano"}) {
    if (!onPath(name)) {
      std::fprintf(stderr, "%s is not installed; skipped\n", name.c_str());
      continue;
    }
    const fs::path dir = root / name;
    fs::create_directories(dir);
    std::ofstream(dir / "TEXT.TXT", std::ios::binary) << text;
    if (name == "vim")
      editors.push_back({"vim", {"vim", "-u", "NONE", "-i", "NONE", "-n", "-N", "TEXT.TXT"}, {}, dir.string(), true});
    else
      editors.push_back({"nano", {"nano", "--ignorercfiles", "TEXT.TXT"}, {}, dir.string(), false});
  }
  {
    const fs::path dir = root / "bare";
    fs::create_directories(dir);
    editors.push_back({"bare loop", {fs::read_symlink("/proc/self/exe").string(), "--bare-loop"}, {}, dir.string(), false});
  }

  std::printf("Text: %zu bytes, %d lines; 80 x 25 pty, TERM=xterm-256color; quiet after %.0f ms; %d rounds%s; %d starts\n\n",
              text.size(), lines, quiet * 1000, roundCount, interleave ? " interleaved" : "", roundCount + startCount);
  // Per key class the median is over the keys of every round; the other
  // figures are medians of the rounds.
  std::vector<const Editor*> chosen;
  for (const Editor& e : editors)
    if (only.empty() || e.name == only) chosen.push_back(&e);
  std::vector<Result> results;
  std::map<std::string, std::vector<Result>> rounds;
  const auto keep = [&](std::vector<Result> round) {
    for (Result& r : round) rounds[r.name].push_back(std::move(r));
  };
  for (int round = 0; round < roundCount; ++round) {
    if (interleave) {
      keep(runRound(chosen, quiet, idleSeconds, dump));
    } else {
      for (const Editor* e : chosen) keep(runRound({e}, quiet, idleSeconds, dump));
    }
  }
  std::map<std::string, std::vector<double>> starts;
  for (int start = 0; start < startCount; ++start)
    for (const Editor& e : editors) {
      if (!only.empty() && e.name != only) continue;
      PtySession s;
      if (!s.start(e)) continue;
      starts[e.name].push_back(firstScreenSeconds(s));
      s.stop();
    }
  for (const Editor& e : editors) {
    if (!rounds.count(e.name)) continue;
    const std::vector<Result>& runs = rounds[e.name];
    Result merged;
    merged.name = e.name;
    std::vector<double> first = starts[e.name], idle, wake, hwm;
    for (const Result& r : runs) {
      if (!r.ran) continue;
      merged.ran = true;
      for (const auto& [cls, c] : r.classes) {
        ClassResult& m = merged.classes[cls];
        m.bytes.insert(m.bytes.end(), c.bytes.begin(), c.bytes.end());
        m.cpu.insert(m.cpu.end(), c.cpu.begin(), c.cpu.end());
      }
      first.push_back(r.firstScreen);
      idle.push_back(r.idleCpuPercent);
      wake.push_back(r.idleWakeupsPerSecond);
      hwm.push_back(static_cast<double>(r.vmHwmKb));
    }
    merged.firstScreen = median(first);
    merged.idleCpuPercent = median(idle);
    merged.idleWakeupsPerSecond = median(wake);
    merged.vmHwmKb = static_cast<long>(median(hwm));
    results.push_back(merged);
  }

  std::printf("%-10s %10s %10s %10s %10s %12s %12s %12s %12s\n", "editor", "B/type", "B/bksp", "B/down", "B/page",
              "us/type", "us/bksp", "us/down", "us/page");
  for (const Result& r : results) {
    if (!r.ran) {
      std::printf("%-10s did not start\n", r.name.c_str());
      continue;
    }
    const auto bytes = [&](const char* c) { return median(r.classes.at(c).bytes); };
    const auto cpu = [&](const char* c) { return median(r.classes.at(c).cpu) * 1e6; };
    std::printf("%-10s %10.0f %10.0f %10.0f %10.0f %12.0f %12.0f %12.0f %12.0f\n", r.name.c_str(), bytes("type"),
                bytes("backspace"), bytes("down"), bytes("pagedown"), cpu("type"), cpu("backspace"), cpu("down"),
                cpu("pagedown"));
  }
  // The median processor time per key over all key classes, by editor.
  std::map<std::string, double> perKey;
  for (const Result& r : results) {
    if (!r.ran) continue;
    std::vector<double> all;
    for (const auto& [cls, c] : r.classes) all.insert(all.end(), c.cpu.begin(), c.cpu.end());
    perKey[r.name] = median(all) * 1e6;
  }
  // What an editor costs beyond the bare loop is its own work per key; the
  // rest is what the system charges any program that reads a key and
  // answers it, and on a virtualised machine that share is large.
  const bool haveBare = perKey.count("bare loop") != 0;
  const double bare = haveBare ? perKey["bare loop"] : 0;
  std::printf("\n%-10s %14s %14s %16s %12s %12s %12s\n", "editor", "first screen", "idle CPU %", "idle wakeups/s",
              "VmHWM KB", "us/key all", "over bare");
  for (const Result& r : results) {
    if (!r.ran) continue;
    std::printf("%-10s %11.1f ms %14.3f %16.2f %12ld %12.0f", r.name.c_str(), r.firstScreen * 1000, r.idleCpuPercent,
                r.idleWakeupsPerSecond, r.vmHwmKb, perKey[r.name]);
    if (haveBare && r.name != "bare loop") std::printf(" %12.0f", perKey[r.name] - bare);
    std::printf("\n");
  }
  if (perKey.count("kseditor") && perKey.count("nano") && perKey["nano"] > 0) {
    std::printf("\nkseditor per key: %.1f %% of nano's", perKey["kseditor"] / perKey["nano"] * 100);
    if (haveBare && perKey["nano"] > bare)
      std::printf("; beyond the bare loop, %.1f %% of nano's", (perKey["kseditor"] - bare) / (perKey["nano"] - bare) * 100);
    std::printf("\n");
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
