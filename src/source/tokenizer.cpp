// The first two passes: drop the lines that carry nothing, then split every line into parts.
// Blanks, tabs and NULs separate parts outside double quotes; a quote right after a backslash
// neither opens nor closes a quoted stretch; a part that begins with "#" or ";" ends the line.
#include "source.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <utility>

#include "line_table.h"

namespace {
// Calls visit(line) for each line of text: split at "\n", a last line without "\n" included.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    if (!visit(text.substr(start, end - start)))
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

// ForEachPart for a line without double quotes, which never ends inside them.
template <typename Visit>
bool ForEachUnquotedPart(std::string_view line, Visit visit) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsSeparator(line[i]))
      ++i;
    if (i == line.size() || line[i] == '#' || line[i] == ';')
      return false;
    const std::size_t start = i;
    while (i < line.size() && !IsSeparator(line[i]))
      ++i;
    visit(line.substr(start, i - start));
  }
}

// Calls visit(part) for each part of one line, and returns true when the line ends inside
// quotes, its comment included. Outside quotes every character but a separator belongs to the
// current part, so each part is the stretch of the line since the last separator.
template <typename Visit>
bool ForEachPart(std::string_view line, Visit visit) {
  if (line.find('"') == std::string_view::npos)
    return ForEachUnquotedPart(line, visit);
  bool isInside = false;
  bool isComment = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool isEnd = i == line.size();
    if (!isEnd && SwitchesQuotes(line, i))
      isInside = !isInside;
    if (isComment || (!isEnd && (isInside || !IsSeparator(line[i]))))
      continue;
    if (i > start) {
      // The comment's quotes still count towards the state the line ends in.
      isComment = line[start] == '#' || line[start] == ';';
      if (!isComment)
        visit(line.substr(start, i - start));
    }
    start = i + 1;
  }
  return isInside;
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
    const bool isBlank = std::all_of(line.begin(), line.end(), IsBlankOrTab);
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
  const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  SOURCE table = MakeLineTable(std::move(text), breaks + 1);
  // The parts are stretches of the text itself, which the table keeps.
  bool isQuoteOpen = false;
  ForEachLine(TableText(table), [&table, &isQuoteOpen](std::string_view line) {
    uint32_t partCount = 0;
    isQuoteOpen = ForEachPart(line, [&table, &partCount](std::string_view part) {
      AppendPart(table, part);
      ++partCount;
    });
    if (isQuoteOpen) {
      DropOpenLine(table);
      return false;
    }
    CloseLine(table, 0, partCount);
    return true;
  });
  if (isQuoteOpen)
    std::cout << "FileToStruct ERROR!!!  The string value have no closing quotes!!\n";
  return table;
}
