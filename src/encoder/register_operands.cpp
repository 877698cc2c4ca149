// Operand encoders whose operands are registers only: "PUSH" and "POP" (one register) and
// "MOV" (source and destination). Every slot also takes an s register, marked by a flag that
// is set as soon as the operand's shape is accepted, so an index out of range leaves the flag
// set and the index field 0. Every result is a single word.
#include "encoder.h"

#include <iostream>

namespace {
constexpr uint32_t kDestinationSFlag = 0x0800;

bool IsSRegister(std::string_view part) {
  return part[0] == 's';
}

void PrintOperandLine(std::string_view part) {
  std::cout << "Operand is: " << part << ", its length is " << part.size() << "\n";
}

// Encodes the one register of "POP" (a field) or "PUSH" (b field).
uint32_t EncodeStackRegister(std::span<const std::string_view> parts, int32_t lineIndex,
                             uint32_t codeword, uint32_t fieldShift, std::string_view limits) {
  const std::string_view reg = parts[1];
  if (IsSRegister(reg))
    codeword |= kSFlag;
  const uint32_t index = DigitValue(reg[1]);
  if (index > kMaxRegisterIndex) {
    PrintLineError(lineIndex, ": operand a for ", parts[0], limits);
    return codeword;
  }
  return codeword | (index << fieldShift);
}
}  // namespace

uint32_t StackOpParser(std::span<const std::string_view> parts, int32_t partCount,
                       int32_t lineIndex, uint32_t baseCodeword) {
  if (partCount <= 1) {
    PrintLineError(lineIndex, ":no operands for ", parts[0],
                   " operation, one (name of register) is needed.\n");
    return baseCodeword;
  }
  if (parts[0] == "POP" && IsRegisterOperand(parts[1], "as")) {
    return EncodeStackRegister(parts, lineIndex, baseCodeword, kAFieldShift,
                               " operation should be a0...a7 or s0...s7.\n");
  }
  if (parts[0] == "PUSH" && IsRegisterOperand(parts[1], "bs")) {
    return EncodeStackRegister(parts, lineIndex, baseCodeword, kBFieldShift,
                               " operation should be b0...b7 or s0...s7.\n");
  }
  PrintLineError(lineIndex, ": wrong operand for ", parts[0], " operation.\n");
  PrintOperandLine(parts[1]);
  return baseCodeword;
}

uint32_t MovOpParser(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex,
                     uint32_t baseCodeword) {
  if (partCount <= 1) {
    PrintLineError(lineIndex, ": no operands for ", parts[0],
                   " operation, it needs two operands (source and destination register names).\n");
    return baseCodeword;
  }
  const std::string_view source = parts[1];
  if (!IsRegisterOperand(source, "as")) {
    PrintLineError(lineIndex, ": wrong first operand (source register name) for ", parts[0],
                   " operation.\n");
    PrintOperandLine(source);
    return baseCodeword;
  }
  uint32_t codeword = EncodeFirstRegister(source, parts[0], lineIndex, baseCodeword);
  if (partCount <= 2) {
    PrintLineError(lineIndex, ": no second operand (destination register name) a for ", parts[0],
                   " operation.\n");
    return codeword;
  }
  const std::string_view destination = parts[2];
  if (!IsRegisterOperand(destination, "bs")) {
    PrintLineError(lineIndex, ": wrong second operand (destination register name) for ", parts[0],
                   " operation.\n");
    return codeword;
  }
  if (IsSRegister(destination))
    codeword |= kDestinationSFlag;
  const uint32_t destinationIndex = DigitValue(destination[1]);
  if (destinationIndex > kMaxRegisterIndex) {
    PrintLineError(lineIndex, ": second operand a for ", parts[0],
                   " operation should be b0...b7 or s0...s7.\n");
    return codeword;
  }
  return codeword | (destinationIndex << kBFieldShift);
}
