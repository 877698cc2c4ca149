// The instruction encoder: aliases, mnemonic dispatch, operand encoders and the memory image.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "line_table.h"

class ConsoleOut;

using OperandEncoder = uint32_t (*)(std::span<const std::string_view> parts, int32_t partCount,
                                    int32_t lineIndex, uint32_t baseCodeword);

// Fields of the instruction word that several operand encoders write.
constexpr uint32_t kAFieldShift = 8;
constexpr uint32_t kBFieldShift = 5;
constexpr uint32_t kSFlag = 0x0010;
constexpr uint32_t kMaxRegisterIndex = 7;

// assemble.cpp
// Encodes every body line, prints the echo and the assembly listing, returns the image text.
std::string Assemble(SOURCE body);

// dispatch.cpp
// Echoes the line, then encodes it by its mnemonic or as a raw data word; 0 for anything else.
// Only the tests call it, on one line at a time; the assembly pass calls ConvertLine.
uint32_t Convert(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex);
// Convert for the assembly pass, which keeps one console buffer for all its lines and counts
// their numbers as text: lineNumber is lineIndex in decimal.
uint32_t ConvertLine(ConsoleOut& console, std::span<const std::string_view> parts,
                     int32_t partCount, int32_t lineIndex, std::string_view lineNumber);
// Replaces each whole part below partCount that is a special register alias by its s register.
void SpRegNameSubstitution(std::span<std::string_view> parts, int32_t partCount);
// Every operand report: "Error on line N" + first + mnemonic + second.
void PrintLineError(int32_t lineIndex, std::string_view first, std::string_view mnemonic,
                    std::string_view second);
// True for a part of exactly two characters whose first is one of the slot's bank letters.
bool IsRegisterOperand(std::string_view part, std::string_view banks);
// Value of a register digit (or c operand digit) by CharToInt, as the unsigned number that the
// encoders compare with their limits.
uint32_t DigitValue(char digit);
// ORs an a or s bank register (whose shape is already accepted) into the a field, with the s flag
// for an s register; an index above 7 is reported and leaves the a field 0.
uint32_t EncodeFirstRegister(std::string_view reg, std::string_view mnemonic, int32_t lineIndex,
                             uint32_t codeword);

// alu_operands.cpp
uint32_t ArLogOpParser(std::span<const std::string_view> parts, int32_t partCount,
                       int32_t lineIndex, uint32_t baseCodeword);
uint32_t ArCarryOpParser(std::span<const std::string_view> parts, int32_t partCount,
                         int32_t lineIndex, uint32_t baseCodeword);
uint32_t CMPandShiftOpParser(std::span<const std::string_view> parts, int32_t partCount,
                             int32_t lineIndex, uint32_t baseCodeword);
uint32_t RotOpParser(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex,
                     uint32_t baseCodeword);

// memory_operands.cpp
uint32_t MemAccessOpParser(std::span<const std::string_view> parts, int32_t partCount,
                           int32_t lineIndex, uint32_t baseCodeword);
uint32_t JumpOpParser(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex,
                      uint32_t baseCodeword);

// register_operands.cpp
uint32_t StackOpParser(std::span<const std::string_view> parts, int32_t partCount,
                       int32_t lineIndex, uint32_t baseCodeword);
uint32_t MovOpParser(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex,
                     uint32_t baseCodeword);
