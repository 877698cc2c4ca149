// The line table's storage: packing parts, building and changing lines, and the rewrite in
// place. A part is a stretch of the table's text; new texts are appended, never written over,
// so the stretches of every other part stay as they were.
#include "line_table.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {
// Appends newText to the table's text and returns its stretch. newText must not lie in the
// table's own text.
PartText StorePartText(SOURCE& table, std::string_view newText) {
  const PartText part = MakePartText(table, table.text.size(), newText.size());
  table.text.append(newText);
  return part;
}

// Moves the first count items of items, from index first on, by places towards the back.
template <typename T>
void MoveBack(std::vector<T>& items, std::size_t first, std::size_t count, std::size_t by) {
  if (items.size() < first + count + by)
    items.resize(first + count + by);
  const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  std::move_backward(begin, end, end + static_cast<std::ptrdiff_t>(by));
}

LineRewrite::LineEntries LineAt(const SOURCE& table, std::size_t at) {
  return {table.address[at], table.partCount[at], table.firstPart[at + 1]};
}

// Writes the entries of the next line, setting aside the unread line that they replace.
void WriteLine(LineRewrite& rewrite, const LineRewrite::LineEntries& line) {
  SOURCE& table = rewrite.table;
  const std::size_t at = rewrite.linesWritten++;
  if (at >= rewrite.linesRead + rewrite.lineLead && at < rewrite.inputLines + rewrite.lineLead) {
    rewrite.asideLines.push_back(LineAt(table, at));
  } else if (at == table.address.size()) {
    table.address.resize(at + 1);
    table.partCount.resize(at + 1);
    table.firstPart.resize(at + 2);
  }
  table.address[at] = line.address;
  table.partCount[at] = line.partCount;
  table.firstPart[at + 1] = line.end;
}

// Reads the next slot, from where it was set aside if a write reached it first.
PartText ReadSlot(LineRewrite& rewrite) {
  const std::size_t at = rewrite.slotsRead++ + rewrite.slotLead;
  if (rewrite.asideSlots.empty())
    return rewrite.table.parts[at];
  const PartText slot = rewrite.asideSlots.front();
  rewrite.asideSlots.pop_front();
  return slot;
}

// Writes the next slot, setting aside the unread slot that it replaces.
void WriteSlot(LineRewrite& rewrite, PartText slot) {
  std::vector<PartText>& parts = rewrite.table.parts;
  const std::size_t at = rewrite.slotsWritten++;
  if (at >= rewrite.slotsRead + rewrite.slotLead && at < rewrite.inputSlots + rewrite.slotLead) {
    rewrite.asideSlots.push_back(parts[at]);
  } else if (at == parts.size()) {
    parts.resize(at + 1);
  }
  parts[at] = slot;
}

// Passes over the next count slots without writing them.
void PassSlots(LineRewrite& rewrite, std::size_t count) {
  std::deque<PartText>& aside = rewrite.asideSlots;
  if (!aside.empty()) {
    const auto passed = static_cast<std::ptrdiff_t>(std::min(count, aside.size()));
    aside.erase(aside.begin(), aside.begin() + passed);
  }
  rewrite.slotsRead += count;
}
}  // namespace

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

LineRewrite StartLineRewrite(SOURCE& table, std::size_t lineCount, std::size_t slotCount) {
  const auto lines = static_cast<std::size_t>(std::max(table.lineCount, 0));
  if (table.firstPart.empty())
    table.firstPart.push_back(0);
  const std::size_t slots = table.firstPart[lines];
  // What is still to be read lies behind what is written by as much as the table grows.
  const std::size_t lineLead = lineCount > lines ? lineCount - lines : 0;
  const std::size_t slotLead = slotCount > slots ? slotCount - slots : 0;
  MoveBack(table.address, 0, lines, lineLead);
  MoveBack(table.partCount, 0, lines, lineLead);
  MoveBack(table.firstPart, 1, lines, lineLead);
  MoveBack(table.parts, 0, slots, slotLead);
  return {.table = table,
          .inputLines = lines,
          .inputSlots = slots,
          .lineLead = lineLead,
          .slotLead = slotLead};
}

TakenLine TakeLine(LineRewrite& rewrite) {
  LineRewrite::LineEntries line;
  if (rewrite.asideLines.empty()) {
    line = LineAt(rewrite.table, rewrite.linesRead + rewrite.lineLead);
  } else {
    line = rewrite.asideLines.front();
    rewrite.asideLines.pop_front();
  }
  ++rewrite.linesRead;
  const PartText first = rewrite.asideSlots.empty()
                             ? rewrite.table.parts[rewrite.slotsRead + rewrite.slotLead]
                             : rewrite.asideSlots.front();
  return {line.address, line.partCount, line.end - rewrite.slotsRead, first};
}

void PutLine(LineRewrite& rewrite, const TakenLine& line) {
  const std::size_t kept = KeptSlots(line.partCount);
  if (rewrite.asideSlots.empty()) {
    // Nothing was written past what is read: the slots move towards the front, never past the
    // place they are read from.
    PartText* const parts = rewrite.table.parts.data();
    const PartText* const from = parts + rewrite.slotsRead + rewrite.slotLead;
    PartText* const to = parts + rewrite.slotsWritten;
    for (std::size_t slot = 0; slot < kept; ++slot)
      to[slot] = from[slot];
    rewrite.slotsRead += kept;
    rewrite.slotsWritten += kept;
  } else {
    for (std::size_t slot = 0; slot < kept; ++slot)
      WriteSlot(rewrite, ReadSlot(rewrite));
  }
  PassSlots(rewrite, line.slotCount - kept);
  WriteLine(rewrite, {line.address, line.partCount, rewrite.slotsWritten});
}

void SkipLine(LineRewrite& rewrite, const TakenLine& line) {
  PassSlots(rewrite, line.slotCount);
}

void PutDataLine(LineRewrite& rewrite, uint32_t address, std::string_view text) {
  WriteSlot(rewrite, StorePartText(rewrite.table, text));
  WriteLine(rewrite, {address, 1, rewrite.slotsWritten});
}

void FinishLineRewrite(LineRewrite& rewrite) {
  SOURCE& table = rewrite.table;
  table.lineCount = static_cast<int32_t>(rewrite.linesWritten);
  table.address.resize(rewrite.linesWritten);
  table.partCount.resize(rewrite.linesWritten);
  table.firstPart.resize(rewrite.linesWritten + 1);
  table.parts.resize(rewrite.slotsWritten);
}
