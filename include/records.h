// The three tables that the passes hand to one another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The line table: one entry per line in address and partCount.
struct SOURCE {
  int32_t lineCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> partCount;
  // The lines' part arrays, one after another: line k's slots are parts[firstPart[k]] up to
  // parts[firstPart[k + 1]], so firstPart has one entry more than there are lines (or none
  // in an empty table). Every line holds at least one slot; slots from partCount on are never
  // read, except slot 0, which is read on every line.
  std::vector<std::size_t> firstPart;
  std::vector<std::string> parts;
};

// The part array of one line.
inline std::span<std::string> LineParts(SOURCE& table, std::size_t line) {
  return std::span(table.parts)
      .subspan(table.firstPart[line], table.firstPart[line + 1] - table.firstPart[line]);
}

inline std::span<const std::string> LineParts(const SOURCE& table, std::size_t line) {
  return std::span(table.parts)
      .subspan(table.firstPart[line], table.firstPart[line + 1] - table.firstPart[line]);
}

// Appends a line whose slots are the parts appended since the last line ended.
inline void CloseLine(SOURCE& table, uint32_t address, uint32_t partCount) {
  if (table.firstPart.empty())
    table.firstPart.push_back(0);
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
  // Index of the names, filled by AppendLutEntry beside the three fields: an open-addressing
  // hash table, at most half full, whose slots hold the number of each name's first entry plus
  // one, and 0 when empty.
  std::vector<int32_t> nameSlots;
};

// The variable reservation table: one entry per reserved 16-bit data word, by address.
struct VART {
  int32_t entryCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> value;
};
