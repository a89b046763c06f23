/*
 * Builds a console from a configuration with one drive, E:, and checks that its DOS services use
 * it: E: is current and a lower-case name finds MENU.BAT there.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/platform/virtual_backend.h"
#include "support/temp_drives.h"

namespace ks::test {
namespace {

TEST(ConsoleDos, AConsoleTakesItsDrivesFromTheConfigurationGiven) {
  TempFolder tmp;
  WriteHostFile(tmp / "MENU.BAT", "x");
  DosConfig config;
  config.drives = {{'E', tmp.path()}};
  config.startFolder = tmp.path();
  VirtualBackend backend;
  Console con(backend, config);
  EXPECT_EQ(con.dos.DriveCurrent(), 'E');
  EXPECT_EQ(con.dos.FileExists("E:\\menu.bat"), -1);
}

}  // namespace
}  // namespace ks::test
