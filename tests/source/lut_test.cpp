/*
 * Checks the label table: AppendLutEntry adds a label and value and keeps an index of name slots,
 * FindLutEntry returns the first entry of a name or -1, and MakeLut builds a whole table at once.
 * Helpers fill the three fields by hand, so the index falls out of step with the entries. The
 * tests expect lookups to stay right whatever the index holds: nothing, the wrong size, stale or
 * out-of-range slots, or every slot taken. HeldEntries reads the index back to check that it holds
 * each entry exactly once, stored as the entry number plus one, with zero for an empty slot.
 */
#include <gtest/gtest.h>

#include "source.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

// Duplicate names are stored in order. A lookup of N still gives entry 0, the first of that name,
// and not entry 2.
TEST(AppendLutEntry, KeepsEveryEntryAndIndexesTheFirstOfAName) {
  LUT table;
  AppendLutEntry(table, "N", 1);
  AppendLutEntry(table, "M", 2);
  AppendLutEntry(table, "N", 3);
  EXPECT_EQ(3, table.entryCount);
  EXPECT_EQ((std::vector<std::string>{"N", "M", "N"}), table.label);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), table.value);
  EXPECT_EQ(0, FindLutEntry(table, "N"));
  EXPECT_EQ(1, FindLutEntry(table, "M"));
}

namespace {
// Gives distinct names L0, L1 and so on, so a loop makes one name per number.
std::string Name(int32_t number) {
  std::string name = "L";
  name += std::to_string(number);
  return name;
}
}  // namespace

TEST(FindLutEntry, FindsTheFirstEntryOfEveryNameAsTheIndexGrows) {
  LUT table;
  // An empty table answers -1 even though it has no index yet.
  EXPECT_EQ(-1, FindLutEntry(table, "N"));
  constexpr int32_t kNames = 1000;
  // Two rounds append each of the 1000 names twice, 2000 entries in all. The second L5 is entry
  // 1005, but the lookups below expect entry 5.
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < kNames; ++i)
      AppendLutEntry(table, Name(i), round);
  }
  // Reserving room after the entries exist must keep them reachable: every name is still expected
  // at its first entry afterwards.
  ReserveLut(table, 5000);
  for (int32_t i = 0; i < kNames; ++i)
    ASSERT_EQ(i, FindLutEntry(table, Name(i)));
  // L1000 has the prefix and shape of the stored names but was never appended.
  EXPECT_EQ(-1, FindLutEntry(table, "L1000"));
  EXPECT_EQ(-1, FindLutEntry(table, ""));
  // The empty string is an ordinary name: absent before, then found at entry 2000, the next after
  // the 2000 appended.
  AppendLutEntry(table, "", 7);
  EXPECT_EQ(2 * kNames, FindLutEntry(table, ""));
}

namespace {
// A table whose three fields are filled by hand, leaving its index as it was.
void AppendByHand(LUT& table, const std::string& label, int32_t value) {
  // Only the label, value and count grow while nameSlots stays as it was, so the index knows
  // nothing of this entry.
  table.label.push_back(label);
  table.value.push_back(value);
  ++table.entryCount;
}

struct Lookup {
  std::string name;
  int32_t entry;
};

void ExpectLookups(const LUT& table, const std::vector<Lookup>& lookups) {
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    EXPECT_EQ(lookup.entry, FindLutEntry(table, lookup.name));
  }
}

// The entry numbers plus one that the index holds, in ascending order: each entry once.
std::vector<int32_t> HeldEntries(const LUT& table) {
  std::vector<int32_t> held;
  // A slot of 0 is empty, so only nonzero slots are gathered. Sorting lets a caller compare them
  // with 1 to n.
  for (const int32_t slot : table.nameSlots) {
    if (slot != 0)
      held.push_back(slot);
  }
  std::sort(held.begin(), held.end());
  return held;
}

