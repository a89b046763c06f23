/*
 * Turns raw text into settings: one function reads option switches and a file name from a command
 * tail, the other takes the first item of an input line. Both stop at the first CR or LF and work
 * on their argument alone.
 */
#include "editor/kseditor/command_line.h"

#include "console/text_helpers.h"

namespace ks {

CommandLine ParseCommandLine(std::string_view rawTail) {
  CommandLine cl;
  std::size_t start = 0;
  while (start < rawTail.size() && rawTail[start] == ' ') ++start;
  std::size_t end = rawTail.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = rawTail.size();
  cl.tail = std::string(rawTail.substr(start, end - start));
  for (char& c : cl.tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  // Finds an option anywhere in the tail, and relies on the upper-casing above to accept small
  // letters.
  const auto has = [&](const char* option) { return cl.tail.find(option) != std::string::npos; };
  cl.compile = has("/C");
  cl.monochrome = has("/M");
  cl.plain = has("/NE");
  cl.menuReturn = has("/L");
  // With /L the file name is left as CommandLine initialises it.
  if (cl.menuReturn) return cl;

  if (cl.tail.find('/') != std::string::npos) {
    const std::size_t colon = cl.tail.rfind(':');
    // Steps back from the last colon to the drive letter: in "/M C:\A.BAT" the colon is at 4, so
    // the name starts at 3.
    const std::size_t from = (colon == std::string::npos) ? 0 : (colon == 0 ? 0 : colon - 1);
    cl.fileName = TrimBlanks(std::string_view(cl.tail).substr(from));
  } else {
    cl.fileName = TrimBlanks(cl.tail);
  }
  return cl;
}

std::string FirstInputItem(std::string_view text) {
  const std::size_t lineEnd = text.find_first_of("\r\n");
  std::string_view line = text.substr(0, lineEnd == std::string_view::npos ? text.size() : lineEnd);
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  line.remove_prefix(i);
  if (!line.empty() && line.front() == '"') {
    // Commas and blanks inside quotes belong to the item; without a closing quote it runs to the
    // end of the line.
    const std::size_t close = line.find('"', 1);
    return std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  const std::size_t comma = line.find(',');
  std::string_view item = line.substr(0, comma);
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
  return std::string(item);
}

}  // namespace ks
