// Operand encoders of the ALU group. Each ORs the fields of the operands it can read into the
// base codeword and reports the others; a refused operand never reaches its field. Every
// result is a single word. An "a" index out of range is reported and the encoder goes on with
// the a field 0; where each encoder stops after other reports is told at each step.
#include "encoder.h"

#include <iostream>

#include "literals.h"

namespace {
constexpr uint32_t kImmediateFlag = 0x0800;
constexpr uint32_t kMaxImmediate = 0xff;
constexpr uint32_t kMinCOperand = 2;
constexpr uint32_t kMaxCOperand = 7;
constexpr uint32_t kMaxRotateAmount = 15;

// ORs the index of the "a" register in part 1 into the a field, or reports it.
uint32_t EncodeARegister(std::span<const std::string_view> parts, int32_t lineIndex,
                         uint32_t codeword) {
  const uint32_t index = DigitValue(parts[1][1]);
  if (index > kMaxRegisterIndex) {
    PrintLineError(lineIndex, ": operand a for ", parts[0], " operation should be a0...a7.\n");
    return codeword;
  }
  return codeword | (index << kAFieldShift);
}

void ReportBRegister(std::span<const std::string_view> parts, int32_t lineIndex) {
  PrintLineError(lineIndex, ": operand b for ", parts[0], " operation should be b0...b7.\n");
}

// The optional c operand of the register form; only its second character is read.
uint32_t EncodeCOperand(std::span<const std::string_view> parts, int32_t lineIndex,
                        uint32_t codeword) {
  const std::string_view part = parts[3];
  if (!part.starts_with('c')) {
    PrintLineError(lineIndex, ": 3rd operand for ", parts[0], " operation should start with 'c'\n");
    std::cout << "Now operand is " << part << "\n";
    return codeword;
  }
  // A lone "c" reads a NUL in place of its second character, which CharToInt refuses.
  const uint32_t value = DigitValue(part.size() > 1 ? part[1] : '\0');
  if (value < kMinCOperand || value > kMaxCOperand) {
    PrintLineError(lineIndex, ": 3rd operand for ", parts[0], " operation shold be c2...c7.\n");
    return codeword;
  }
  return codeword | value;
}

// The immediate form: part 2 begins with "0". The flag is set before the value is known.
uint32_t EncodeImmediate(std::span<const std::string_view> parts, int32_t lineIndex,
                         uint32_t codeword) {
  codeword |= kImmediateFlag;
  const std::string_view part = parts[2];
  const bool isBinary = part.size() > 2 && part[1] == 'b';
  const bool isHex = part.size() > 2 && part[1] == 'x';
  const int32_t value = isBinary ? BinTextToInt(part)
                        : isHex  ? HexTextToInt(part)
                                 : DecTextToInt(part, "ArLogOpParser");
  if (static_cast<uint32_t>(value) <= kMaxImmediate)
    return codeword | static_cast<uint32_t>(value);
  PrintLineError(lineIndex, ": immediate value for ", parts[0],
                 isBinary ? " operation should be no more than 8 bits\n"
                          : " operation should be no more than 0xff\n");
  return codeword;
}

// The shared steps of ArLogOpParser and ArCarryOpParser; only the former has the immediate form.
uint32_t EncodeArithmetic(std::span<const std::string_view> parts, int32_t partCount,
                          int32_t lineIndex, uint32_t codeword, bool takesImmediate) {
  if (partCount <= 1) {
    PrintLineError(lineIndex, ": no operands for ", parts[0],
                   " operation -- minimum 2 operands are needed.\n");
    return codeword;
  }
  if (!IsRegisterOperand(parts[1], "a")) {
    PrintLineError(lineIndex, ": first operand for ", parts[0], " operation should be a0...a7;\n");
    std::cout << "Currently, " << parts[1] << " is used instead.\n";
    return codeword;
  }
  codeword = EncodeARegister(parts, lineIndex, codeword);
  if (partCount <= 2) {
    PrintLineError(lineIndex, ": operation ", parts[0],
                   " is missing 2nd operand -- needs at least 2 operands.\n");
    return codeword;
  }
  if (IsRegisterOperand(parts[2], "b")) {
    const uint32_t index = DigitValue(parts[2][1]);
    if (index > kMaxRegisterIndex) {
      ReportBRegister(parts, lineIndex);
      return codeword;
    }
    codeword |= index << kBFieldShift;
    if (partCount <= 3)
      return codeword;
    return EncodeCOperand(parts, lineIndex, codeword);
  }
  if (takesImmediate && parts[2].starts_with('0')) {
    return EncodeImmediate(parts, lineIndex, codeword);
  }
  PrintLineError(lineIndex, ": operands for ", parts[0], " operation are incorrect\n");
  return codeword;
}

// The rotate amount in part 3: hexadecimal, binary or decimal, 0 to 15.
uint32_t EncodeRotateAmount(std::span<const std::string_view> parts, int32_t lineIndex,
                            uint32_t codeword) {
  const std::string_view part = parts[3];
  const bool isHex = part.starts_with("0x");
  const bool isBinary = part.starts_with("0b");
  const int32_t value = isHex      ? HexTextToInt(part)
                        : isBinary ? BinTextToInt(part)
                                   : DecTextToInt(part, "RotOpParser");
  if (static_cast<uint32_t>(value) <= kMaxRotateAmount) {
    return codeword | static_cast<uint32_t>(value);
  }
  PrintLineError(
      lineIndex, ": 3rd operand for ", parts[0],
      isBinary ? " operation should be 0b0000...0b1111.\n" : " operation should be 0x0...0xf.\n");
  return codeword;
}
}  // namespace

