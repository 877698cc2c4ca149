// Insertion of data lines. InsertVariables replaces each variable declaration of the program
// body by one "0x" data line per reserved word, merging the body with the reservation table by
// address in one linear pass. A declaration line is never copied, so one that reserved no word
// leaves no line; every other line and every data word keeps its place.
#include "variables.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "line_table.h"
#include "text_format.h"

namespace {
bool IsDeclaration(uint32_t partCount, std::string_view first) {
  return partCount >= 1 && IsVariableDirective(first);
}

// The body as the merge will rewrite it.
struct BodyCounts {
  std::size_t lines = 0;
  std::size_t declarations = 0;
  // Slots of the lines that stay.
  std::size_t keptSlots = 0;
};

BodyCounts CountBody(const SOURCE& body) {
  BodyCounts counts;
  counts.lines = static_cast<std::size_t>(std::max(body.lineCount, 0));
  for (std::size_t line = 0; line < counts.lines; ++line) {
    if (IsDeclaration(body.partCount[line], LinePart(body, line, 0))) {
      ++counts.declarations;
    } else {
      counts.keptSlots += KeptSlots(body.partCount[line]);
    }
  }
  return counts;
}

void PrintCounts(const SOURCE& body, const VART& vart, int64_t declarations) {
  const int64_t lineCount = body.lineCount > 0 ? body.lineCount : 0;
  const int64_t entryCount = vart.entryCount > 0 ? vart.entryCount : 0;
  std::cout << "Variable declarations found: " << declarations << "\n";
  std::cout << "There are " << body.lineCount << " lines in SOURCE structure, and "
            << vart.entryCount << " entries in VART structure.\n";
  std::cout << "New SOURCE structure will have " << lineCount + entryCount - declarations
            << " lines in it.\n";
}

// The data line of one reserved word: "0x" and at least four lowercase hexadecimal digits.
void PutDataWord(LineRewrite& rewrite, const VART& vart, std::size_t entry) {
  char text[16] = {'0', 'x'};
  const char* const end = FormatHex(text + 2, vart.value[entry], 4);
  PutDataLine(rewrite, vart.address[entry], std::string_view(text, end));
}
}  // namespace

SOURCE InsertVariables(SOURCE body, const VART& vart) {
  const BodyCounts counts = CountBody(body);
  PrintCounts(body, vart, static_cast<int64_t>(counts.declarations));
  if (counts.declarations == 0)
    return body;

  const auto entries = static_cast<std::size_t>(std::max(vart.entryCount, 0));
  LineRewrite rewrite = StartLineRewrite(body, counts.lines - counts.declarations + entries,
                                         counts.keptSlots + entries);
  std::size_t entry = 0;
  for (std::size_t k = 0; k < counts.lines; ++k) {
    const TakenLine line = TakeLine(rewrite);
    const bool isDeclaration = IsDeclaration(line.partCount, TakenFirstPart(rewrite, line));
    // Words up to the line's address come first: the tail of the declarations before it and,
    // on a tie, the word itself. A declaration's first word so takes the declaration's place.
    while (entry < entries && vart.address[entry] <= line.address)
      PutDataWord(rewrite, vart, entry++);
    if (isDeclaration) {
      SkipLine(rewrite, line);
    } else {
      PutLine(rewrite, line);
    }
  }
  for (; entry < entries; ++entry)
    PutDataWord(rewrite, vart, entry);
  FinishLineRewrite(rewrite);
  return body;
}
