#pragma once
// Work that an ending signal must not cut off halfway: a file being
// replaced (the new text written, the old file moved to its backup name,
// the new one renamed into place) or a copy of unsaved text being kept.
// While such work runs, the alarm that ends a program which did not end by
// itself after a deferred ending signal waits for it (TerminalSignals).
//
// The count is the process's, as signal dispositions are; it is back at 0
// whenever no such work runs.
namespace ks {

class EndingHold {
 public:
  EndingHold();
  ~EndingHold();
  EndingHold(const EndingHold&) = delete;
  EndingHold& operator=(const EndingHold&) = delete;

  // Whether some work holds the end now; safe in a signal handler.
  static bool active();
};

}  // namespace ks