// Names of one first letter and one length, "N00" up to the count less one.
LUT NumberedNames(int32_t count) {
  LUT table;
  for (int32_t i = 0; i < count; ++i)
    AppendLutEntry(table, "N" + std::to_string(i / 10) + std::to_string(i % 10), i);
  return table;
}
}  // namespace

// Each case gives the same four hand-added entries an index that cannot describe them. Lookups
// must still return A at 0 rather than the later A at 3, and -1 for D and the empty name.
TEST(FindLutEntry, ScansATableWhoseIndexIsOutOfStep) {
  const std::vector<Lookup> lookups = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}, {"", -1}};
  LUT byHand;
  for (const char* label : {"A", "B", "C", "A"})
    AppendByHand(byHand, label, 1);
  struct Case {
    std::string name;
    std::vector<int32_t> nameSlots;
  };
  const Case cases[] = {
      {"no index", {}},
      {"an empty index", std::vector<int32_t>(16, 0)},
      {"an index too small for the entries", std::vector<int32_t>(4, 0)},
      {"a size that is no power of two", std::vector<int32_t>(24, 0)},
      {"slots past the entries", std::vector<int32_t>(16, 9)},
      {"negative slots", std::vector<int32_t>(16, -5)},
      // Every slot taken: a probe must stop all the same.
      {"every slot holding entry 0", std::vector<int32_t>(16, 1)},
      {"every slot holding entry 1", std::vector<int32_t>(16, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case copies the hand-built table, so one case's index never carries into the next.
    LUT table = byHand;
    table.nameSlots = c.nameSlots;
    ExpectLookups(table, lookups);
  }
}

// C is added by hand after two indexed entries, so it can only be found past the entries the index
// covers.
TEST(FindLutEntry, FindsEntriesAddedByHandAfterTheIndexedOnes) {
  LUT table;
  AppendLutEntry(table, "A", 1);
  AppendLutEntry(table, "B", 2);
  AppendByHand(table, "C", 3);
  // The last entry's name is indexed already, under entry 0.
  AppendByHand(table, "A", 4);
  ExpectLookups(table, {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}});
  AppendByHand(table, "D", 5);
  // D, added after the repeated A, sits at entry 4 and must be found though the index lacks it.
  ExpectLookups(table, {{"A", 0}, {"C", 2}, {"D", 4}, {"E", -1}});
}

TEST(FindLutEntry, LooksOnlyBelowTheEntryCount) {
  LUT table;
  for (const char* label : {"A", "B", "C"})
    AppendLutEntry(table, label, 1);
  // With the count at 2, C is hidden though its label is still stored. With the count at 5 and
  // only three labels stored, C is still found at 2 and D gives -1.
  table.entryCount = 2;
  ExpectLookups(table, {{"A", 0}, {"B", 1}, {"C", -1}});
  table.entryCount = 5;
  ExpectLookups(table, {{"A", 0}, {"C", 2}, {"D", -1}});
  // A negative count hides every entry, so even A is not found.
  table.entryCount = -1;
  ExpectLookups(table, {{"A", -1}});
}

// Every name has the N-and-two-digits shape, and missing names of that shape must still end their
// search with -1.
TEST(FindLutEntry, EndsASearchForAMissingNameOfTheSameShape) {
  for (const int32_t count : {16, 32}) {
    SCOPED_TRACE(count);
    const LUT table = NumberedNames(count);
    // The index stays at most half full.
    EXPECT_LE(2 * static_cast<std::size_t>(count), table.nameSlots.size());
    for (int32_t i = 0; i < count; ++i)
      ASSERT_EQ(i, FindLutEntry(table, table.label[static_cast<std::size_t>(i)]));
    // For a count of 16 the missing names are N16, N99 and Nxx.
    ExpectLookups(table, {{"N" + std::to_string(count), -1}, {"N99", -1}, {"Nxx", -1}});
  }
}

