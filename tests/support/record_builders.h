// Builders of the names table and the reservation table for tests, filled as the passes fill
// them, and a reservation table's entries read back as pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "records.h"

// A names table's entries as (label, value) pairs, in entry order.
using LutEntries = std::vector<std::pair<std::string, int32_t>>;
// A reservation table's entries as (address, value) pairs, in entry order.
using VartEntries = std::vector<std::pair<uint32_t, uint32_t>>;

// A names table filled through AppendLutEntry, so that its index is in step with its names.
inline LUT MakeLut(const LutEntries& entries) {
  LUT table;
  for (const auto& [label, value] : entries)
    AppendLutEntry(table, label, value);
  return table;
}

// A reservation table whose entryCount counts these entries.
inline VART MakeVart(const VartEntries& entries) {
  VART table;
  table.entryCount = static_cast<int32_t>(entries.size());
  for (const auto& [address, value] : entries) {
    table.address.push_back(address);
    table.value.push_back(value);
  }
  return table;
}

// Every entry of the table's arrays, those from entryCount on included.
inline VartEntries EntriesOf(const VART& table) {
  VartEntries entries;
  for (std::size_t i = 0; i < table.address.size(); ++i)
    entries.emplace_back(table.address[i], table.value[i]);
  return entries;
}
