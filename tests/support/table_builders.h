// Small builders for line tables in tests: a body from its lines' parts, one address for all.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "records.h"

inline SOURCE MakeSource(const std::vector<std::vector<std::string>>& lines,
                         uint32_t startAddress = 0) {
  SOURCE table;
  for (const std::vector<std::string>& parts : lines) {
    table.parts.insert(table.parts.end(), parts.begin(), parts.end());
    if (parts.empty())
      table.parts.emplace_back();
    CloseLine(table, startAddress, static_cast<uint32_t>(parts.size()));
  }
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
    const std::span<const std::string> parts = LineParts(table, static_cast<std::size_t>(i));
    lines.emplace_back(parts.begin(), parts.begin() + table.partCount[i]);
  }
  return lines;
}
