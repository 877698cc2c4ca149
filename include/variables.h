// Variable reservations: declaration sizes, initial values, the reservation table and the
// data lines that take the declarations' places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "line_table.h"
#include "records.h"

#ifndef ASM16_WORD_LIMIT
#define ASM16_WORD_LIMIT 16777216
#endif
// The most words that the reservations may take, what a 24-bit address reaches.
constexpr int64_t kWordLimit = ASM16_WORD_LIMIT;
static_assert(kWordLimit > 0 && kWordLimit <= INT32_MAX, "word counts are signed 32-bit");

// var_size.cpp
// True for a part that begins and ends with a double quote (a lone quote included).
bool IsQuotedString(std::string_view part);
// A longest length that lets every text through.
constexpr std::size_t kAnyLength = std::string_view::npos;
// Converts an element count by its prefix: a "0x" text of at most longestHex characters by
// HexTextToInt, a "0b" text of at most longestBin by BinTextToInt, every other text by
// DecTextToInt, whose message names caller.
int32_t ReadElementCount(std::string_view text, std::size_t longestHex, std::size_t longestBin,
                         std::string_view caller);
// True when part is one of the six variable directives.
bool IsVariableDirective(std::string_view part);
// 16-bit words of one element: 0 for ".BYTE" (two bytes share a word); 1 for a text that is
// no variable directive.
int32_t WordsPerElement(std::string_view directive);
// Words that elementCount elements take; an odd byte count takes a whole last word.
int64_t ElementWords(int32_t wordsPerElement, int64_t elementCount);
// True for an element count that is not negative and whose words stay within kWordLimit.
bool IsElementCountInRange(int32_t wordsPerElement, int64_t elementCount);
int32_t VarSize(uint32_t partCount, std::span<const std::string_view> parts);

// initialize.cpp
// Writes element elementIndex of the declaration at baseAddress into table, whose first
// firstEntry entries belong to earlier declarations; entries past the table's end are skipped.
void Initialize(std::string_view valueText, uint32_t baseAddress, int32_t elementIndex,
                int32_t wordsPerElement, VART& table, int32_t firstEntry);

// var_table.cpp
// Grows table by wordCount entries, the words of the declaration at address.
VART VarTable(VART table, uint32_t partCount, std::span<const std::string_view> parts,
              uint32_t address, int32_t wordCount);

// insert_variables.cpp
SOURCE InsertVariables(SOURCE body, const VART& vart);
