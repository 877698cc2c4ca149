#include <gtest/gtest.h>

#include "source.h"

TEST(AppendLutEntryTest, KeepsEveryEntryAndIndexesTheFirstOfAName) {
  LUT table;
  AppendLutEntry(table, "N", 1);
  AppendLutEntry(table, "M", 2);
  AppendLutEntry(table, "N", 3);
  EXPECT_EQ(table.entryCount, 3);
  EXPECT_EQ(table.label, (std::vector<std::string>{"N", "M", "N"}));
  EXPECT_EQ(table.value, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(table.firstEntry.at("N"), 0);
  EXPECT_EQ(table.firstEntry.at("M"), 1);
}
