// The names table LUT and the reservation table VART, which the passes hand to one another.
// The line table SOURCE has a module of its own, line_table.h.
#pragma once

#include <cstdint>
#include <string>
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
