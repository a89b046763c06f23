/*
 * Scans and edits strings, line arrays and flat text buffers in place or into one returned string,
 * keeping no state between calls. Positions that callers see count from 1 and are turned into
 * 0-based offsets inside. CountPattern and FindLastPattern share one wildcard comparison, while
 * BufferLine and BufferLineLength share one search for the start of a line. BufferLine and
 * GetRecord take the length to copy from the size of dest, so the caller must size it first.
 */
#include "console/text_helpers.h"

#include <algorithm>

namespace ks {

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\0'; }

// Does pattern match text at pos ('?' matches anything)? Caller checks room.
bool matchesAt(std::string_view text, std::size_t pos, std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != text[pos + i]) return false;
  return true;
}

// Byte offset where line n (1-based) of a CR LF buffer starts; npos when the
// buffer has fewer lines.
std::size_t lineStart(std::string_view buffer, int n) {
  // For "AB", CR, LF, "C" and n = 2 the CR is at 2, so the line starts at 4. A buffer ending in CR
  // LF yields an offset equal to its size, which the callers treat as no line.
  std::size_t pos = 0;
  for (int k = 1; k < n; ++k) {
    std::size_t cr = buffer.find('\r', pos);
    if (cr == std::string_view::npos) return std::string_view::npos;
    pos = cr + 2;  // CR and the LF after it
    if (pos > buffer.size()) return std::string_view::npos;
  }
  return pos;
}

}  // namespace

