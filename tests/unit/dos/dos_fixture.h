#pragma once
// A Dos on temporary folders: drive C: and D:, a folder outside both, and
// the program file C:\KS\KSEDITOR.
#include <gtest/gtest.h>

#include <memory>

#include "console/dos/dos.h"
#include "support/temp_drives.h"

namespace ks::test {

class DosTest : public ::testing::Test {
 protected:
  DosTest() {
    std::filesystem::create_directories(tmp / "c/KS");
    std::filesystem::create_directories(tmp / "d");
    std::filesystem::create_directories(tmp / "outside");
    WriteHostFile(tmp / "c/KS/KSEDITOR", "");
    config.drives = {{'C', tmp / "c"}, {'D', tmp / "d"}};
    config.startFolder = tmp / "c";
    config.programFile = tmp / "c/KS/KSEDITOR";
    config.printer = tmp / "printer.out";
    dos = std::make_unique<Dos>(config);
  }

  // Host path of a file on drive C:.
  std::string c(const std::string& rel) const { return tmp / ("c/" + rel); }
  void restart() { dos = std::make_unique<Dos>(config); }

  TempFolder tmp;
  DosConfig config;
  std::unique_ptr<Dos> dos;
};

}  // namespace ks::test
