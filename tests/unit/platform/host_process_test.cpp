#include "console/platform/host_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace ks {
namespace {

// The fallback that runs "KS /L" when keys cannot be left in the terminal.
TEST(RunCommandLine, RunsThroughTheInterpreterAndWaits) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("ks-run-" + std::to_string(::getpid()) + ".txt");
  ::unsetenv("COMSPEC");
  EXPECT_EQ(RunCommandLine("echo KS /L > '" + out.string() + "'; exit 3"), 3);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "KS /L");
  std::filesystem::remove(out);
}

TEST(RunCommandLine, AComspecThatIsNoProgramFallsBackToTheShell) {
  for (const char* comspec : {"C:\\COMMAND.COM", "/tmp"}) {
    ::setenv("COMSPEC", comspec, 1);
    EXPECT_EQ(RunCommandLine("exit 3"), 3) << comspec;
  }
  ::unsetenv("COMSPEC");
}

// Ctrl-C typed while the command runs reaches the terminal's whole process
// group: the caller waits for the command instead of ending before it.
TEST(RunCommandLine, AnInterruptWhileTheCommandRunsIsTheCommands) {
  ::unsetenv("COMSPEC");
  EXPECT_EQ(RunCommandLine("kill -INT $PPID; kill -QUIT $PPID; sleep 0.2; exit 4"), 4);
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the caller's own handling comes back";
}

}  // namespace
}  // namespace ks
