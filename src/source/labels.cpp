// Word addresses for the program body. Each line takes the running address, which then moves
// on by the line's word count: 2 for the long loads, stores and jumps, the declaration's own
// count for a variable directive, 1 for anything else. A label names its line's address.
#include "source.h"

#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "line_table.h"
#include "variables.h"

namespace {
// The mnemonics whose lines take two words: their "i" or "g" names the immediate word or the
// 24-bit address, the operands to which the encoders of kInstructionSet
// (src/encoder/dispatch.cpp) give two words. The other places that know the mnemonics are
// OperandLength and kShortAluMnemonics in src/source/substitution.cpp and fuzz/asm16.dict
// (HACKING.md, "Changing an instruction").
bool IsTwoWordMnemonic(std::string_view part) {
  if (part == "LDi" || part == "STi" || part == "LDg" || part == "STg")
    return true;
  return !part.empty() && part.front() == 'J' && part.back() == 'g';
}

// Sizes a declaration and records its words; a declaration that would take the reservations
// past the word limit reserves nothing.
int32_t ReserveVariable(const SOURCE& body, int32_t line, VART& vart,
                        std::vector<std::string_view>& parts) {
  const uint32_t partCount = body.partCount[line];
  LineViews(body, static_cast<std::size_t>(line), parts);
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
    if (IsLabelPart(LinePart(body, k, 0)))
      ++labelCount;
  }
  std::cout << "Total of " << labelCount << " label(s) found.\n";
  // The table is made whole at the end: its index is then built in one pass.
  std::vector<std::string> labels;
  std::vector<int32_t> values;
  labels.reserve(static_cast<std::size_t>(labelCount));
  values.reserve(static_cast<std::size_t>(labelCount));
  if (body.lineCount == 0)
    return MakeLut(std::move(labels), std::move(values));

  uint32_t runningAddress = body.address[0];
  std::vector<std::string_view> parts;
  for (int32_t k = 0; k < body.lineCount; ++k) {
    const std::string_view label = LinePart(body, k, 0);
    if (IsLabelPart(label)) {
      labels.emplace_back(label.substr(0, label.size() - 1));
      values.push_back(static_cast<int32_t>(runningAddress));
      DropFirstSlot(body, static_cast<std::size_t>(k));
    }
    body.address[k] = runningAddress;
    int32_t wordCount = 1;
    const std::string_view first = LinePart(body, k, 0);
    if (IsTwoWordMnemonic(first)) {
      wordCount = 2;
    } else if (IsVariableDirective(first)) {
      wordCount = ReserveVariable(body, k, vart, parts);
    }
    runningAddress += static_cast<uint32_t>(wordCount);
  }
  return MakeLut(std::move(labels), std::move(values));
}
