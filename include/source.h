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
// Reads one character from standard input, then one more that is discarded.
void WaitForKey();

// lut.cpp
// Makes room for count entries in all.
void ReserveLut(LUT& table, std::size_t count);
// Appends an entry and indexes it; entries added without this function are indexed first.
void AppendLutEntry(LUT& table, std::string label, int32_t value);
// A table of these entries, labels[i] with values[i], its index made in one pass.
LUT MakeLut(std::vector<std::string> labels, std::vector<int32_t> values);
// The number of the first entry below entryCount whose label is name, or -1 when none has it.
// A table whose index is out of step with its entries is scanned from entry 0.
int32_t FindLutEntry(const LUT& table, std::string_view name);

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
