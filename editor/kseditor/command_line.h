#pragma once
// The editor's command line: four switches found anywhere in the tail, and
// the name of the file to edit.
#include <string>
#include <string_view>

namespace ks {

struct CommandLine {
  bool compile = false;     // "/C": hand a saved file to the batch compiler at the end
  bool monochrome = false;  // "/M": monochrome colours whatever the display
  bool plain = false;       // "/NE": default geometry and 25 rows
  bool menuReturn = false;  // "/L": name from KS.PTR; leave "KS /L" typed at the end
  std::string tail;         // the tail as read: leading blanks gone, letters in capitals
  std::string fileName;     // empty under "/L" (the name then comes from KS.PTR)
};

// Reads the switches and the file name from the raw command tail. With any
// "/" in the tail the name starts one character before its last ":" (the
// drive letter), so options must come before a name given with its drive.
CommandLine ParseCommandLine(std::string_view rawTail);

// The first input item of a text, as the name in KS.PTR is read: leading
// blanks skipped, ending at a comma or the end of the first line; an item
// in double quotes runs to the closing quote. Case is kept.
std::string FirstInputItem(std::string_view text);

}  // namespace ks
