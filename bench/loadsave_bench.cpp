// Time to load and to save a 25,000-byte text file (the editor's largest)
// through LoadFileBuffer + LinesFromBuffer and SaveLines, on a temporary
// drive folder. A save replaces the file safely (new file, flush to disk,
// rename), so its time is mostly the flush.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/dos/dos.h"
#include "editor/fastfile/fastfile.h"

using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const int loads = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int saves = argc > 2 ? std::atoi(argv[2]) : 200;
  std::string folder = (std::filesystem::temp_directory_path() / "ks-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;

  std::string text;
  for (int i = 0; text.size() < 25000; ++i) {
    std::string line = "@ECHO line " + std::to_string(i) + " of the batch file, with some words";
    text += line + "\r\n";
  }
  text.resize(25000);
  std::ofstream(folder + "/BIG.BAT", std::ios::binary) << text;

  ks::DosConfig config;
  config.drives = {{'C', folder}};
  config.startFolder = folder;
  ks::Dos dos(config);
  ks::FastFile ff(dos);

  ks::LineArray lines;
  auto t0 = Clock::now();
  for (int i = 0; i < loads; ++i) {
    const int n = ff.LoadFileBuffer("C:\\BIG.BAT");
    lines.assign(static_cast<std::size_t>(n + 201), std::string());
    ff.LinesFromBuffer(lines);
  }
  auto t1 = Clock::now();
  if (dos.LastDosFailed()) return std::fprintf(stderr, "load failed: %d\n", dos.LastDosError()), 1;
  for (int i = 0; i < saves; ++i) ff.SaveLines("C:\\OUT.BAT", lines);
  auto t2 = Clock::now();
  if (dos.LastDosFailed()) return std::fprintf(stderr, "save failed: %d\n", dos.LastDosError()), 1;

  const double loadUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / loads;
  const double saveUs = std::chrono::duration<double, std::micro>(t2 - t1).count() / saves;
  std::printf("file: %zu bytes, %zu lines\n", text.size(), lines.size() - 201);
  std::printf("load: %.1f us per load (%d loads)\n", loadUs, loads);
  std::printf("save: %.1f us per save (%d saves, flushed to disk)\n", saveUs, saves);
  std::filesystem::remove_all(folder);
  return 0;
}
