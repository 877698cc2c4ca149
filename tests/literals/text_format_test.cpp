#include <gtest/gtest.h>

#include <string>

#include "literals.h"

TEST(AppendHex, PadsToMinimumAndWidensPastIt) {
  const struct {
    uint32_t value;
    int32_t minDigits;
    const char* expected;
  } kCases[] = {
      {0, 4, "0000"},      {0xab, 4, "00ab"}, {0x12345, 4, "12345"}, {0xffffffff, 6, "ffffffff"},
      {0x10, 6, "000010"}, {0, 0, "0"},
  };
  for (const auto& c : kCases) {
    std::string out = "x";
    AppendHex(out, c.value, c.minDigits);
    EXPECT_EQ(std::string("x") + c.expected, out) << c.value;
  }
}

TEST(AppendDecimal, RightAlignsAndKeepsSign) {
  std::string out;
  AppendDecimal(out, 12, 7);
  AppendDecimal(out, -3);
  AppendDecimal(out, 123456789, 7);
  EXPECT_EQ("     12-3123456789", out);
}
