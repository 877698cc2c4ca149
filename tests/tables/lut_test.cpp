/*
 * Tests of the names table: AppendLutEntry stores every entry and indexes it by name in nameSlots,
 * and FindLutEntry gives the first entry of a name or -1. AppendByHand fills the label, value and
 * entryCount fields but leaves the index alone, which puts the table out of step with its index,
 * so many tests check that lookups still give the right entry. IndexHoldsEveryEntry checks that
 * the index holds each counted entry exactly once and keeps an empty slot. MakeLut and ReserveLut
 * build or resize a whole index, and are tested on tables filled entry by entry, by hand, and at
 * many sizes.
 */
#include <gtest/gtest.h>

#include "records.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

// The third entry repeats "N": it is still stored and counted, but a search gives entry 0, the
// first of that name.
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
std::string Name(int32_t number) {
  std::string name = "L";
  name += std::to_string(number);
  return name;
}
}  // namespace

TEST(FindLutEntry, FindsTheFirstEntryOfEveryNameAsTheIndexGrows) {
  LUT table;
  EXPECT_EQ(-1, FindLutEntry(table, "N"));
  constexpr int32_t kNames = 1000;
  // Two rounds give each name two entries, i and 1000 + i, so every lookup must return the earlier
  // one.
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < kNames; ++i)
      AppendLutEntry(table, Name(i), round);
  }
  // Asked for room after 2000 entries are in, the index must still give the first entry of each
  // name.
  ReserveLut(table, 5000);
  for (int32_t i = 0; i < kNames; ++i)
    ASSERT_EQ(i, FindLutEntry(table, Name(i)));
  EXPECT_EQ(-1, FindLutEntry(table, "L1000"));
  EXPECT_EQ(-1, FindLutEntry(table, ""));
  // The empty name is a name like any other: absent until appended, then found at entry 2000, the
  // entry count before it.
  AppendLutEntry(table, "", 7);
  EXPECT_EQ(2 * kNames, FindLutEntry(table, ""));
}

namespace {
// A table whose three fields are filled by hand, leaving its index as it was.
void AppendByHand(LUT& table, const std::string& label, int32_t value) {
  table.label.push_back(label);
  table.value.push_back(value);
  // The index and indexedCount are left as they were, so they now lag behind entryCount.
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
  // A slot of 0 is empty, so each held value is an entry number plus one; sorted, a full index
  // reads 1, 2, …, entryCount.
  for (const int32_t slot : table.nameSlots) {
    if (slot != 0)
      held.push_back(slot);
  }
  std::sort(held.begin(), held.end());
  return held;
}

// The index holds every entry below entryCount once, and it keeps a slot empty, where the walk
// that indexes the next entry ends.
testing::AssertionResult IndexHoldsEveryEntry(const LUT& table) {
  // max keeps a negative entryCount from becoming a huge vector size; such a table expects nothing
  // held.
  std::vector<int32_t> every(static_cast<std::size_t>(std::max(table.entryCount, 0)));
  std::iota(every.begin(), every.end(), 1);
  if (table.indexedCount != table.entryCount || HeldEntries(table) != every)
    return testing::AssertionFailure()
           << table.indexedCount << " of " << table.entryCount << " entries indexed";
  // Without a zero slot, indexing the next entry would find no place for it.
  if (std::count(table.nameSlots.begin(), table.nameSlots.end(), 0) == 0)
    return testing::AssertionFailure() << "no slot of " << table.nameSlots.size() << " is empty";
  return testing::AssertionSuccess();
}

// Names of one first letter and one length, "N00" up to "N99".
std::string NumberedName(int32_t number) {
  // For example, 7 gives "N07" and 42 gives "N42": the names differ only in their last two
  // characters.
  return "N" + std::to_string(number / 10) + std::to_string(number % 10);
}
}  // namespace

TEST(FindLutEntry, ScansATableWhoseIndexIsOutOfStep) {
  // "A" is entry 0 and entry 3, so "A" must give 0; "D" and the empty name are not in the table.
  const std::vector<Lookup> lookups = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}, {"", -1}};
  LUT byHand;
  for (const char* label : {"A", "B", "C", "A"})
    AppendByHand(byHand, label, 1);
  struct Case {
    std::string name;
    std::vector<int32_t> nameSlots;
  };
  // None of these indexes was built from the entries: too small, the wrong size, or holding
  // numbers past the entries or below zero. A lookup must still give the right entry.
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
    // A fresh copy for each case, so one case's index does not carry over into the next.
    LUT table = byHand;
    table.nameSlots = c.nameSlots;
    ExpectLookups(table, lookups);
  }
}

