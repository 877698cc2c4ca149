// The first two passes: drop the lines that carry nothing, then split every line into parts.
// Blanks, tabs and NULs separate parts outside double quotes; a quote right after a backslash
// neither opens nor closes a quoted stretch; a part that begins with "#" or ";" ends the line.
#include "source.h"

#include <iostream>
#include <string_view>
#include <utility>

namespace {
// Calls visit(line) for each line of text: split at "\n", a last line without "\n" included.
template <typename Visit>
void ForEachLine(const std::string& text, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    if (!visit(std::string_view(text).substr(start, end - start)))
      return;
    start = end + 1;
  }
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\0';
}

// True when the double quote at position i switches between outside and inside quotes.
bool SwitchesQuotes(std::string_view line, std::size_t i) {
  return line[i] == '"' && (i == 0 || line[i - 1] != '\\');
}

// True when the line ends inside quotes, its comment included.
bool EndsInsideQuotes(std::string_view line) {
  bool isInside = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (SwitchesQuotes(line, i))
      isInside = !isInside;
  }
  return isInside;
}

// The parts of one line; the array always holds at least one slot.
std::vector<std::string> SplitLine(std::string_view line) {
  std::vector<std::string> parts;
  std::string current;
  bool isInside = false;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool isEnd = i == line.size();
    if (!isEnd && SwitchesQuotes(line, i))
      isInside = !isInside;
    if (!isEnd && (isInside || !IsSeparator(line[i]))) {
      current.push_back(line[i]);
      continue;
    }
    if (current.empty())
      continue;
    if (current[0] == '#' || current[0] == ';')
      break;
    parts.push_back(std::move(current));
    current.clear();
  }
  if (parts.empty())
    parts.emplace_back();
  return parts;
}
}  // namespace

std::string RemoveEmptyLines(const std::string& text) {
  std::string result;
  result.reserve(text.size() + 1);
  ForEachLine(text, [&result](std::string_view line) {
    if (line.empty() || line[0] == '#' || line[0] == ';')
      return true;
    bool isBlank = true;
    for (const char c : line)
      isBlank = isBlank && IsBlankOrTab(c);
    if (isBlank)
      return true;
    result.append(line);
    result.push_back('\n');
    return true;
  });
  return result;
}

SOURCE FileToStruct(const std::string& text) {
  SOURCE table;
  ForEachLine(text, [&table](std::string_view line) {
    if (EndsInsideQuotes(line)) {
      std::cout << "FileToStruct ERROR!!!  The string value have no closing quotes!!\n";
      return false;
    }
    std::vector<std::string> parts = SplitLine(line);
    const bool isEmpty = parts.size() == 1 && parts[0].empty();
    table.partCount.push_back(isEmpty ? 0U : static_cast<uint32_t>(parts.size()));
    table.address.push_back(0);
    table.parts.push_back(std::move(parts));
    ++table.lineCount;
    return true;
  });
  return table;
}
