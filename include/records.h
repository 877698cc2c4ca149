// The names table LUT and the reservation table VART, which the passes hand to one another,
// and the operations that fill and search a names table. The line table SOURCE has a module of
// its own, line_table.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
