/*
 * Turns a service error number into a phrase that fits inside a longer message: callers add the
 * lead-in and the closing marks, as in "Reason: disk full.", so the phrases have no capital and no
 * full stop.
 */
#include "editor/kseditor/error_texts.h"

namespace ks {

std::string DosErrorText(int error) {
  switch (error) {
    case 7:
    case 14: return "not enough memory";
    case 52: return "bad file handle";
    case 53: return "file not found";
    case 57: return "device input/output error";
    case 58: return "file already exists";
    case 61: return "disk full";
    case 62: return "input past end of file";
    case 64: return "bad file name";
    case 67: return "too many files";
    case 68: return "device unavailable";
    case 70: return "permission denied";
    case 71: return "disk not ready";
    case 72: return "disk media error";
    case 75: return "path/file access error";
    case 76: return "path not found";
    case 77: return "invalid drive";
    case 87: return "read-only file";
    case 100: return "too many lines";
    // A number without a phrase still reaches the user: 5 gives "error 5".
    default: return "error " + std::to_string(error);
  }
}

}  // namespace ks
