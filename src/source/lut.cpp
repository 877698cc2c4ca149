// Filling a table of names and values. The name index keeps the first entry of each name, so a
// lookup finds what a scan from entry 0 would find.
#include "source.h"

#include <utility>

void AppendLutEntry(LUT& table, std::string label, int32_t value) {
  table.firstEntry.emplace(label, table.entryCount);
  table.label.push_back(std::move(label));
  table.value.push_back(value);
  ++table.entryCount;
}
