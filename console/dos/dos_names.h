#pragma once
// Rules for DOS names that need no disk: the file-name check and the DOS
// directory-search wildcards.
#include <string_view>

namespace ks {

// -1 when name passes the DOS file-name rules (length 1-64, no control
// characters, blanks or "/[]*?|<>+=;, characters, a colon only at position 2
// after a letter, no "\\", no dot starting a component or twice in one, not
// ending in a colon or a backslash), else 0.
int ValidFileName(std::string_view name);

// Does a host name match a DOS search pattern? Letters match without regard
// to case. Name and pattern are split at their last dot into name and
// extension parts; in each part a '*' matches the rest of the part and a '?'
// matches any one character, or nothing once the part has ended. So "*.*"
// matches every name and "*" only names without an extension, as DOS does.
bool WildcardMatch(std::string_view pattern, std::string_view name);
bool HasWildcards(std::string_view name);

// Letters compared without regard to case (ASCII only).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace ks
