/*
 * Tests the formatters of text_format.h. The Append functions add to the end of a std::string. The
 * Format functions write into a caller's buffer and return a pointer just past what they wrote.
 * DecimalCounter holds a number as text and counts it up. Hex fields are padded with '0' up to a
 * minimum digit count, and decimal fields with blanks up to a width. A longer number widens its
 * field rather than being cut. Buffer tests write into a field of dots, so a byte written past the
 * returned end shows as a changed dot.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text_format.h"

namespace {
// A field of 32 dots for a formatter to write into.
std::string DottedField() {
  return std::string(32, '.');
}

// The field written at the start of DottedField() ends where its text does, and nothing past it
// is written.
void ExpectOnlyField(const std::string& expected, const std::string& field, const char* end) {
  // The returned end must sit exactly the text's length past the start. This helper assumes the
  // expected text is at most 32 characters.
  EXPECT_EQ(field.data() + expected.size(), end);
  // The dots that remain prove that no byte after the field was touched.
  EXPECT_EQ(expected + std::string(32 - expected.size(), '.'), field);
}
}  // namespace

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
    // Starting from "x" checks that AppendHex appends rather than replaces the string.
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
  // Traced: 12 at width 7 gives five blanks then "12". -3 with no width takes only its two
  // characters. 123456789 has nine digits, more than 7, so it stays whole.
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
      {0x5, 2, "05"},
      {0xab, 2, "ab"},
      {0x123, 2, "123"},
      {0xffff, 4, "ffff"},
      {0x10000, 4, "10000"},
      {0xffffff, 6, "ffffff"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    std::string field = DottedField();
    const char* const end = FormatHex(field.data(), c.value, c.minDigits);
    ExpectOnlyField(c.expected, field, end);
  }
}

TEST(FormatDecimal, PadsWithBlanksAndKeepsWideNumbers) {
  char field[64];
  char* end = FormatDecimal(field, 7, 7);
  end = FormatText(end, "|");
  // A value that needs all ten digits plus its sign is written in full, with no width given.
  end = FormatDecimal(end, -2147483648LL);
  end = FormatText(end, "|");
  end = FormatDecimal(end, 123456789012LL, 7);
  // Each call starts where the previous one ended, so the fields chain with no gap.
  EXPECT_EQ("      7|-2147483648|123456789012", std::string(field, end));
}

TEST(FormatDecimal, WritesOnlyItsField) {
  const struct {
    int64_t value;
    int32_t width;
    const char* expected;
  } kCases[] = {
      {0, 0, "0"},
      {9, 0, "9"},
      {10, 0, "10"},
      {-1, 0, "-1"},
      {215000, 0, "215000"},
      {INT64_MIN, 0, "-9223372036854775808"},
      {INT64_MAX, 0, "9223372036854775807"},
      {5, 1, "5"},
      {42, 7, "     42"},
      {-42, 7, "    -42"},
      {1234567, 7, "1234567"},
      {12345678, 7, "12345678"},
      {INT64_MIN, 22, "  -9223372036854775808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expected);
    std::string field = DottedField();
    // Width 0 selects the overload without a width, which tests its default behaviour.
    const char* const end = c.width == 0 ? FormatDecimal(field.data(), c.value)
                                         : FormatDecimal(field.data(), c.value, c.width);
    ExpectOnlyField(c.expected, field, end);
  }
}

TEST(AppendHex, FillsFieldsWiderThanAnyNumber) {
  std::string out;
  AppendHex(out, 0xab, 30);
  AppendDecimal(out, 5, 30);
  // Both widths exceed any digit count: 30 − 2 gives 28 zeros before "ab", and 30 − 1 gives 29
  // blanks before "5".
  EXPECT_EQ(std::string(28, '0') + "ab" + std::string(29, ' ') + "5", out);
}

TEST(FormatText, CopiesTextsOfEveryShortSizeAndNothingMore) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Size runs from 0 to 36 inclusive, covering the empty text. The 48-byte field leaves dots after
  // every length.
  for (std::size_t size = 0; size <= source.size(); ++size) {
    SCOPED_TRACE(size);
    std::string field(48, '.');
    char* end = FormatText(field.data(), std::string_view(source).substr(0, size));
    EXPECT_EQ(field.data() + size, end);
    EXPECT_EQ(source.substr(0, size) + std::string(48 - size, '.'), field);
  }
}

TEST(DecimalCounter, CountsUpFromZeroInItsField) {
  const struct {
    std::size_t width;
    const char* format;
  } kCases[] = {{0, "%llu"}, {1, "%1llu"}, {7, "%7llu"}, {20, "%20llu"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.width);
    DecimalCounter counter(c.width);
    // 12000 steps cross every carry up to five digits. Each text is compared with snprintf at the
    // same width; for example "%7llu" turns 5 into six blanks and "5".
    for (unsigned long long number = 0; number <= 12000; ++number) {
      char expected[32];
      std::snprintf(expected, sizeof expected, c.format, number);
      // ASSERT stops this case at the first mismatch instead of reporting thousands of failures.
      ASSERT_EQ(expected, counter.Text()) << number;
      counter.CountUp();
    }
  }
}

TEST(DecimalCounter, WidensPastItsFieldAndCarriesEveryDigit) {
  const struct {
    std::size_t width;
    uint64_t first;
    std::vector<std::string> texts;
  } kCases[] = {
      {7, 9999998, {"9999998", "9999999", "10000000", "10000001"}},
      {7, 99999999, {"99999999", "100000000"}},
      {0, 99, {"99", "100", "101"}},
      {0, 4294967295, {"4294967295", "4294967296"}},
      {3, 0, {"  0", "  1"}},
      {0,
       9999999999999999998ULL,
       {"9999999999999999998", "9999999999999999999", "10000000000000000000"}},
      {30, 5, {"                   5", "                   6"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    // The second argument sets the starting value. The cases cross the field width, 2^32, and the
    // carry to 10^19, which still fits in uint64_t. Width 30 still yields a 20-character text:
    // nineteen blanks, then "5".
    DecimalCounter counter(c.width, c.first);
    for (const std::string& text : c.texts) {
      EXPECT_EQ(text, counter.Text());
      counter.CountUp();
    }
  }
}
