#pragma once
// Running a command line through the host's command interpreter.
#include <string>

namespace ks {

// Runs `command` through the command interpreter and waits for it to end.
// The interpreter is COMSPEC when that names an executable program, else
// /bin/sh; either gets "-c" and the command. Returns the command's exit
// status, or -1 when it could not be started.
int RunCommandLine(const std::string& command);

}  // namespace ks
