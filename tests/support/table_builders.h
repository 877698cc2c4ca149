// Small builders for line tables in tests: a body from its lines' parts, one address for all, or
// from rows that give each line's address, part count and slots, and such rows read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "line_table.h"

// Appends a line of these slots (one empty slot when there are none).
inline void AppendLine(SOURCE& table, uint32_t address, uint32_t partCount,
                       const std::vector<std::string>& slots) {
  for (const std::string& slot : slots)
    AppendNewPart(table, slot);
  CloseLine(table, address, partCount);
}

// Every slot of one line.
inline std::vector<std::string> SlotsOf(const SOURCE& table, std::size_t line) {
  std::vector<std::string> slots;
  for (const PartText part : LineSlots(table, line))
    slots.emplace_back(PartView(table, part));
  return slots;
}

// Views of the parts, for the passes that take a line's array of parts.
inline std::vector<std::string_view> Views(const std::vector<std::string>& parts) {
  return {parts.begin(), parts.end()};
}

inline SOURCE MakeSource(const std::vector<std::vector<std::string>>& lines,
                         uint32_t startAddress = 0) {
  SOURCE table;
  for (const std::vector<std::string>& parts : lines)
    AppendLine(table, startAddress, static_cast<uint32_t>(parts.size()), parts);
  return table;
}

// The parts joined by blanks, to name a case in a failure message.
inline std::string JoinParts(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += part;
    text += ' ';
  }
  return text;
}

// The parts of each line below its partCount.
inline std::vector<std::vector<std::string>> PartsOf(const SOURCE& table) {
  std::vector<std::vector<std::string>> lines;
  for (int32_t i = 0; i < table.lineCount; ++i) {
    std::vector<std::string> slots = SlotsOf(table, static_cast<std::size_t>(i));
    slots.resize(table.partCount[i]);
    lines.push_back(std::move(slots));
  }
  return lines;
}

// One line of a table, every slot included.
struct LineRow {
  uint32_t address = 0;
  uint32_t partCount = 0;
  std::vector<std::string> slots;
  bool operator==(const LineRow&) const = default;
};

// A row as a failed comparison shows it: address, part count and every slot quoted.
inline void PrintTo(const LineRow& row, std::ostream* out) {
  *out << "{0x" << std::hex << row.address << std::dec << ", " << row.partCount << ",";
  for (const std::string& slot : row.slots)
    *out << " \"" << slot << '"';
  *out << '}';
}

inline SOURCE MakeTable(const std::vector<LineRow>& rows) {
  SOURCE table;
  for (const LineRow& row : rows)
    AppendLine(table, row.address, row.partCount, row.slots);
  return table;
}

inline std::vector<LineRow> RowsOf(const SOURCE& table) {
  std::vector<LineRow> rows;
  for (std::size_t line = 0; line < static_cast<std::size_t>(table.lineCount); ++line)
    rows.push_back({table.address[line], table.partCount[line], SlotsOf(table, line)});
  return rows;
}