TEST(FindLutEntry, FindsEntriesAddedByHandAfterTheIndexedOnes) {
  LUT table;
  AppendLutEntry(table, "A", 1);
  AppendLutEntry(table, "B", 2);
  AppendByHand(table, "C", 3);
  // The last entry's name is indexed already, under entry 0.
  AppendByHand(table, "A", 4);
  ExpectLookups(table, {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}});
  AppendByHand(table, "D", 5);
  // "D" was never indexed, yet it is found at entry 4; "C" is also found while it is still
  // unindexed.
  ExpectLookups(table, {{"A", 0}, {"C", 2}, {"D", 4}, {"E", -1}});
}

TEST(FindLutEntry, ScansATableMadeWithAnIndexThatIsThenPutOutOfStep) {
  const std::vector<std::string> labels = {"A", "B", "C", "A"};
  LUT appended;
  for (const std::string& label : labels)
    AppendLutEntry(appended, label, 1);
  // The same four entries, built whole instead of appended one at a time, so each case below runs
  // on both kinds of table.
  const LUT made = MakeLut(labels, std::vector<int32_t>(labels.size(), 1));
  const std::vector<Lookup> lookups = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}, {"", -1}};
  struct Case {
    std::string name;
    void (*putOutOfStep)(LUT& table);
    std::vector<Lookup> lookups;
  };
  const Case cases[] = {
      {"an entry added by hand",
       [](LUT& table) { AppendByHand(table, "D", 2); },
       {{"A", 0}, {"C", 2}, {"D", 4}, {"E", -1}}},
      {"fewer entries counted",
       [](LUT& table) { table.entryCount = 2; },
       {{"A", 0}, {"B", 1}, {"C", -1}}},
      {"fewer entries indexed", [](LUT& table) { table.indexedCount = 1; }, lookups},
      {"no index", [](LUT& table) { table.nameSlots.clear(); }, lookups},
      {"an index too small for the entries", [](LUT& table) { table.nameSlots.resize(4); },
       lookups},
      {"a size that is no power of two",
       [](LUT& table) { table.nameSlots.resize(table.nameSlots.size() + 1); }, lookups},
      {"slots past the entries",
       [](LUT& table) {
         // Only the taken slots are changed; empty ones stay 0, so each probe still has a place to
         // stop.
         for (int32_t& slot : table.nameSlots)
           slot = slot == 0 ? 0 : table.entryCount + 1;
       },
       lookups},
      // Every slot taken: a probe must stop all the same.
      {"every slot holding entry 0",
       [](LUT& table) { std::fill(table.nameSlots.begin(), table.nameSlots.end(), 1); }, lookups},
  };
  const LUT* const builtTables[] = {&appended, &made};
  for (const LUT* built : builtTables) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(built == &made ? "made whole, " : "appended, ") + c.name);
      LUT table = *built;
      c.putOutOfStep(table);
      ExpectLookups(table, c.lookups);
    }
  }
}

TEST(ReserveLut, IndexesEveryEntryWhenAskedForFewerThanItHolds) {
  // The index that it makes or keeps has room for the entries there are, whatever count it is
  // asked for: one too small for them would fill up, and indexing one more entry would then
  // look for an empty slot for ever. Counts rise one by one, so the first too small is seen
  // before one that cannot be filled.
  for (int32_t count = 1; count < 100; ++count) {
    SCOPED_TRACE(count);
    LUT byHand;
    LUT indexed;
    for (int32_t i = 0; i < count; ++i) {
      AppendByHand(byHand, NumberedName(i), i);
      AppendLutEntry(indexed, NumberedName(i), i);
    }
    for (LUT* table : {&byHand, &indexed}) {
      // Asking for room for one entry, fewer than the table holds, must still leave an index sized
      // for all of them.
      ReserveLut(*table, 1);
      ASSERT_TRUE(IndexHoldsEveryEntry(*table));
      // Once the index has room, this append finds an empty slot and the check after it still
      // passes.
      AppendLutEntry(*table, "M", 7);
      ASSERT_TRUE(IndexHoldsEveryEntry(*table));
      ExpectLookups(*table, {{NumberedName(0), 0},
                             {NumberedName(count - 1), count - 1},
                             {"M", count},
                             {NumberedName(count), -1}});
    }
  }
}

