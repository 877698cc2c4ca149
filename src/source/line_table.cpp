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
