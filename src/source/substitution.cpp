// Name substitution: every operand that names a table entry becomes the entry's value, in the
// number of hexadecimal digits that the line's mnemonic expects (decimal for the others). A
// bracket or brace pair around the name stays around the value.
#include "source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <string_view>

#include "line_table.h"
#include "text_format.h"

namespace {
// The ALU mnemonics whose replaced names get two hexadecimal digits. This table and
// OperandLength know the mnemonics by name, as kInstructionSet (src/encoder/dispatch.cpp),
// IsTwoWordMnemonic (src/source/labels.cpp) and fuzz/asm16.dict do; they change together
// (HACKING.md, "Changing an instruction").
constexpr std::string_view kShortAluMnemonics[] = {"ADD",  "ADDC", "SUB", "SUBC", "AND",
                                                   "ANDN", "OR",   "ORN", "XOR",  "XNOR"};

// Hexadecimal digits of a replaced name after this mnemonic; 0 means signed decimal.
int32_t OperandLength(std::string_view mnemonic) {
  if (!mnemonic.empty() && mnemonic.front() == 'J')
    return mnemonic.back() == 'g' ? 6 : 2;
  if (mnemonic == "LDg" || mnemonic == "STg")
    return 6;
  if (mnemonic == "LDi" || mnemonic == "STi")
    return 4;
  if (mnemonic == "LD" || mnemonic == "ST")
    return 2;
  for (const std::string_view alu : kShortAluMnemonics) {
    if (mnemonic == alu)
      return 2;
  }
  return 0;
}

struct Wrapper {
  std::string_view open;
  std::string_view close;
};
constexpr Wrapper kWrappers[] = {{"[[", "]]"}, {"{{", "}}"}, {"[", "]"}, {"{", "}"}};

// The pair of brackets or braces around an operand; empty when there is none.
Wrapper FindWrapper(std::string_view part) {
  for (const Wrapper& wrapper : kWrappers) {
    const std::size_t size = wrapper.open.size();
    if (part.size() >= 2 * size && part.substr(0, size) == wrapper.open &&
        part.substr(part.size() - size) == wrapper.close) {
      return wrapper;
    }
  }
  return {};
}

// The first characters and lengths (63 standing for any longer one) of a table's names. An
// operand whose shape no name has is passed over without a copy or a look into the table:
// most operands are registers and numbers.
struct NameShapes {
  std::array<uint64_t, 256> lengthBits{};
};

constexpr std::size_t kLongestShape = 63;

uint64_t LengthBit(std::string_view name) {
  return uint64_t{1} << std::min(name.size(), kLongestShape);
}

std::size_t FirstCharacter(std::string_view name) {
  return name.empty() ? 0 : static_cast<unsigned char>(name[0]);
}

NameShapes CollectNameShapes(const LUT& table) {
  NameShapes shapes;
  for (int32_t i = 0; i < table.entryCount; ++i) {
    const std::string& name = table.label[static_cast<std::size_t>(i)];
    shapes.lengthBits[FirstCharacter(name)] |= LengthBit(name);
  }
  return shapes;
}

bool MayBeName(const NameShapes& shapes, std::string_view text) {
  return (shapes.lengthBits[FirstCharacter(text)] & LengthBit(text)) != 0;
}

void SubstituteOperand(SOURCE& body, std::size_t line, std::size_t index, const LUT& table,
                       const NameShapes& shapes, int32_t operandLength) {
  const std::string_view part = LinePart(body, line, index);
  const Wrapper wrapper = FindWrapper(part);
  const std::size_t size = wrapper.open.size();
  const std::string_view inside = part.substr(size, part.size() - 2 * size);
  if (!MayBeName(shapes, inside))
    return;
  std::string result = SubstituteViaLUT(inside, table, operandLength);
  if (result == inside)
    return;
  result.insert(0, wrapper.open);
  result.append(wrapper.close);
  SetLinePart(body, line, index, result);
}
}  // namespace

SOURCE SubstituteLabels(SOURCE body, const LUT& table) {
  const NameShapes shapes = CollectNameShapes(table);
  for (int32_t k = 0; k < body.lineCount; ++k) {
    const uint32_t partCount = body.partCount[k];
    if (partCount == 0)
      continue;
    const uint32_t mnemonic = IsLabelPart(LinePart(body, k, 0)) ? 1 : 0;
    if (mnemonic >= partCount)
      continue;
    const int32_t operandLength = OperandLength(LinePart(body, k, mnemonic));
    for (uint32_t i = mnemonic + 1; i < partCount; ++i) {
      SubstituteOperand(body, k, i, table, shapes, operandLength);
    }
  }
  return body;
}

std::string SubstituteViaLUT(std::string_view text, const LUT& table, int32_t operandLength) {
  uint32_t mask = 0;
  if (operandLength < 0 || operandLength > 8) {
    std::cout << "\nSubstituteViaLUT ERROR: the operandLength should be in [1-8] range!\n";
  } else if (operandLength > 0) {
    mask =
        operandLength == 8 ? 0xffffffffU : (1U << (4U * static_cast<uint32_t>(operandLength))) - 1U;
  }
  const int32_t entry = FindLutEntry(table, text);
  if (entry < 0)
    return std::string(text);
  const int32_t value = table.value[static_cast<std::size_t>(entry)];
  std::string result;
  if (operandLength == 0) {
    AppendDecimal(result, value);
    return result;
  }
  result = "0x";
  AppendHex(result, static_cast<uint32_t>(value) & mask, operandLength < 0 ? 1 : operandLength);
  return result;
}