TEST(FindLutEntry, LooksOnlyBelowTheEntryCount) {
  LUT table;
  for (const char* label : {"A", "B", "C"})
    AppendLutEntry(table, label, 1);
  table.entryCount = 2;
  ExpectLookups(table, {{"A", 0}, {"B", 1}, {"C", -1}});
  // A count past the stored labels still finds the three real entries and fails on a missing name.
  table.entryCount = 5;
  ExpectLookups(table, {{"A", 0}, {"C", 2}, {"D", -1}});
  table.entryCount = -1;
  // A negative count leaves nothing to search.
  ExpectLookups(table, {{"A", -1}});
}

TEST(FindLutEntry, EndsASearchForAMissingNameOfTheSameShapeAtEveryFill) {
  // Filled entry by entry and made whole, at every count: the index holds every entry, so every
  // name is found, and a search for a name that is not there ends.
  LUT filled;
  std::vector<std::string> names;
  for (int32_t count = 1; count < 100; ++count) {
    SCOPED_TRACE(count);
    names.push_back(NumberedName(count - 1));
    AppendLutEntry(filled, names.back(), count - 1);
    // The same names rebuilt whole at each count, so both ways of filling are checked at every
    // fill from 1 to 99.
    const LUT made = MakeLut(names, std::vector<int32_t>(names.size(), 0));
    const LUT* const tables[] = {&filled, &made};
    for (const LUT* table : tables) {
      ASSERT_TRUE(IndexHoldsEveryEntry(*table));
      for (int32_t i = 0; i < count; ++i)
        ASSERT_EQ(i, FindLutEntry(*table, names[static_cast<std::size_t>(i)]));
      // "Nxx" has the stored names' first letter and length; "N9" is one character shorter.
      // Neither search may run on.
      ExpectLookups(*table, {{NumberedName(count), -1}, {"Nxx", -1}, {"N9", -1}});
    }
  }
}

TEST(AppendLutEntry, IndexesEntriesAddedByHandBeforeItsOwn) {
  LUT table;
  AppendByHand(table, "X", 1);
  // Before indexing its own entry, AppendLutEntry indexes the earlier hand-added "X" at entry 0,
  // so a lookup of "X" gives 0, not 1.
  AppendLutEntry(table, "X", 2);
  AppendLutEntry(table, "Y", 3);
  AppendByHand(table, "Y", 4);
  AppendByHand(table, "Z", 5);
  AppendLutEntry(table, "Z", 6);
  EXPECT_EQ(6, table.entryCount);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6}), table.value);
  ExpectLookups(table, {{"X", 0}, {"Y", 2}, {"Z", 4}, {"W", -1}});
  // All six entries end up indexed, the three added by hand included.
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6}), HeldEntries(table));
}

TEST(AppendLutEntry, IndexesAfreshAnIndexItCannotTrust) {
  struct Case {
    std::string name;
    std::vector<int32_t> nameSlots;
  };
  // Each index here is one that AppendLutEntry cannot rely on, so it must index every entry
  // afresh.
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
    // The hand-added "A", "B" and the second "A" are each held once, under entries 0, 1 and 2.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), HeldEntries(table));
    ExpectLookups(table, {{"A", 0}, {"B", 1}, {"C", -1}});
  }
}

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
    EXPECT_TRUE(IndexHoldsEveryEntry(table));
  }
  // A large table, then an entry appended to it.
  std::vector<std::string> labels;
  // 5000 labels: "L0" to "L3999", then "L0" to "L999" again, so the first 1000 names appear twice
  // and are found at their first entries.
  for (int32_t i = 0; i < 5000; ++i)
    labels.push_back(Name(i % 4000));
  LUT table = MakeLut(labels, std::vector<int32_t>(labels.size(), 0));
  for (int32_t i = 0; i < 4000; ++i)
    ASSERT_EQ(i, FindLutEntry(table, Name(i)));
  // The table had 5000 entries, so the appended "L4000" is entry 5000.
  AppendLutEntry(table, "L4000", 1);
  EXPECT_EQ(5000, FindLutEntry(table, "L4000"));
  EXPECT_EQ(-1, FindLutEntry(table, "L4001"));
}
