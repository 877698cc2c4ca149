// The three tables that the passes hand to one another.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The line table: one entry per line in each of the three arrays.
struct SOURCE {
  int32_t lineCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> partCount;
  // Every line holds at least one part slot; slots from partCount on are never read,
  // except slot 0, which is read on every line.
  std::vector<std::vector<std::string>> parts;
};

// A table of names and values: the constants or the labels.
struct LUT {
  int32_t entryCount = 0;
  std::vector<std::string> label;
  std::vector<int32_t> value;
  // Name to the index of its first entry; filled by AppendLutEntry beside the three fields.
  std::unordered_map<std::string, int32_t> firstEntry;
};

// The variable reservation table: one entry per reserved 16-bit data word, by address.
struct VART {
  int32_t entryCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> value;
};
