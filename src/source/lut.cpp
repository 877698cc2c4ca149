// Filling a table of names and values. The name index keeps the first entry of each name, so a
// lookup finds what a scan from entry 0 would find.
#include "source.h"

#include <functional>
#include <utility>

namespace {
constexpr std::size_t kFewestSlots = 16;

std::size_t HomeSlot(const LUT& table, std::string_view name) {
  return std::hash<std::string_view>{}(name) & (table.nameSlots.size() - 1);
}

// The slot that holds name's first entry, or the empty slot where it would go.
std::size_t SlotOf(const LUT& table, std::string_view name) {
  const std::size_t mask = table.nameSlots.size() - 1;
  std::size_t slot = HomeSlot(table, name);
  while (table.nameSlots[slot] != 0 &&
         table.label[static_cast<std::size_t>(table.nameSlots[slot] - 1)] != name) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void IndexEntry(LUT& table, std::size_t entry) {
  const std::size_t slot = SlotOf(table, table.label[entry]);
  if (table.nameSlots[slot] == 0)
    table.nameSlots[slot] = static_cast<int32_t>(entry) + 1;
}

// Sizes the index for count entries and indexes the entries there are, in order.
void ResizeIndex(LUT& table, std::size_t count) {
  std::size_t size = kFewestSlots;
  while (size < 2 * count)
    size *= 2;
  if (size <= table.nameSlots.size())
    return;
  table.nameSlots.assign(size, 0);
  for (std::size_t entry = 0; entry < table.label.size(); ++entry)
    IndexEntry(table, entry);
}
}  // namespace

void ReserveLut(LUT& table, std::size_t count) {
  table.label.reserve(count);
  table.value.reserve(count);
  ResizeIndex(table, count);
}

void AppendLutEntry(LUT& table, std::string label, int32_t value) {
  ResizeIndex(table, table.label.size() + 1);
  table.label.push_back(std::move(label));
  table.value.push_back(value);
  IndexEntry(table, table.label.size() - 1);
  ++table.entryCount;
}

int32_t FindLutEntry(const LUT& table, std::string_view name) {
  if (table.nameSlots.empty())
    return -1;
  return table.nameSlots[SlotOf(table, name)] - 1;
}
