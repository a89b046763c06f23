/*
 * Runs real shell commands to check that RunCommandLine waits and hands back the exit status,
 * whether COMSPEC is unset or unusable.
 */
#include "console/platform/host_process.h"

#include <gtest/gtest.h>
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
  // The file is read right after the call, so its line is there only if the call waited.
  EXPECT_EQ(RunCommandLine("echo KS /L > '" + out.string() + "'; exit 3"), 3);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "KS /L");
  std::filesystem::remove(out);
}

TEST(RunCommandLine, AComspecThatIsNoProgramFallsBackToTheShell) {
  // "/tmp" exists but is a folder, so finding the path is not enough to run it.
  for (const char* comspec : {"C:\\COMMAND.COM", "/tmp"}) {
    ::setenv("COMSPEC", comspec, 1);
    EXPECT_EQ(RunCommandLine("exit 3"), 3) << comspec;
  }
  ::unsetenv("COMSPEC");
}

}  // namespace
}  // namespace ks
