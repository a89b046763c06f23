#pragma once
// Cutting a file image into the line array.
//
// The cutting rule, shared by the line count of LoadFileBuffer and by
// RestoreLines so that both always agree:
//  - zero bytes at the end of the image are dropped, then one Ctrl-Z (26)
//    if it is the last byte left; a zero or Ctrl-Z inside the text stays;
//  - an empty image has no lines;
//  - a line ends at each CR (13); an LF right after the CR belongs to the
//    line end (a DOS text file); any other byte after it starts the next
//    line, so that a file with CRs alone loses nothing;
//  - when the data end with a CR, or a CR LF, no further empty line
//    follows; every other CR starts a new line;
//  - every other byte (tab, a lone LF, control characters) stays as it is.
#include <string_view>

#include "console/dos/dos.h"
#include "console/line_array.h"

namespace ks {

// The part of an image that holds text (trailing zeros and Ctrl-Z dropped).
std::string_view TextOfImage(std::string_view image);

// Calls visit(line) for each line of the image, in order.
template <typename Visit>
void ForEachImageLine(std::string_view image, Visit&& visit) {
  const std::string_view data = TextOfImage(image);
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t cr = data.find('\r', pos);
    if (cr == std::string_view::npos) {
      visit(data.substr(pos));
      return;
    }
    visit(data.substr(pos, cr - pos));
    pos = cr + 1;
    if (pos < data.size() && data[pos] == '\n') ++pos;
  }
}

// Number of lines the image cuts into.
int CountImageLines(std::string_view image);

// Puts the lines of the image into elements 1, 2, ... of the array. Service
// error 0 on success; 100, with the array unchanged, when the array has
// fewer elements than the image has lines. Elements after the last line
// are left as they were.
void RestoreLines(Dos& dos, LineArray& lines, std::string_view image);

}  // namespace ks
