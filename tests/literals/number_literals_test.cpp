// Number literal conversions: the value of every accepted form, each message of a refused text
// or digit, and the fallbacks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console_capture.h"
#include "expected_messages.h"
#include "literals.h"

namespace {
// One conversion case: the input text, the value expected back, and everything expected on the
// console during the call.
struct TextCase {
  std::string text;
  int32_t value;
  std::string console;
};

// Converts each case's text and compares the value and the whole console text.
void ExpectConversions(int32_t (*convert)(std::string_view), std::span<const TextCase> cases) {
  // Each case gets its own capture and trace, so a failure names its text and no message from one
  // case leaks into the next.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleCapture console;
    EXPECT_EQ(c.value, convert(c.text));
    EXPECT_EQ(c.console, console.Text());
  }
}

// DecTextToInt as VarSize calls it.
int32_t DecFromVarSize(std::string_view text) {
  // Fixes the caller name to VarSize so the decimal cases fit ExpectConversions' one-argument
  // signature; the name shows only in refusal messages.
  return DecTextToInt(text, "VarSize");
}
}  // namespace

// Only digits and lowercase hex letters are accepted. Uppercase letters, signs, blanks and the
// null character all return 16 after printing the bad-digit message once.
TEST(CharToInt, GivesDigitValuesAndSixteenAfterItsMessage) {
  struct Case {
    char character;
    int32_t value;
    std::string console;
  };
  const Case cases[] = {
      {'0', 0, ""},
      {'7', 7, ""},
      {'9', 9, ""},
      {'a', 10, ""},
      {'f', 15, ""},
      {'F', 16, kBadDigitMessage},
      {'A', 16, kBadDigitMessage},
      {'g', 16, kBadDigitMessage},
      {'-', 16, kBadDigitMessage},
      {' ', 16, kBadDigitMessage},
      {'\0', 16, kBadDigitMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.character));
    ConsoleCapture console;
    EXPECT_EQ(c.value, CharToInt(c.character));
    EXPECT_EQ(c.console, console.Text());
  }
}

// Each digit's value is shifted left by its position from the right and merged with OR, not
// checked against 0 and 1. For "0b12", 2<<0 | 1<<1 gives 2, and for "0b1z1", 1 | 16<<1 | 1<<2
// gives 0x25. Thirty-two digits fill the int32 bit for bit, so a leading 1 gives INT32_MIN.
TEST(BinTextToInt, ReadsDigitsFromTheRight) {
  const TextCase cases[] = {
      {"0b101", 5, ""},
      {"0b0101", 5, ""},
      {"0b", 0, ""},
      {"0b" + Repeat("1", 32), -1, ""},
      {"0b1" + Repeat("0", 31), INT32_MIN, ""},
      {"0b0" + Repeat("1", 31), INT32_MAX, ""},
      // Every hexadecimal digit is taken at its whole value and shifted by its position.
      {"0b2", 2, ""},
      {"0b21", 5, ""},
      {"0b12", 2, ""},
      {"0bf", 15, ""},
      {"0b1z1", 0x25, kBadDigitMessage},
      {"0bA", 16, kBadDigitMessage},
      {"0bZZ", 0x30, kBadDigitMessage + kBadDigitMessage},
      // A bad digit at the top position loses the bits shifted past bit 31.
      {"0bz" + Repeat("0", 31), 0, kBadDigitMessage},
  };
  ExpectConversions(BinTextToInt, cases);
}

// A refusal returns 0 and reports the whole text's length and its first two characters. Texts over
// 34 characters, or not starting with lowercase "0b", are refused.
TEST(BinTextToInt, RefusesAWrongLengthOrPrefix) {
  const TextCase cases[] = {
      {"0b" + Repeat("1", 33), 0, NotBinary("35", "0b")},
      {"0b" + Repeat("0", 40), 0, NotBinary("42", "0b")},
      {"0x101", 0, NotBinary("5", "0x")},
      {"b0", 0, NotBinary("2", "b0")},
      {"0B1", 0, NotBinary("3", "0B")},
      {"0", 0, NotBinary("1", "0")},
      {"", 0, NotBinary("0", "")},
  };
  ExpectConversions(BinTextToInt, cases);
}

