// Filling and searching a table of names and values. The index holds every entry, each in the
// first empty slot from its name's home slot, in entry order: a name's first matching slot holds
// its first entry. FindLutEntry trusts an index that holds the last entry and scans any other
// table; AppendLutEntry indexes such a table afresh. Labels or slots changed in place go
// unnoticed.
#include "source.h"

#include <algorithm>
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

// True when the index may be in step: it has slots, and entryCount counts the labels. Every
// walk through the slots below stops after as many slots as can be full.
bool MayBeInStep(const LUT& table) {
  return !table.nameSlots.empty() &&
         table.label.size() == static_cast<std::size_t>(table.entryCount);
}

// The entry of the first slot from name's home slot on whose label is name, or -1 at the
// first empty slot. A slot that holds no entry of the table, or a run longer than the entries,
// gives kOutOfStep.
int32_t ProbeIndex(const LUT& table, std::string_view name) {
  const std::size_t mask = table.nameSlots.size() - 1;
  const auto count = static_cast<uint32_t>(table.entryCount);
  std::size_t slot = HomeSlot(table, name);
  for (uint32_t seen = 0; seen <= count; ++seen) {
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

// True when the index holds the last entry. The entries are indexed in order, so the index
// then holds them all.
bool HoldsLastEntry(const LUT& table) {
  if (table.entryCount == 0)
    return true;
  const std::size_t mask = table.nameSlots.size() - 1;
  const auto count = static_cast<uint32_t>(table.entryCount);
  std::size_t slot = HomeSlot(table, table.label[count - 1]);
  for (uint32_t seen = 0; seen <= count; ++seen) {
    const auto held = static_cast<uint32_t>(table.nameSlots[slot]);
    if (held == 0)
      return false;
    if (held == count)
      return true;
    slot = (slot + 1) & mask;
  }
  return false;
}

// Puts entry into the first empty slot from its home slot on; false when no slot is empty.
bool IndexEntry(LUT& table, std::size_t entry) {
  const std::size_t mask = table.nameSlots.size() - 1;
  std::size_t slot = HomeSlot(table, table.label[entry]);
  for (std::size_t seen = 0; seen < table.nameSlots.size(); ++seen) {
    if (table.nameSlots[slot] == 0) {
      table.nameSlots[slot] = static_cast<int32_t>(entry) + 1;
      return true;
    }
    slot = (slot + 1) & mask;
  }
  return false;
}

// Builds the index afresh for count entries, or for those there are, and indexes them in order.
void RebuildIndex(LUT& table, std::size_t count) {
  count = std::max(count, table.label.size());
  std::size_t size = kFewestSlots;
  while (size < 2 * count)
    size *= 2;
  table.nameSlots.assign(size, 0);
  for (std::size_t entry = 0; entry < table.label.size(); ++entry)
    IndexEntry(table, entry);
}
}  // namespace

void ReserveLut(LUT& table, std::size_t count) {
  table.label.reserve(count);
  table.value.reserve(count);
  if (2 * std::max(count, table.label.size()) > table.nameSlots.size())
    RebuildIndex(table, count);
}

void AppendLutEntry(LUT& table, std::string label, int32_t value) {
  const std::size_t count = table.label.size() + 1;
  const bool isInStep =
      MayBeInStep(table) && HoldsLastEntry(table) && 2 * count <= table.nameSlots.size();
  table.label.push_back(std::move(label));
  table.value.push_back(value);
  ++table.entryCount;
  // Entries added without this function, and an index without room, are indexed afresh.
  if (!isInStep || !IndexEntry(table, count - 1))
    RebuildIndex(table, count);
}

int32_t FindLutEntry(const LUT& table, std::string_view name) {
  if (!MayBeInStep(table))
    return ScanEntries(table, name);
  const int32_t entry = ProbeIndex(table, name);
  if (entry >= 0 || (entry == -1 && HoldsLastEntry(table)))
    return entry;
  return ScanEntries(table, name);
}
