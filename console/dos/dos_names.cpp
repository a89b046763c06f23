/*
 * Checks and compares DOS names as plain text, without touching the disk or keeping state.
 * WildcardMatch splits pattern and name the same way and matches the halves separately, so a star
 * before the dot cannot reach into the extension. Case folding covers only the letters A to Z,
 * whatever the locale.
 */
#include "console/dos/dos_names.h"

namespace ks {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool partMatch(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;  // DOS ignores what follows a star in a part
    if (p == '?') continue;     // any one character, or nothing past the end
    if (i >= part.size() || upper(p) != upper(part[i])) return false;
  }
  return part.size() <= pattern.size();
}

void splitAtLastDot(std::string_view s, std::string_view& name, std::string_view& ext) {
  std::size_t dot = s.find_last_of('.');
  if (dot == std::string_view::npos) {
    // Without a dot the extension is empty, so NOTES and "NOTES." split alike.
    name = s;
    ext = {};
  } else {
    name = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

}  // namespace

int ValidFileName(std::string_view name) {
  if (name.empty() || name.size() > 64) return 0;
  static constexpr std::string_view kRefused = "\"/[]*?|<>+=;,";
  bool dotInComponent = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const std::size_t pos = i + 1;
    // The cast keeps bytes above 127 from counting as negative, so they pass this test.
    if (static_cast<unsigned char>(c) < 33 || kRefused.find(c) != std::string_view::npos) return 0;
    if (c == ':') {
      if (pos != 2 || !isLetter(name[0])) return 0;
    } else if (c == '\\') {
      if (i > 0 && name[i - 1] == '\\') return 0;
      dotInComponent = false;
    } else if (c == '.') {
      // Testing pos == 1 first keeps name[i - 1] from reading before the start.
      if (pos == 1 || name[i - 1] == '\\' || name[i - 1] == ':' || dotInComponent) return 0;
      dotInComponent = true;
    }
  }
  const char last = name.back();
  return last == ':' || last == '\\' ? 0 : -1;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pName, pExt, nName, nExt;
  splitAtLastDot(pattern, pName, pExt);
  splitAtLastDot(name, nName, nExt);
  return partMatch(pName, nName) && partMatch(pExt, nExt);
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace ks