// One layer of square or curly brackets, or two of the same kind, is stripped before the "0x". Up
// to eight digits fill the 32 bits, so 0xffffffff reads back as -1, and an empty digit run gives
// 0.
TEST(HexTextToInt, ReadsEveryWrappedForm) {
  const TextCase cases[] = {
      {"0x1234", 0x1234, ""},
      {"0xabcdef", 0xabcdef, ""},
      {"0x0000000a", 10, ""},
      {"[0x12]", 0x12, ""},
      {"{0x12}", 0x12, ""},
      {"[[0x7]]", 7, ""},
      {"{{0x7}}", 7, ""},
      {"0xffffffff", -1, ""},
      {"0x80000000", INT32_MIN, ""},
      {"[0xffffffff]", -1, ""},
      {"{0x7fffffff}", INT32_MAX, ""},
      {"[[0x12345678]]", 0x12345678, ""},
      {"{{0xdeadbeef}}", static_cast<int32_t>(0xdeadbeefU), ""},
      {"0x", 0, ""},
      {"[0x]", 0, ""},
      {"{0x}", 0, ""},
      {"[[0x]]", 0, ""},
      {"{{0x}}", 0, ""},
  };
  ExpectConversions(HexTextToInt, cases);
}

// A bad digit counts as 16 at its place, merged with OR. For "0x1g", 1<<4 | 16 gives 0x10, and in
// "0x12 4" the blank adds 16<<4, giving 0x1304. A bracket left over after stripping, as in
// "[0x1]]", is read as such a digit.
TEST(HexTextToInt, ReportsEachBadDigitAndGoesOn) {
  const TextCase cases[] = {
      {"0xFF", 0x110, kBadDigitMessage + kBadDigitMessage},
      {"0x1g", 0x10, kBadDigitMessage},
      {"[0x1]]", 0x10, kBadDigitMessage},
      {"{{0xA}}", 16, kBadDigitMessage},
      {"0x12 4", 0x1304, kBadDigitMessage},
      // Sixteen at the top digit sets only bits past bit 31, which are lost.
      {"0xg0000000", 0, kBadDigitMessage},
  };
  ExpectConversions(HexTextToInt, cases);
}

// Texts under two characters get the short-text message. Other texts are refused with their length
// and themselves when the digits run past eight, the brackets mismatch, or the prefix is not
// lowercase "0x".
TEST(HexTextToInt, RefusesEveryOtherText) {
  const TextCase cases[] = {
      {"x", 0, "HexTextToInt Error: the string is too short: only 1 characters!\n"},
      {"", 0, "HexTextToInt Error: the string is too short: only 0 characters!\n"},
      {"0x123456789", 0, NotHexForm("11", "0x123456789")},
      {"[0x123456789]", 0, NotHexForm("13", "[0x123456789]")},
      {"{{0x123456789}}", 0, NotHexForm("15", "{{0x123456789}}")},
      {"[0x12}", 0, NotHexForm("6", "[0x12}")},
      {"{0x12]", 0, NotHexForm("6", "{0x12]")},
      {"[[0x12]", 0, NotHexForm("7", "[[0x12]")},
      {"[0x12", 0, NotHexForm("5", "[0x12")},
      {"0X12", 0, NotHexForm("4", "0X12")},
      {"1234", 0, NotHexForm("4", "1234")},
      {"[x12]", 0, NotHexForm("5", "[x12]")},
      {"[]", 0, NotHexForm("2", "[]")},
      {"[[]]", 0, NotHexForm("4", "[[]]")},
  };
  ExpectConversions(HexTextToInt, cases);
}

