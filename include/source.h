// The source passes: line table, constants, program body, labels, name substitution and
// the table listings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_table.h"
#include "records.h"

// tokenizer.cpp
// Takes the text by value: the caller that no longer needs it moves it in.
std::string RemoveEmptyLines(std::string text);
// The table keeps the text: its parts are stretches of it.
SOURCE FileToStruct(std::string text);

// listings.cpp
void ShowSource(const SOURCE& table);
void ShowLut(const LUT& table);
void ShowVart(const VART& table);
// Prints the continue prompt, then waits as WaitForKey does.
void Pause();

// program_body.cpp
LUT FindConstants(const SOURCE& parsed);
// Takes the parsed table by value: the caller that no longer needs it moves it in.
SOURCE CodeExtractor(SOURCE parsed);

// labels.cpp
// True for a label part: a first part that ends in ":". Inline, as three passes ask it of every
// line.
inline bool IsLabelPart(std::string_view part) {
  return !part.empty() && part.back() == ':';
}
// Removes label parts and sets every line's address in body; grows vart by each declaration.
LUT FindLabels(SOURCE& body, VART& vart);

// substitution.cpp
SOURCE SubstituteLabels(SOURCE body, const LUT& table);
std::string SubstituteViaLUT(std::string_view text, const LUT& table, int32_t operandLength);
