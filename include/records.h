// The three tables that the passes hand to one another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "line_table.h"

// The line table: one entry per line in address and partCount, and the lines' parts. Its
// storage and the rules that every pass keeps are in line_table.h; only the reads below and
// the operations there touch firstPart, parts, text and longParts.
struct SOURCE {
  int32_t lineCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> partCount;
  // Where each line's slots begin in parts, and one entry more for the end of the last.
  std::vector<std::size_t> firstPart;
  std::vector<PartText> parts;
  // The characters of every part; it only grows.
  std::string text;
  // The stretches of the long parts, by number.
  std::vector<LongPart> longParts;
};

// The reads that every pass makes for every part, inline.

// The text of which the table's parts are stretches.
inline std::string_view TableText(const SOURCE& table) {
  return table.text;
}

inline std::string_view PartView(const SOURCE& table, PartText part) {
  const std::size_t start = part.packed & (kPartStartLimit - 1);
  const std::size_t length = part.packed >> kPartStartBits;
  if (length == kLongPartMark) {
    const LongPart& longPart = table.longParts[start];
    return {table.text.data() + longPart.start, longPart.length};
  }
  return {table.text.data() + start, length};
}

// Every slot of one line, those past its partCount included.
inline std::span<const PartText> LineSlots(const SOURCE& table, std::size_t line) {
  const std::size_t first = table.firstPart[line];
  return {table.parts.data() + first, table.firstPart[line + 1] - first};
}

// Part number part of one line, below its slot count.
inline std::string_view LinePart(const SOURCE& table, std::size_t line, std::size_t part) {
  return PartView(table, table.parts[table.firstPart[line] + part]);
}

// The slots of one line, as views for the passes that take a line's array of parts.
inline void LineViews(const SOURCE& table, std::size_t line, std::vector<std::string_view>& views) {
  views.clear();
  for (const PartText part : LineSlots(table, line))
    views.push_back(PartView(table, part));
}

// Building a line, inline as the tokenizer runs it for every part.

inline PartText MakePartText(SOURCE& table, std::size_t start, std::size_t length) {
  if (start < kPartStartLimit && length < kLongPartMark)
    return {(static_cast<uint64_t>(length) << kPartStartBits) | start};
  table.longParts.push_back({start, length});
  return {(kLongPartMark << kPartStartBits) | (table.longParts.size() - 1)};
}

// Appends a part that is a stretch of the table's own text.
inline void AppendPart(SOURCE& table, std::string_view part) {
  const auto start = static_cast<std::size_t>(part.data() - table.text.data());
  table.parts.push_back(MakePartText(table, start, part.size()));
}

// Ends the line of the parts appended since the last line ended, partCount of them counted
// (at most that many); a line without parts gets an empty slot 0.
inline void CloseLine(SOURCE& table, uint32_t address, uint32_t partCount) {
  if (table.firstPart.empty())
    table.firstPart.push_back(0);
  if (table.parts.size() == table.firstPart.back())
    table.parts.emplace_back();
  table.address.push_back(address);
  table.partCount.push_back(partCount);
  table.firstPart.push_back(table.parts.size());
  ++table.lineCount;
}

// A table of names and values: the constants or the labels.
struct LUT {
  int32_t entryCount = 0;
  std::vector<std::string> label;
  std::vector<int32_t> value;
  // Index of the names, kept by the functions of lut.cpp beside the three fields: an
  // open-addressing hash table, at most half full, whose slots hold an entry's number plus one
  // (0 when empty). It holds the first indexedCount entries; a table whose index does not hold
  // them all is searched entry by entry.
  std::vector<int32_t> nameSlots;
  int32_t indexedCount = 0;
};

// The variable reservation table: one entry per reserved 16-bit data word, by address.
struct VART {
  int32_t entryCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> value;
};
