// Filling and searching a table of names and values. The index holds the table's first
// indexedCount entries, each in the first empty slot from its name's home slot, in entry order,
// so the first slot that matches a name holds its first entry. A table whose index does not hold
// every entry (its fields filled by hand) is scanned instead, and AppendLutEntry indexes it
// afresh. Labels changed in place go unnoticed.
#include "records.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t kFewestSlots = 16;
// What ProbeIndex gives for slots that the table's own entries cannot have filled.
constexpr int32_t kOutOfStep = -2;

// Hash of a name, read eight characters at a time; the rest is read in at most three loads.
uint64_t HashName(std::string_view name) {
  constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15U;
  const char* next = name.data();
  std::size_t left = name.size();
  uint64_t hash = left;
  for (; left >= 8; left -= 8, next += 8) {
    uint64_t word = 0;
    std::memcpy(&word, next, 8);
    hash = (hash ^ word) * kMultiplier;
  }
  uint64_t tail = 0;
  if ((left & 4U) != 0) {
    uint32_t word = 0;
    std::memcpy(&word, next, 4);
    tail = word;
    next += 4;
  }
  if ((left & 2U) != 0) {
    uint16_t word = 0;
    std::memcpy(&word, next, 2);
    tail = (tail << 16U) | word;
    next += 2;
  }
  if ((left & 1U) != 0)
    tail = (tail << 8U) | static_cast<unsigned char>(*next);
  hash = (hash ^ tail) * kMultiplier;
  return hash ^ (hash >> 32U);
}

std::size_t HomeSlot(const LUT& table, std::string_view name) {
  return static_cast<std::size_t>(HashName(name)) & (table.nameSlots.size() - 1);
}

// What a scan of the entries below entryCount finds.
int32_t ScanEntries(const LUT& table, std::string_view name) {
  const auto count = static_cast<std::size_t>(std::max(table.entryCount, 0));
  const std::size_t end = std::min(count, table.label.size());
  for (std::size_t entry = 0; entry < end; ++entry) {
    if (std::string_view(table.label[entry]) == name)
      return static_cast<int32_t>(entry);
  }
  return -1;
}

// True when the index holds every entry below entryCount, and only those, in slots at most half
// full: only then is it read.
bool IsInStep(const LUT& table) {
  return table.indexedCount == table.entryCount &&
         table.label.size() == static_cast<std::size_t>(table.entryCount) &&
         std::has_single_bit(table.nameSlots.size()) &&
         2 * table.label.size() <= table.nameSlots.size();
}

// The entry of the first slot from name's home slot on whose label is name, or -1 at the
// first empty slot; kOutOfStep for a slot that holds no entry of the table. A walk ends after
// every slot.
int32_t ProbeIndex(const LUT& table, std::string_view name) {
  const std::size_t mask = table.nameSlots.size() - 1;
  const auto count = static_cast<uint32_t>(table.entryCount);
  std::size_t slot = HomeSlot(table, name);
  for (std::size_t seen = 0; seen < table.nameSlots.size(); ++seen) {
    const auto held = static_cast<uint32_t>(table.nameSlots[slot]);
    if (held == 0)
      return -1;
    if (held > count)
      return kOutOfStep;
    if (std::string_view(table.label[held - 1]) == name)
      return static_cast<int32_t>(held - 1);
    slot = (slot + 1) & mask;
  }
  return kOutOfStep;
}

// Puts entry into the first empty slot from its home slot on; there is one, as the slots are
// at most half full.
void IndexEntry(LUT& table, std::size_t entry) {
  const std::size_t mask = table.nameSlots.size() - 1;
  std::size_t slot = HomeSlot(table, table.label[entry]);
  while (table.nameSlots[slot] != 0)
    slot = (slot + 1) & mask;
  table.nameSlots[slot] = static_cast<int32_t>(entry) + 1;
  ++table.indexedCount;
}

// Indexes every entry afresh, in slots for count entries or for those there are. One loop over
// the names, with nothing else between their slots: on a large table the slots' cache misses
// then overlap, which is what makes a table made whole cheaper than one filled entry by entry.
void RebuildIndex(LUT& table, std::size_t count) {
  count = std::max(count, table.label.size());
  std::size_t size = kFewestSlots;
  while (size < 2 * count)
    size *= 2;
  table.nameSlots.assign(size, 0);
  table.indexedCount = 0;
  for (std::size_t entry = 0; entry < table.label.size(); ++entry)
    IndexEntry(table, entry);
}
}  // namespace

void ReserveLut(LUT& table, std::size_t count) {
  table.label.reserve(count);
  table.value.reserve(count);
  if (!IsInStep(table) || 2 * count > table.nameSlots.size())
    RebuildIndex(table, count);
}

void AppendLutEntry(LUT& table, std::string label, int32_t value) {
  const bool wasInStep = IsInStep(table);
  table.label.push_back(std::move(label));
  table.value.push_back(value);
  ++table.entryCount;
  // Entries added by hand, and an index that the new entry would fill past half, are indexed
  // afresh.
  if (wasInStep && 2 * table.label.size() <= table.nameSlots.size()) {
    IndexEntry(table, table.label.size() - 1);
  } else {
    RebuildIndex(table, table.label.size());
  }
}

LUT MakeLut(std::vector<std::string> labels, std::vector<int32_t> values) {
  LUT table;
  table.entryCount = static_cast<int32_t>(labels.size());
  table.label = std::move(labels);
  table.value = std::move(values);
  RebuildIndex(table, table.label.size());
  return table;
}

int32_t FindLutEntry(const LUT& table, std::string_view name) {
  if (!IsInStep(table))
    return ScanEntries(table, name);
  const int32_t entry = ProbeIndex(table, name);
  return entry == kOutOfStep ? ScanEntries(table, name) : entry;
}
