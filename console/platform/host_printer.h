#pragma once
// Where printer 1 goes on the host: a device or file path (opened for
// appending), or "|command", a command that gets each print job on its
// standard input. The command is only ever the configured setting, run with
// /bin/sh -c; nothing of the printed text or of any file name becomes part
// of a command line.
#include <cstddef>
#include <string>
#include <string_view>

namespace ks::host {

class Printer {
 public:
  explicit Printer(std::string target) : target_(std::move(target)) {}
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() { endJob(); }

  // Sends the bytes; gives how many went out before the target failed (all
  // of them on success). A command is started on the first send of a job.
  std::size_t send(std::string_view data);
  // Ends the current job: a command's input is closed and the command
  // waited for, so the spooler takes the job. False when the command
  // failed (it ended with another status than 0).
  bool endJob();

  const std::string& target() const { return target_; }
  bool isCommand() const { return !target_.empty() && target_[0] == '|'; }

 private:
  bool startCommand();

  std::string target_;
  int pipeFd_ = -1;  // input of the running command
  int pid_ = -1;
};

}  // namespace ks::host
