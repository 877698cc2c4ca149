// The instruction encoder: aliases, mnemonic dispatch, operand encoders and the memory image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

using OperandEncoder = uint32_t (*)(const std::vector<std::string>& parts, int32_t partCount,
                                    int32_t lineIndex, uint32_t baseCodeword);

// assemble.cpp
// Encodes every body line, prints the echo and the assembly listing, returns the image text.
std::string Assemble(SOURCE body);

// dispatch.cpp
uint32_t Convert(const std::vector<std::string>& parts, int32_t partCount, int32_t lineIndex);
void SpRegNameSubstitution(std::vector<std::string>& parts, int32_t partCount);
// Every operand report: "Error on line N" + first + mnemonic + second.
void PrintLineError(int32_t lineIndex, std::string_view first, std::string_view mnemonic,
                    std::string_view second);

// alu_operands.cpp
uint32_t ArLogOpParser(const std::vector<std::string>& parts, int32_t partCount, int32_t lineIndex,
                       uint32_t baseCodeword);
uint32_t ArCarryOpParser(const std::vector<std::string>& parts, int32_t partCount,
                         int32_t lineIndex, uint32_t baseCodeword);
uint32_t CMPandShiftOpParser(const std::vector<std::string>& parts, int32_t partCount,
                             int32_t lineIndex, uint32_t baseCodeword);
uint32_t RotOpParser(const std::vector<std::string>& parts, int32_t partCount, int32_t lineIndex,
                     uint32_t baseCodeword);

// memory_operands.cpp
uint32_t MemAccessOpParser(const std::vector<std::string>& parts, int32_t partCount,
                           int32_t lineIndex, uint32_t baseCodeword);
uint32_t JumpOpParser(const std::vector<std::string>& parts, int32_t partCount, int32_t lineIndex,
                      uint32_t baseCodeword);

// register_operands.cpp
uint32_t StackOpParser(const std::vector<std::string>& parts, int32_t partCount, int32_t lineIndex,
                       uint32_t baseCodeword);
uint32_t MovOpParser(const std::vector<std::string>& parts, int32_t partCount, int32_t lineIndex,
                     uint32_t baseCodeword);