// A single leading minus is allowed. Out-of-range magnitudes clamp silently to INT32_MAX or
// INT32_MIN instead of wrapping, and leading zeros, however many, don't count toward the bound.
// The empty text and a bare minus give 0 with no message.
TEST(DecTextToInt, ReadsBaseTenAndClampsToTheInt32Range) {
  const TextCase cases[] = {
      {"-5", -5, ""},
      {"007", 7, ""},
      {"-012", -12, ""},
      {"0", 0, ""},
      {"-0", 0, ""},
      {"", 0, ""},
      {"-", 0, ""},
      {"2147483647", INT32_MAX, ""},
      {"-2147483648", INT32_MIN, ""},
      {"2147483648", INT32_MAX, ""},
      {"-2147483649", INT32_MIN, ""},
      {Repeat("9", 40), INT32_MAX, ""},
      {std::string("-").append(Repeat("9", 40)), INT32_MIN, ""},
      {Repeat("0", 100) + "42", 42, ""},
      {std::string("-").append(Repeat("0", 100)).append("2147483648"), INT32_MIN, ""},
  };
  ExpectConversions(DecFromVarSize, cases);
}

// A plus sign, a blank, a trailing or doubled minus, or a hex prefix makes the whole text refused
// with 0. The message names the text and the caller passed in.
TEST(DecTextToInt, RefusesANonDigitAndNamesTheCaller) {
  struct Case {
    std::string text;
    std::string caller;
  };
  const Case cases[] = {
      {"12x", "FindConstants"},
      {"+5", "ArLogOpParser"},
      {"5-", "RotOpParser"},
      {"--5", "VarSize"},
      {"1 2", "Initialize/init"},
      {"0x10", "VarTable"},
      {" 5", "FindConstants"},
      {"- 1", "FindConstants"},
      // The bad character still counts after the digits have passed every bound.
      {Repeat("9", 30) + "x", "VarSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleCapture console;
    EXPECT_EQ(0, DecTextToInt(c.text, c.caller));
    EXPECT_EQ(NotDecimal(c.text, c.caller), console.Text());
  }
}

// Pins the exact wording of the message that NotDecimal builds for the previous test.
TEST(DecTextToInt, PrintsTheMessageWordForWord) {
  ConsoleCapture console;
  EXPECT_EQ(0, DecTextToInt("12x", "FindConstants"));
  EXPECT_EQ(
      "DecTextToInt Error! The value 12x, passed from \"FindConstants\" function, is not a "
      "decimal number!\t-- will be replaced with 0.\n",
      console.Text());
}

// The first two characters are dropped, and the digits are cut into four-digit groups from the
// right, returned most significant first. Missing high groups are padded with 0, and digits beyond
// groupCount*4 are discarded, so "0xffff123456789abcdef0" loses its leading ffff.
TEST(LongHexTextToInt, CutsTheDigitsIntoGroupsFromTheRight) {
  struct Case {
    std::string text;
    int32_t groupCount;
    std::vector<int32_t> groups;
  };
  const Case cases[] = {
      {"0x123456789abcdef0", 4, {0x1234, 0x5678, 0x9abc, 0xdef0}},
      {"0x12345", 4, {0, 0, 0x1, 0x2345}},
      {"0x", 4, {0, 0, 0, 0}},
      {"0xffff123456789abcdef0", 4, {0x1234, 0x5678, 0x9abc, 0xdef0}},
      {"0x1", 8, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"0x12345678", 1, {0x5678}},
      {"0x" + Repeat("fedc", 16), 16, std::vector<int32_t>(16, 0xfedc)},
      // The two leading characters are dropped unread.
      {"ab1234", 4, {0, 0, 0, 0x1234}},
      {"0", 4, {0, 0, 0, 0}},
      {"", 4, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleCapture console;
    EXPECT_EQ(c.groups, LongHexTextToInt(c.text, c.groupCount));
    EXPECT_EQ("", console.Text());
  }
}

// The group "12G4" is read like HexTextToInt's digits, so G counts as 16 at its place: 0x1000 |
// 0x200 | 0x100 | 4 = 0x1304, with one bad-digit message.
TEST(LongHexTextToInt, ReportsABadDigitThroughTheGroupConversion) {
  ConsoleCapture console;
  const std::vector<int32_t> expected = {0, 0, 0x0001, 0x1304};
  EXPECT_EQ(expected, LongHexTextToInt("0x112G4", 4));
  EXPECT_EQ(kBadDigitMessage, console.Text());
}