// Hand-added entries before each AppendLutEntry must be indexed as well. X at 0, Y at 2 and Z at 4
// are the first of their names. The index ends holding all six entries, 1 to 6 as numbers plus
// one, duplicates included.
TEST(AppendLutEntry, IndexesEntriesAddedByHandBeforeItsOwn) {
  LUT table;
  AppendByHand(table, "X", 1);
  AppendLutEntry(table, "X", 2);
  AppendLutEntry(table, "Y", 3);
  AppendByHand(table, "Y", 4);
  AppendByHand(table, "Z", 5);
  AppendLutEntry(table, "Z", 6);
  EXPECT_EQ(6, table.entryCount);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6}), table.value);
  ExpectLookups(table, {{"X", 0}, {"Y", 2}, {"Z", 4}, {"W", -1}});
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6}), HeldEntries(table));
}

// Each case leaves an index that does not fit the one hand-added entry. After two appends it must
// hold entries 1 to 3 once each and find A at 0.
TEST(AppendLutEntry, IndexesAfreshAnIndexItCannotTrust) {
  struct Case {
    std::string name;
    std::vector<int32_t> nameSlots;
  };
  const Case cases[] = {
      {"no index", {}},
      {"every slot taken", std::vector<int32_t>(16, 1)},
      {"a size that is no power of two", std::vector<int32_t>(17, 1)},
      {"one slot", {1}},
      {"slots past the entries", std::vector<int32_t>(16, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LUT table;
    AppendByHand(table, "A", 1);
    table.nameSlots = c.nameSlots;
    AppendLutEntry(table, "B", 2);
    AppendLutEntry(table, "A", 3);
    EXPECT_EQ(3, table.entryCount);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), HeldEntries(table));
    ExpectLookups(table, {{"A", 0}, {"B", 1}, {"C", -1}});
  }
}

// MakeLut must index every entry, duplicates included, and stay at most half full: five labels
// need at least ten slots.
TEST(MakeLut, IndexesEveryEntryOfATableMadeWhole) {
  struct Case {
    std::string name;
    std::vector<std::string> labels;
    std::vector<Lookup> lookups;
  };
  const Case cases[] = {
      {"no entries", {}, {{"A", -1}, {"", -1}}},
      {"one entry", {"A"}, {{"A", 0}, {"B", -1}}},
      {"names again", {"A", "B", "A", "", "B"}, {{"A", 0}, {"B", 1}, {"", 3}, {"C", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int32_t> values(c.labels.size(), 7);
    const LUT table = MakeLut(c.labels, values);
    EXPECT_EQ(static_cast<int32_t>(c.labels.size()), table.entryCount);
    EXPECT_EQ(c.labels, table.label);
    EXPECT_EQ(values, table.value);
    ExpectLookups(table, c.lookups);
    std::vector<int32_t> every(c.labels.size());
    // iota from 1 gives 1 to n, the entry numbers plus one that a complete index holds.
    std::iota(every.begin(), every.end(), 1);
    EXPECT_EQ(every, HeldEntries(table));
    EXPECT_LE(2 * c.labels.size(), table.nameSlots.size());
  }
  // A large table, then an entry appended to it.
  std::vector<std::string> labels;
  // There are 5000 labels over 4000 names, so L0 to L999 appear twice, at i and at i + 4000, and
  // the lookup must give the lower.
  for (int32_t i = 0; i < 5000; ++i)
    labels.push_back(Name(i % 4000));
  LUT table = MakeLut(labels, std::vector<int32_t>(labels.size(), 0));
  for (int32_t i = 0; i < 4000; ++i)
    ASSERT_EQ(i, FindLutEntry(table, Name(i)));
  // Appending to a table made whole keeps its index usable: the new name lands at entry 5000.
  AppendLutEntry(table, "L4000", 1);
  EXPECT_EQ(5000, FindLutEntry(table, "L4000"));
  EXPECT_EQ(-1, FindLutEntry(table, "L4001"));
}