std::string TrimBlanks(std::string_view s) {
  // The second loop stops at b, so an all-blank string ends with b equal to e and gives an empty
  // result.
  std::size_t b = 0, e = s.size();
  while (b < e && isBlankChar(s[b])) ++b;
  while (e > b && isBlankChar(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeftBlanks(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isBlankChar(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string SqueezeBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool quoted = false;
  for (char c : s) {
    // The quote toggles the state before the space test; after an unclosed quote all later spaces
    // are kept.
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) continue;
    out += c;
  }
  return out;
}

void UpperInPlace(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void LowerInPlace(std::string& s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// Going through unsigned char keeps codes 128 to 255 positive, so none can be mistaken for the -1
// of an empty string.
int FirstCode(std::string_view s) { return s.empty() ? -1 : static_cast<unsigned char>(s[0]); }

int LeadingBlanks(std::string_view s) {
  int n = 0;
  while (n < static_cast<int>(s.size()) && isBlankChar(s[n])) ++n;
  return n;
}

int IsBlank(std::string_view s) { return LeadingBlanks(s) == static_cast<int>(s.size()) ? -1 : 0; }

int CountPattern(std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  int count = 0;
  std::size_t pos = 0;
  // This bound is the room check matchesAt relies on; without it the comparison would read past
  // the end of text.
  while (pos + pattern.size() <= text.size()) {
    if (matchesAt(text, pos, pattern)) {
      ++count;
      // Skipping the whole match keeps occurrences from overlapping: "AA" in "AAAA" counts 2, not
      // 3.
      pos += pattern.size();
    } else {
      ++pos;
    }
  }
  return count;
}

int FindLastOf(int maxPos, std::string_view text, std::string_view set) {
  int end = static_cast<int>(text.size());
  if (maxPos != -1 && maxPos < end) end = maxPos;
  for (int i = end; i >= 1; --i)
    if (set.find(text[i - 1]) != std::string_view::npos) return i;
  return 0;
}

int FindLastPattern(int start, std::string_view text, std::string_view pattern) {
  const int len = static_cast<int>(text.size());
  const int plen = static_cast<int>(pattern.size());
  if (plen == 0 || plen > len) return 0;
  int endLimit = len;
  // Turns the latest allowed start into the latest allowed end. With start 3 and a two-character
  // pattern the end is 4, so first is 2 and a match returns 3. A start of 0 puts the end below
  // plen and the loop never runs.
  if (start != -1 && static_cast<long>(start) + plen - 1 <= len) endLimit = start + plen - 1;
  for (int end = endLimit; end >= plen; --end) {
    const int first = end - plen;  // 0-based start of the candidate
    if (matchesAt(text, static_cast<std::size_t>(first), pattern)) return first + 1;
  }
  return 0;
}

std::string IntToText(int n) { return std::to_string(n); }

std::string LongToText(std::int32_t n) { return std::to_string(n); }

std::int32_t TextToInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be:
  // "4294967295" gives -1. "1 2A" gives 12.
  std::uint32_t value = 0;  // wraps like the 32-bit accumulator
  for (; i < s.size(); ++i) {
    if (s[i] == ' ') continue;
    if (s[i] < '0' || s[i] > '9') break;
    value = value * 10u + static_cast<std::uint32_t>(s[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

int LargerOf(int a, int b) { return a > b ? a : b; }
int SmallerOf(int a, int b) { return a < b ? a : b; }

void InsertElement(LineArray& lines, int a, std::string& source, int n) {
  // a + n is the highest index touched, so it must exist; element 0 is never moved.
  if (n < 1 || a < 1 || static_cast<std::size_t>(a) + n >= lines.size()) return;
  auto first = lines.begin() + a;
  // Moves rather than swaps: each string's descriptor moves once.
  std::string spare = std::move(lines[static_cast<std::size_t>(a + n)]);
  // Works from the top down because the ranges overlap; going upwards would overwrite strings not
  // yet moved. With a = 2 and n = 2, elements 2 and 3 land in 3 and 4, and the old 4 goes to
  // source.
  std::move_backward(first, first + n, first + n + 1);
  lines[static_cast<std::size_t>(a)] = std::move(source);
  source = std::move(spare);
}

void DeleteElement(LineArray& lines, int a, int n) {
  if (n < 1 || a < 1 || static_cast<std::size_t>(a) + n >= lines.size()) return;
  auto first = lines.begin() + a;
  std::string removed = std::move(lines[static_cast<std::size_t>(a)]);
  // Here the target lies below the source, so moving runs upwards. With a = 2 and n = 2, elements
  // 3 and 4 land in 2 and 3, and the old 2 becomes element 4.
  std::move(first + 1, first + n + 1, first);
  lines[static_cast<std::size_t>(a + n)] = std::move(removed);
}

void BufferLine(std::string& dest, std::string_view buffer, int n) {
  if (n < 1) return;
  std::size_t start = lineStart(buffer, n);
  if (start == std::string_view::npos || start >= buffer.size()) return;
  // The CR is not looked for here: a dest longer than the line also receives the CR LF and what
  // follows. Size it with BufferLineLength to get just the line.
  std::size_t count = std::min(dest.size(), buffer.size() - start);
  std::copy_n(buffer.begin() + start, count, dest.begin());
}

int BufferLineLength(std::string_view buffer, int n) {
  if (n < 1) return 0;
  std::size_t start = lineStart(buffer, n);
  if (start == std::string_view::npos || start >= buffer.size()) return 0;
  std::size_t cr = buffer.find('\r', start);
  if (cr == std::string_view::npos) cr = buffer.size();
  return static_cast<int>(cr - start);
}

std::string CaptureColumns(const LineArray& lines, int first, int count, int startCol, int width) {
  if (count < 1 || width < 1 || startCol < 1) return {};
  // Filling with blanks first means that a skipped element or a short line needs no padding step
  // later.
  std::string out(static_cast<std::size_t>(count) * width, ' ');
  for (int k = 0; k < count; ++k) {
    const std::size_t index = static_cast<std::size_t>(first) + k;
    // A negative first blanks all records, even those whose index would come out as 0 or more.
    if (first < 0 || index >= lines.size()) continue;
    const std::string& line = lines[index];
    const std::size_t from = static_cast<std::size_t>(startCol) - 1;
    if (from >= line.size()) continue;
    const std::size_t take = std::min<std::size_t>(width, line.size() - from);
    std::copy_n(line.begin() + from, take, out.begin() + static_cast<std::size_t>(k) * width);
  }
  return out;
}

void GetRecord(std::string& dest, int n, std::string_view table) {
  // The record length is dest.size(), so an empty dest has no record to fetch. With 10 bytes,
  // record 3 starts at offset 20.
  if (n < 1 || dest.empty()) return;
  const std::size_t offset = static_cast<std::size_t>(n - 1) * dest.size();
  if (offset >= table.size()) return;
  std::size_t count = std::min(dest.size(), table.size() - offset);
  std::copy_n(table.begin() + offset, count, dest.begin());
}

}  // namespace ks
