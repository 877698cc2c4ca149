/*
 * Checks the number and text formatters. The Append forms add to a std::string. The Format forms
 * write into a caller's char buffer and return the pointer past what they wrote, so calls can be
 * chained. Hex pads with zeros and decimal with blanks up to a minimum width, and both widen
 * instead of cutting a longer number.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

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
    // The leading x shows that AppendHex adds to the existing text rather than replacing it.
    std::string out = "x";
    AppendHex(out, c.value, c.minDigits);
    EXPECT_EQ(std::string("x") + c.expected, out) << c.value;
  }
}

TEST(AppendDecimal, RightAlignsAndKeepsSign) {
  std::string out;
  AppendDecimal(out, 12, 7);
  // With no width given, a negative number takes no padding, only its sign and digits.
  AppendDecimal(out, -3);
  AppendDecimal(out, 123456789, 7);
  EXPECT_EQ("     12-3123456789", out);
}

TEST(FormatHex, WritesTheFieldAndReturnsItsEnd) {
  const struct {
    uint32_t value;
    int32_t minDigits;
    const char* expected;
  } kCases[] = {
      {0, 4, "0000"},
      {0x41, 4, "0041"},
      {0x1234567, 6, "1234567"},
      {0xffffffff, 0, "ffffffff"},
      {0x12345, 0, "12345"},
      {0x7, 5, "00007"},
      {0xabcdef, 8, "00abcdef"},
      {0xa, 1, "a"},
  };
  for (const auto& c : kCases) {
    char field[32];
    char* end = FormatHex(field, c.value, c.minDigits);
    EXPECT_EQ(c.expected, std::string(field, end)) << c.value;
  }
}

TEST(FormatDecimal, PadsWithBlanksAndKeepsWideNumbers) {
  char field[64];
  char* end = FormatDecimal(field, 7, 7);
  end = FormatText(end, "|");
  // FormatDecimal takes a 64-bit value, so INT32_MIN and numbers past 32 bits print whole.
  end = FormatDecimal(end, -2147483648LL);
  end = FormatText(end, "|");
  end = FormatDecimal(end, 123456789012LL, 7);
  EXPECT_EQ("      7|-2147483648|123456789012", std::string(field, end));
}

TEST(AppendHex, FillsFieldsWiderThanAnyNumber) {
  std::string out;
  AppendHex(out, 0xab, 30);
  AppendDecimal(out, 5, 30);
  EXPECT_EQ(std::string(28, '0') + "ab" + std::string(29, ' ') + "5", out);
}

TEST(FormatText, CopiesTextsOfEveryShortSizeAndNothingMore) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Sizes run from 0 to 36, so every short length is copied; the dot filler shows nothing past the
  // returned end pointer is touched.
  for (std::size_t size = 0; size <= source.size(); ++size) {
    SCOPED_TRACE(size);
    std::string field(48, '.');
    char* end = FormatText(field.data(), std::string_view(source).substr(0, size));
    EXPECT_EQ(field.data() + size, end);
    EXPECT_EQ(source.substr(0, size) + std::string(48 - size, '.'), field);
  }
}
