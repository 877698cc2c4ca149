// Variable reservations: declaration sizes, initial values, the reservation table and the
// data lines that take the declarations' places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

#ifndef ASM16_WORD_LIMIT
#define ASM16_WORD_LIMIT 16777216
#endif
// The most words that the reservations may take, what a 24-bit address reaches.
constexpr int64_t kWordLimit = ASM16_WORD_LIMIT;

// var_size.cpp
// True when part is one of the six variable directives.
bool IsVariableDirective(std::string_view part);
int32_t VarSize(uint32_t partCount, const std::vector<std::string>& parts);

// initialize.cpp
// Writes element elementIndex of a declaration at baseAddress into the entries of table that
// follow its first firstEntry entries.
void Initialize(std::string_view valueText, int32_t baseAddress, int32_t elementIndex,
                int32_t wordsPerElement, VART& table, int32_t firstEntry);

// var_table.cpp
VART VarTable(VART table, uint32_t partCount, const std::vector<std::string>& parts,
              uint32_t address, int32_t wordCount);

// insert_variables.cpp
SOURCE InsertVariables(SOURCE body, const VART& vart);
