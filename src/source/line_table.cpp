// The line table's storage: packing parts, building and changing lines, and the rewrite in
// place. A part is a stretch of the table's text; new texts are appended, never written over,
// so the stretches of every other part stay as they were.
#include "line_table.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "records.h"

PartText StorePartText(SOURCE& table, std::string_view newText) {
  const PartText part = MakePartText(table, table.text.size(), newText.size());
  table.text.append(newText);
  return part;
}

void ReserveSourceText(std::string& text, std::uintmax_t fileSize) {
  if (fileSize < text.max_size() / 2)
    text.reserve(WithRoom(static_cast<std::size_t>(fileSize)) + 1);
}

SOURCE MakeLineTable(std::string text, std::size_t lineCount) {
  const std::size_t lineRoom = WithRoom(lineCount);
  SOURCE table;
  table.text = std::move(text);
  table.address.reserve(lineRoom);
  table.partCount.reserve(lineRoom);
  table.firstPart.reserve(lineRoom + 1);
  table.parts.reserve(kSlotsPerLine * lineRoom);
  return table;
}

void AppendNewPart(SOURCE& table, std::string_view text) {
  table.parts.push_back(StorePartText(table, text));
}

void DropOpenLine(SOURCE& table) {
  table.parts.resize(table.firstPart.empty() ? 0 : table.firstPart.back());
}

void SetLinePart(SOURCE& table, std::size_t line, std::size_t part, std::string_view newText) {
  table.parts[table.firstPart[line] + part] = StorePartText(table, newText);
}

void DropFirstSlot(SOURCE& table, std::size_t line) {
  PartText* const slots = table.parts.data() + table.firstPart[line];
  uint32_t& partCount = table.partCount[line];
  for (uint32_t i = 0; i + 1 < partCount; ++i)
    slots[i] = slots[i + 1];
  --partCount;
}

void KeepLines(SOURCE& table, std::size_t first, std::size_t count, uint32_t address) {
  table.lineCount = static_cast<int32_t>(count);
  table.address.assign(count, address);
  if (count == 0) {
    table.partCount.clear();
    table.firstPart.clear();
    table.parts.clear();
    return;
  }
  // The lines after the kept ones go first, so that only the kept lines' parts move; they move
  // within their own arrays, so a large table is not held twice.
  const auto start = static_cast<std::ptrdiff_t>(first);
  table.partCount.resize(first + count);
  table.partCount.erase(table.partCount.begin(), table.partCount.begin() + start);
  table.firstPart.resize(first + count + 1);
  table.parts.resize(table.firstPart.back());
  const std::size_t firstSlot = table.firstPart[first];
  table.parts.erase(table.parts.begin(),
                    table.parts.begin() + static_cast<std::ptrdiff_t>(firstSlot));
  table.firstPart.erase(table.firstPart.begin(), table.firstPart.begin() + start);
  for (std::size_t& slot : table.firstPart)
    slot -= firstSlot;
}
