// The first two passes: drop the lines that carry nothing, then split every line into parts.
// Blanks, tabs and NULs separate parts outside double quotes; a quote right after a backslash
// neither opens nor closes a quoted stretch; a part that begins with "#" or ";" ends the line.
#include "source.h"

#include <algorithm>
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

// Calls visit(part) for each part of one line. Outside quotes every character but a
// separator belongs to the current part, so each part is the stretch of the line since the
// last separator.
template <typename Visit>
void ForEachPart(std::string_view line, Visit visit) {
  bool isInside = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool isEnd = i == line.size();
    if (!isEnd && SwitchesQuotes(line, i))
      isInside = !isInside;
    if (!isEnd && (isInside || !IsSeparator(line[i])))
      continue;
    if (i > start) {
      if (line[start] == '#' || line[start] == ';')
        return;
      visit(line.substr(start, i - start));
    }
    start = i + 1;
  }
}

// Slots of one line: one for each part, and one for a line without parts.
std::size_t SlotCount(std::string_view line) {
  std::size_t count = 0;
  ForEachPart(line, [&count](std::string_view) { ++count; });
  return std::max<std::size_t>(count, 1);
}

}  // namespace

std::string RemoveEmptyLines(std::string text) {
  // The kept lines move towards the front of the text itself: a kept line never lands past
  // the place it was read from, so a large source is not held twice.
  std::size_t kept = 0;
  bool isBreakMissing = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string_view line(text.data() + start, end - start);
    bool isBlank = true;
    for (const char c : line)
      isBlank = isBlank && IsBlankOrTab(c);
    if (!isBlank && line[0] != '#' && line[0] != ';') {
      // Until a line is dropped every line is already in its place.
      if (kept != start)
        std::copy(line.begin(), line.end(), text.begin() + static_cast<std::ptrdiff_t>(kept));
      kept += line.size();
      if (end < text.size()) {
        text[kept++] = '\n';
      } else {
        isBreakMissing = true;
      }
    }
    start = end + 1;
  }
  text.resize(kept);
  if (isBreakMissing)
    text.push_back('\n');
  return text;
}

SOURCE FileToStruct(std::string text) {
  // The lines and their slots are counted first, so that every array is allocated once.
  std::size_t lineCount = 0;
  std::size_t slotCount = 0;
  ForEachLine(text, [&](std::string_view line) {
    if (EndsInsideQuotes(line))
      return false;
    ++lineCount;
    slotCount += SlotCount(line);
    return true;
  });
  // The parts are stretches of the text itself, which the table keeps.
  SOURCE table;
  table.text = std::move(text);
  table.address.reserve(lineCount);
  table.partCount.reserve(lineCount);
  table.firstPart.reserve(lineCount + 1);
  table.parts.reserve(slotCount);
  const char* const base = table.text.data();
  ForEachLine(table.text, [&table, base](std::string_view line) {
    if (EndsInsideQuotes(line)) {
      std::cout << "FileToStruct ERROR!!!  The string value have no closing quotes!!\n";
      return false;
    }
    const std::size_t first = table.parts.size();
    ForEachPart(line, [&table, base](std::string_view part) {
      table.parts.push_back({static_cast<std::size_t>(part.data() - base), part.size()});
    });
    const std::size_t partCount = table.parts.size() - first;
    if (partCount == 0)
      table.parts.emplace_back();
    CloseLine(table, 0, static_cast<uint32_t>(partCount));
    return true;
  });
  return table;
}
