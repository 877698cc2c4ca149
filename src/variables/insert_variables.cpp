// Insertion of data lines. InsertVariables replaces each variable declaration of the program
// body by one "0x" data line per reserved word, merging the body with the reservation table by
// address in one linear pass. A declaration line is never copied, so one that reserved no word
// leaves no line; every other line and every data word keeps its place.
#include "variables.h"

#include <iostream>

#include "literals.h"

namespace {
bool IsDeclaration(const SOURCE& body, std::size_t line) {
  return body.partCount[line] >= 1 && IsVariableDirective(body.parts[line][0]);
}

int64_t CountDeclarations(const SOURCE& body) {
  int64_t count = 0;
  for (std::size_t line = 0; line < static_cast<std::size_t>(body.lineCount); ++line) {
    if (IsDeclaration(body, line))
      ++count;
  }
  return count;
}

void AppendDataLine(SOURCE& out, uint32_t address, uint32_t value) {
  out.address.push_back(address);
  out.partCount.push_back(1);
  std::string& text = out.parts.emplace_back(1).front();
  text = "0x";
  AppendHex(text, value, 4);
}

void AppendLine(SOURCE& out, SOURCE& body, std::size_t line) {
  out.address.push_back(body.address[line]);
  out.partCount.push_back(body.partCount[line]);
  out.parts.push_back(std::move(body.parts[line]));
}
}  // namespace

SOURCE InsertVariables(SOURCE body, const VART& vart) {
  const int64_t lineCount = body.lineCount > 0 ? body.lineCount : 0;
  const int64_t entryCount = vart.entryCount > 0 ? vart.entryCount : 0;
  const int64_t declarations = CountDeclarations(body);
  const int64_t newCount = lineCount + entryCount - declarations;
  std::cout << "Variable declarations found: " << declarations << "\n";
  std::cout << "There are " << body.lineCount << " lines in SOURCE structure, and "
            << vart.entryCount << " entries in VART structure.\n";
  std::cout << "New SOURCE structure will have " << newCount << " lines in it.\n";
  if (declarations == 0)
    return body;

  SOURCE out;
  out.address.reserve(static_cast<std::size_t>(newCount));
  out.partCount.reserve(static_cast<std::size_t>(newCount));
  out.parts.reserve(static_cast<std::size_t>(newCount));
  const auto entries = static_cast<std::size_t>(entryCount);
  std::size_t entry = 0;
  for (std::size_t line = 0; line < static_cast<std::size_t>(lineCount); ++line) {
    // Words up to the line's address come first: the tail of the declarations before it and,
    // on a tie, the word itself. A declaration's first word so takes the declaration's place.
    while (entry < entries && vart.address[entry] <= body.address[line]) {
      AppendDataLine(out, vart.address[entry], vart.value[entry]);
      ++entry;
    }
    if (!IsDeclaration(body, line))
      AppendLine(out, body, line);
  }
  for (; entry < entries; ++entry) {
    AppendDataLine(out, vart.address[entry], vart.value[entry]);
  }
  out.lineCount = static_cast<int32_t>(out.address.size());
  return out;
}
