#include <gtest/gtest.h>

#include "source.h"

TEST(AppendLutEntry, KeepsEveryEntryAndIndexesTheFirstOfAName) {
  LUT table;
  AppendLutEntry(table, "N", 1);
  AppendLutEntry(table, "M", 2);
  AppendLutEntry(table, "N", 3);
  EXPECT_EQ(3, table.entryCount);
  EXPECT_EQ((std::vector<std::string>{"N", "M", "N"}), table.label);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), table.value);
  EXPECT_EQ(0, table.firstEntry.at("N"));
  EXPECT_EQ(1, table.firstEntry.at("M"));
}
