#include <gtest/gtest.h>

#include "source.h"

#include <cstdint>
#include <string>
#include <vector>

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
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < kNames; ++i)
      AppendLutEntry(table, Name(i), round);
  }
  ReserveLut(table, 5000);
  for (int32_t i = 0; i < kNames; ++i)
    ASSERT_EQ(i, FindLutEntry(table, Name(i)));
  EXPECT_EQ(-1, FindLutEntry(table, "L1000"));
  EXPECT_EQ(-1, FindLutEntry(table, ""));
  AppendLutEntry(table, "", 7);
  EXPECT_EQ(2 * kNames, FindLutEntry(table, ""));
}
