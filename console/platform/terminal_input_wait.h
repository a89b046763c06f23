#pragma once
// Waits for input on the terminal and for a resize notice.
//
// Edge-triggered epoll: it reports the terminal when new bytes have come
// since the last report. Asking a terminal whether it has input (poll,
// level-triggered epoll) makes the kernel first finish any delivery of
// input still in progress, and right after a key that delivery is usually
// the one this very process cut short by waking up: the process then
// sleeps and wakes once more for every key. An edge-triggered wait only
// looks at what the kernel reported, so the caller must read until a read
// comes back short, since the bytes already there are not reported again.
// Falls back to poll where epoll cannot be had.
namespace ks {

class TerminalInputWait {
 public:
  // `terminalFd` is watched for input; `noticeFd` (or -1) for a byte that
  // announces something, such as a resize.
  TerminalInputWait(int terminalFd, int noticeFd);
  ~TerminalInputWait();
  TerminalInputWait(const TerminalInputWait&) = delete;
  TerminalInputWait& operator=(const TerminalInputWait&) = delete;

  struct Result {
    bool input = false;   // new bytes (or a hang-up) on the terminal
    bool hangUp = false;  // the terminal is gone, with nothing left to read
    bool notice = false;  // the notice descriptor has a byte
  };
  // Waits up to `timeoutMs` milliseconds (0: only looks).
  Result wait(int timeoutMs);
  // The same, for the notice alone: the terminal's input is left where it
  // is, and reported later only if more comes.
  bool waitForNotice(int timeoutMs);

 private:
  int terminalFd_;
  int noticeFd_;
  int epollFd_ = -1;
};

}  // namespace ks
