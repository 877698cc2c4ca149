// Word addresses for the program body. Each line takes the running address, which then moves
// on by the line's word count: 2 for the long loads, stores and jumps, the declaration's own
// count for a variable directive, 1 for anything else. A label names its line's address.
#include "source.h"

#include <iostream>
#include <string_view>
#include <utility>

#include "variables.h"

namespace {
bool IsLabelPart(const std::string& part) {
  return !part.empty() && part.back() == ':';
}

bool IsTwoWordMnemonic(std::string_view part) {
  if (part == "LDi" || part == "STi" || part == "LDg" || part == "STg")
    return true;
  return !part.empty() && part.front() == 'J' && part.back() == 'g';
}

// Drops the label part: the later parts move one place to the front. The slot left behind keeps
// its text, so a line that held only its label still shows it in slot 0.
void RemoveLabelPart(std::span<std::string> parts, uint32_t& partCount) {
  for (uint32_t i = 0; i + 1 < partCount; ++i)
    parts[i] = parts[i + 1];
  --partCount;
}

// Sizes a declaration and records its words; a declaration that would take the reservations
// past the word limit reserves nothing.
int32_t ReserveVariable(const SOURCE& body, int32_t line, VART& vart) {
  const uint32_t partCount = body.partCount[line];
  const std::span<const std::string> parts = LineParts(body, line);
  const int32_t wordCount = VarSize(partCount, parts);
  if (vart.entryCount + static_cast<int64_t>(wordCount) > kWordLimit) {
    std::cout << "\n FindLabels Error! Variables would take more than " << kWordLimit
              << " words!\nThe declaration reserves no words.\n";
    return 0;
  }
  vart = VarTable(std::move(vart), partCount, parts, body.address[line], wordCount);
  return wordCount;
}
}  // namespace

LUT FindLabels(SOURCE& body, VART& vart) {
  int32_t labelCount = 0;
  for (int32_t k = 0; k < body.lineCount; ++k) {
    if (IsLabelPart(LineParts(body, k)[0]))
      ++labelCount;
  }
  std::cout << "Total of " << labelCount << " label(s) found.\n";
  LUT table;
  ReserveLut(table, static_cast<std::size_t>(labelCount));
  if (body.lineCount == 0)
    return table;

  uint32_t runningAddress = body.address[0];
  for (int32_t k = 0; k < body.lineCount; ++k) {
    const std::span<std::string> parts = LineParts(body, k);
    if (IsLabelPart(parts[0])) {
      AppendLutEntry(table, parts[0].substr(0, parts[0].size() - 1),
                     static_cast<int32_t>(runningAddress));
      RemoveLabelPart(parts, body.partCount[k]);
    }
    body.address[k] = runningAddress;
    int32_t wordCount = 1;
    if (IsTwoWordMnemonic(parts[0])) {
      wordCount = 2;
    } else if (IsVariableDirective(parts[0])) {
      wordCount = ReserveVariable(body, k, vart);
    }
    runningAddress += static_cast<uint32_t>(wordCount);
  }
  return table;
}
