// The constants before the first ".ORG" and the program body between the last ".ORG" and the
// last ".END". Lines between the first and the last ".ORG" belong to neither.
#include "source.h"

#include <iostream>
#include <string_view>

#include "line_table.h"
#include "literals.h"

namespace {
// Value of the third part of 'NAME: .EQU value', reporting what is malformed.
int32_t ConstantValue(const SOURCE& parsed, int32_t line) {
  const auto part = [&parsed, line](std::size_t index) { return LinePart(parsed, line, index); };
  if (parsed.partCount[line] <= 2) {
    std::cout << "\nFindConstants ERROR!!! constant label has to be followed by .EQU  directive "
                 "and numeric value!\n";
    return 0;
  }
  if (part(1) != ".EQU") {
    std::cout << "\nFindConstants ERROR!!! constant label has no associated .EQU  directive!\n"
              << part(1) << " is used insted.\n";
    return 0;
  }
  const std::string_view value = part(2);
  if (value.starts_with("0x"))
    return HexTextToInt(value);
  if (value.starts_with("0b"))
    return BinTextToInt(value);
  return DecTextToInt(value, "FindConstants");
}
}  // namespace

LUT FindConstants(const SOURCE& parsed) {
  std::vector<int32_t> labelLines;
  for (int32_t i = 0; i < parsed.lineCount && LinePart(parsed, i, 0) != ".ORG"; ++i) {
    if (IsLabelPart(LinePart(parsed, i, 0)))
      labelLines.push_back(i);
  }
  std::cout << "Total of " << labelLines.size() << " label(s) found.\n";
  LUT table;
  ReserveLut(table, labelLines.size());
  for (const int32_t line : labelLines) {
    const std::string_view name = LinePart(parsed, line, 0);
    AppendLutEntry(table, std::string(name.substr(0, name.size() - 1)),
                   ConstantValue(parsed, line));
  }
  return table;
}

SOURCE CodeExtractor(SOURCE parsed) {
  int32_t startLine = 0;
  int32_t endLine = 0;
  uint32_t startAddress = 0;
  bool isOrgFound = false;
  bool isEndFound = false;
  for (int32_t i = 0; i < parsed.lineCount; ++i) {
    const std::string_view first = LinePart(parsed, i, 0);
    if (first == ".ORG") {
      startLine = i + 1;
      if (parsed.partCount[i] <= 1) {
        std::cout << "\nCodeExtrator ERROR!!!: .ORG should have address value as argument!\n";
      } else if (LinePart(parsed, i, 1).starts_with("0x")) {
        startAddress = static_cast<uint32_t>(HexTextToInt(LinePart(parsed, i, 1)));
        isOrgFound = true;
      } else if (LinePart(parsed, i, 1).starts_with("0b")) {
        startAddress = static_cast<uint32_t>(BinTextToInt(LinePart(parsed, i, 1)));
        isOrgFound = true;
      } else {
        isOrgFound = true;
        std::cout << "\nCodeExtrator ERROR!!!: .ORG address must be hexadecimal or binary value!\n";
      }
    }
    if (first == ".END") {
      endLine = i;
      isEndFound = true;
    }
  }
  if (!isOrgFound)
    std::cout << "\nCodeExtrator ERROR!!!: no .ORG statement is found!\n";
  if (!isEndFound)
    std::cout << "\nCodeExtrator ERROR!!!: no .END statement is found!\n";

  // The body is the parsed table itself, its lines moved to the front, so a large source is
  // not held twice.
  const int32_t lineCount = endLine > startLine ? endLine - startLine : 0;
  KeepLines(parsed, static_cast<std::size_t>(startLine), static_cast<std::size_t>(lineCount),
            startAddress);
  return parsed;
}