uint32_t ArLogOpParser(std::span<const std::string_view> parts, int32_t partCount,
                       int32_t lineIndex, uint32_t baseCodeword) {
  return EncodeArithmetic(parts, partCount, lineIndex, baseCodeword, true);
}

uint32_t ArCarryOpParser(std::span<const std::string_view> parts, int32_t partCount,
                         int32_t lineIndex, uint32_t baseCodeword) {
  return EncodeArithmetic(parts, partCount, lineIndex, baseCodeword, false);
}

uint32_t CMPandShiftOpParser(std::span<const std::string_view> parts, int32_t partCount,
                             int32_t lineIndex, uint32_t baseCodeword) {
  if (partCount <= 1) {
    PrintLineError(lineIndex, ": no operands for ", parts[0], " operation.\n");
    return baseCodeword;
  }
  if (!IsRegisterOperand(parts[1], "a")) {
    PrintLineError(lineIndex, ": wrong operand for ", parts[0], " operation.\n");
    return baseCodeword;
  }
  uint32_t codeword = EncodeARegister(parts, lineIndex, baseCodeword);
  // "ZERO" has the one register operand; whatever follows it is not read.
  if (parts[0] == "ZERO")
    return codeword;
  if (partCount <= 2) {
    PrintLineError(lineIndex, ": operation ", parts[0], " needs two operands.\n");
    return codeword;
  }
  if (!IsRegisterOperand(parts[2], "b")) {
    PrintLineError(lineIndex, ": operand 2 for ", parts[0], " operation is incorrect\n");
    return codeword;
  }
  const uint32_t index = DigitValue(parts[2][1]);
  if (index > kMaxRegisterIndex) {
    ReportBRegister(parts, lineIndex);
    return codeword;
  }
  return codeword | (index << kBFieldShift);
}

uint32_t RotOpParser(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex,
                     uint32_t baseCodeword) {
  // A wrong first operand is reported in the words of a missing one.
  if (partCount <= 1 || !IsRegisterOperand(parts[1], "a")) {
    PrintLineError(lineIndex, ": no operands for ", parts[0], " operation, 3 needed.\n");
    return baseCodeword;
  }
  uint32_t codeword = EncodeARegister(parts, lineIndex, baseCodeword);
  if (partCount <= 2) {
    PrintLineError(lineIndex, ": 3 operands are needed for ", parts[0],
                   " operation, only one is present.\n");
    return codeword;
  }
  if (!IsRegisterOperand(parts[2], "b")) {
    PrintLineError(lineIndex, ": 3 operands are needed for ", parts[0],
                   " operation, only 2 are present.\n");
    return codeword;
  }
  // Unlike the other ALU encoders, a bad "b" index does not stop the rotate amount.
  const uint32_t index = DigitValue(parts[2][1]);
  if (index > kMaxRegisterIndex) {
    ReportBRegister(parts, lineIndex);
  } else {
    codeword |= index << kBFieldShift;
  }
  if (partCount <= 3) {
    PrintLineError(lineIndex, ": 3rd operand for ", parts[0],
                   " operation should be single digit hexadecimal or 4-bit binary value\n");
    return codeword;
  }
  return EncodeRotateAmount(parts, lineIndex, codeword);
}
