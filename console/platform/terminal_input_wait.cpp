/*
 * Registers the terminal and the notice descriptor in one epoll set, then turns the events of each
 * wait into three flags. Without an epoll descriptor, wait() builds the same flags from poll.
 * waitForNotice() bypasses the epoll set, so it uses up no report of terminal input.
 */
#include "console/platform/terminal_input_wait.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace ks {

TerminalInputWait::TerminalInputWait(int terminalFd, int noticeFd) : terminalFd_(terminalFd), noticeFd_(noticeFd) {
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epollFd_ < 0) return;
  epoll_event e{};
  e.events = EPOLLIN | EPOLLET;
  e.data.fd = terminalFd_;
  bool ok = ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, terminalFd_, &e) == 0;
  if (ok && noticeFd_ >= 0) {
    // Level-triggered, unlike the terminal: a notice byte left unread is reported again by the
    // next wait.
    e.events = EPOLLIN;
    e.data.fd = noticeFd_;
    ok = ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, noticeFd_, &e) == 0;
  }
  if (!ok) {
    ::close(epollFd_);
    epollFd_ = -1;
  }
}

TerminalInputWait::~TerminalInputWait() {
  if (epollFd_ >= 0) ::close(epollFd_);
}

bool TerminalInputWait::waitForNotice(int timeoutMs) {
  // With no notice descriptor the count is 0, so poll only sleeps for the timeout and the result
  // is false.
  pollfd p{noticeFd_, POLLIN, 0};
  return ::poll(&p, noticeFd_ >= 0 ? 1 : 0, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
}

TerminalInputWait::Result TerminalInputWait::wait(int timeoutMs) {
  Result r;
  if (epollFd_ < 0) {
    pollfd p[2] = {{terminalFd_, POLLIN, 0}, {noticeFd_, POLLIN, 0}};
    if (::poll(p, noticeFd_ >= 0 ? 2 : 1, timeoutMs) <= 0) return r;
    r.input = (p[0].revents & (POLLIN | POLLHUP)) != 0;
    r.hangUp = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !(p[0].revents & POLLIN);
    r.notice = noticeFd_ >= 0 && (p[1].revents & POLLIN) != 0;
    return r;
  }
  epoll_event events[2];
  // A timeout gives 0 and an interrupted wait -1; either way the loop is skipped and all flags
  // stay false.
  const int n = ::epoll_wait(epollFd_, events, 2, timeoutMs);
  for (int i = 0; i < n; ++i) {
    const auto got = events[i].events;
    if (events[i].data.fd == terminalFd_) {
      r.input = (got & (EPOLLIN | EPOLLHUP)) != 0;
      r.hangUp = (got & (EPOLLHUP | EPOLLERR)) != 0 && !(got & EPOLLIN);
    } else {
      r.notice = (got & EPOLLIN) != 0;
    }
  }
  return r;
}

}  // namespace ks
