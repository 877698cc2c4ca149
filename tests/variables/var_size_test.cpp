/*
 * Tests how VarSize counts the 16-bit words a variable declaration will occupy and prints a trace
 * of what it decided. It also tests the helpers VarSize relies on: IsVariableDirective for the six
 * directive names, IsQuotedString for string initialisers, and ReadElementCount for an array count
 * in hex, binary or decimal. Each VarSize case passes a line's parts, with their number as the
 * part count, and compares both the returned word count and the exact console text. A refused
 * count yields 0 words after an error message.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console_capture.h"
#include "expected_messages.h"
#include "table_builders.h"
#include "variables.h"

namespace {
// One declaration line split into parts, the words VarSize must return, and the exact text it must
// print.
struct Case {
  std::vector<std::string> parts;
  int32_t words;
  std::string trace;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinParts(c.parts));
    ConsoleCapture console;
    // The part count is the vector's size, so VarSize sees every part of the case.
    EXPECT_EQ(c.words, VarSize(static_cast<uint32_t>(c.parts.size()), Views(c.parts)));
    EXPECT_EQ(c.trace, console.Text());
  }
}

// Printed before the trace whenever a count is negative or its words pass kWordLimit; the trace
// then reports 0 locations.
const std::string kOutOfRange =
    "\n VarSize Error! Array size is out of range!\nAssigning value of 0\n";
}  // namespace

// Matching is exact and case-sensitive: a lowercase name, a trailing letter or a leading space
// each fails, and neither the empty string nor a lone dot matches.
TEST(IsVariableDirective, MatchesTheSixDirectivesAsWholeWords) {
  for (const char* directive : {".BYTE", ".WORD", ".DWORD", ".QWORD", ".OWORD", ".HWORD"}) {
    SCOPED_TRACE(directive);
    EXPECT_TRUE(IsVariableDirective(directive));
  }
  for (const char* other : {"", ".", ".EQU", ".END", ".word", ".WORDS", "WORD", " .WORD"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(IsVariableDirective(other));
  }
}

// A single quote character passes, being both the first and the last character; a quote inside the
// text does not matter, while apostrophes or a leading space fail.
TEST(IsQuotedString, NeedsAQuoteAtBothEnds) {
  for (const char* quoted : {"\"abc\"", "\"\"", "\"", "\"a b\"", "\"x\"y\""}) {
    SCOPED_TRACE(quoted);
    EXPECT_TRUE(IsQuotedString(quoted));
  }
  for (const char* other : {"", "abc", "\"abc", "abc\"", "'a'", " \"a\""}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(IsQuotedString(other));
  }
}

// Hex is chosen for a "0x" text no longer than longestHex, and binary for a "0b" text no longer
// than longestBin. Anything else goes to the decimal conversion, whose error names the caller.
// With kAnyLength, "0x123456789" reaches the hex conversion, which refuses 11 characters; with a
// limit of 10 it is refused as not decimal.
TEST(ReadElementCount, ChoosesTheConversionByPrefixAndLength) {
  const std::string bin33 = "0b" + std::string(33, '1');
  const struct {
    std::string text;
    std::size_t longestHex;
    std::size_t longestBin;
    int32_t count;
    std::string console;
  } cases[] = {
      {"0x10", kAnyLength, kAnyLength, 16, ""},
      {"0x10", 4, 4, 16, ""},
      {"0b101", kAnyLength, kAnyLength, 5, ""},
      {"0b101", 5, 5, 5, ""},
      {"007", kAnyLength, kAnyLength, 7, ""},
      {"0x123456789", kAnyLength, kAnyLength, 0, NotHexForm("11", "0x123456789")},
      {bin33, kAnyLength, kAnyLength, 0, NotBinary("35", "0b")},
      // A text longer than its limit goes to the decimal conversion.
      {"0x123456789", 10, 34, 0, NotDecimal("0x123456789", "Caller")},
      {bin33, 10, 34, 0, NotDecimal(bin33, "Caller")},
      {"0x10", 3, 3, 0, NotDecimal("0x10", "Caller")},
      {"abc", kAnyLength, kAnyLength, 0, NotDecimal("abc", "Caller")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.longestHex));
    ConsoleCapture console;
    EXPECT_EQ(c.count, ReadElementCount(c.text, c.longestHex, c.longestBin, "Caller"));
    EXPECT_EQ(c.console, console.Text());
  }
}

// A single value, or none, takes one element's words whatever its text: 1 for BYTE and WORD, then
// 2, 4, 8 and 16 for DWORD through HWORD.
TEST(VarSize, CountsOneElementWithoutInitialiserOrForAScalar) {
  ExpectCases({
      {{".BYTE"}, 1, "\n.BYTE variable\tlocatitons: 1;\t"},
      {{".WORD"}, 1, "\n.WORD variable\tlocatitons: 1;\t"},
      {{".DWORD"}, 2, "\n.DWORD variable\tlocatitons: 2;\t"},
      {{".QWORD"}, 4, "\n.QWORD variable\tlocatitons: 4;\t"},
      {{".OWORD"}, 8, "\n.OWORD variable\tlocatitons: 8;\t"},
      {{".HWORD"}, 16, "\n.HWORD variable\tlocatitons: 16;\t"},
      {{".BYTE", "5"}, 1, "\n.BYTE variable\tlocatitons: 1;\t"},
      {{".DWORD", "0x12345678"}, 2, "\n.DWORD variable\tlocatitons: 2;\t"},
      // A value that VarTable will refuse still takes its element's words.
      {{".QWORD", "label"}, 4, "\n.QWORD variable\tlocatitons: 4;\t"},
      {{".WORD", "-5"}, 1, "\n.WORD variable\tlocatitons: 1;\t"},
  });
}

// Bytes pack two to a word, rounding up, so 5 bytes need 3 words; other widths multiply, so 5
// HWORD elements give 5*16 = 80. A count of 1 prints both the array and the variable trace.
TEST(VarSize, CountsArraysByTheirElementCount) {
  ExpectCases({
      {{".BYTE", "*", "5"}, 3, "\n.BYTE array\tlocatitons: 3;\t"},
      {{".BYTE", "*", "4"}, 2, "\n.BYTE array\tlocatitons: 2;\t"},
      {{".WORD", "*", "5"}, 5, "\n.WORD array\tlocatitons: 5;\t"},
      {{".HWORD", "*", "5"}, 80, "\n.HWORD array\tlocatitons: 80;\t"},
      {{".WORD", "*", "0x10"}, 16, "\n.WORD array\tlocatitons: 16;\t"},
      {{".WORD", "*", "0b1111"}, 15, "\n.WORD array\tlocatitons: 15;\t"},
      {{".DWORD", "*", "007"}, 14, "\n.DWORD array\tlocatitons: 14;\t"},
      {{".WORD", "*", "1"}, 1, "\n.WORD array\t\n.WORD variable\tlocatitons: 1;\t"},
      {{".WORD", "*", "0"}, 0, "\n.WORD array\tlocatitons: 0;\t"},
      {{".BYTE", "*", "0", "{", "}"}, 0, "\n.BYTE array\tlocatitons: 0;\t"},
      // The value list is VarTable's business: only part 2 counts here.
      {{".WORD", "*", "3", "{", "1", "}"}, 3, "\n.WORD array\tlocatitons: 3;\t"},
      {{".WORD", "*", "2", "{1", "2}"}, 2, "\n.WORD array\tlocatitons: 2;\t"},
  });
}

// The characters between the quotes are the elements. For "abc" that gives 3 elements, which take
// 2 words as bytes, 3 as WORDs and 6 as DWORDs; an empty string takes none.
TEST(VarSize, CountsTheCharactersOfAString) {
  ExpectCases({
      {{".BYTE", "\"abc\""}, 2, "\n.BYTE array\tlocatitons: 2;\t"},
      {{".WORD", "\"abc\""}, 3, "\n.WORD array\tlocatitons: 3;\t"},
      {{".DWORD", "\"abc\""}, 6, "\n.DWORD array\tlocatitons: 6;\t"},
      {{".BYTE", "\"a b\""}, 2, "\n.BYTE array\tlocatitons: 2;\t"},
      {{".BYTE", "\"a\""}, 1, "\n.BYTE array\t\n.BYTE variable\tlocatitons: 1;\t"},
      {{".BYTE", "\"\""}, 0, "\n.BYTE array\tlocatitons: 0;\t"},
      {{".HWORD", "\"\""}, 0, "\n.HWORD array\tlocatitons: 0;\t"},
      // A backslash is a character like any other.
      {{".WORD", "\"a\\\"b\""}, 4, "\n.WORD array\tlocatitons: 4;\t"},
  });
}

// A "*" with nothing after it is given one element, after the message below.
TEST(VarSize, GivesAnArrayWithoutCountOneElement) {
  const std::string message =
      "\n VarSize Error! Array should have size!\nAssigning default value of 1\n";
  ExpectCases({
      {{".WORD", "*"}, 1, message + "\n.WORD variable\tlocatitons: 1;\t"},
      {{".BYTE", "*"}, 1, message + "\n.BYTE variable\tlocatitons: 1;\t"},
      {{".OWORD", "*"}, 8, message + "\n.OWORD variable\tlocatitons: 8;\t"},
  });
}

// A count that its chosen conversion refuses becomes 0 elements, after that conversion's own
// message; the decimal one names VarSize as the caller.
TEST(VarSize, CountsNothingForACountItsConversionRefuses) {
  ExpectCases({
      {{".WORD", "*", "abc"},
       0,
       "DecTextToInt Error! The value abc, passed from \"VarSize\" function, is not a decimal "
       "number!\t-- will be replaced with 0.\n"
       "\n.WORD array\tlocatitons: 0;\t"},
      {{".WORD", "*", "0x123456789"},
       0,
       "HexTextToInt Error: this is not a string with 8-digit hexadecimal value!\n"
       "Length of string is: 11, the string is: \"0x123456789\".\n"
       "\n.WORD array\tlocatitons: 0;\t"},
      {{".BYTE", "*", "0b" + std::string(33, '1')},
       0,
       "BinTextToInt Error: this is not a string with 32 bit binary value!\n"
       "Length of string is: 35, first two characters are 0b;\n"
       "\n.BYTE array\tlocatitons: 0;\t"},
  });
}

// Counts of 0x80000000 and above read as negative signed 32-bit values, like the length -1 of a
// string that is a lone quote, and are refused as out of range.
TEST(VarSize, RefusesNegativeCounts) {
  ExpectCases({
      {{".WORD", "*", "-1"}, 0, kOutOfRange + "\n.WORD array\tlocatitons: 0;\t"},
      {{".BYTE", "*", "-2147483648"}, 0, kOutOfRange + "\n.BYTE array\tlocatitons: 0;\t"},
      {{".WORD", "*", "0x80000000"}, 0, kOutOfRange + "\n.WORD array\tlocatitons: 0;\t"},
      {{".DWORD", "*", "0b" + std::string(32, '1')},
       0,
       kOutOfRange + "\n.DWORD array\tlocatitons: 0;\t"},
      // A lone quote is a string of length -1.
      {{".WORD", "\""}, 0, kOutOfRange + "\n.WORD array\tlocatitons: 0;\t"},
  });
}

// Exactly kWordLimit words pass and one more fails, counted after byte packing, so 2*kWordLimit
// bytes still fit. The largest counts check that the count times the element width is refused
// rather than wrapping; 2147483647 HWORD elements would need far more words than 32 bits hold.
TEST(VarSize, RefusesCountsWhoseWordsPassTheLimit) {
  const std::string limit = std::to_string(kWordLimit);
  const int32_t maxWords = static_cast<int32_t>(kWordLimit);
  ExpectCases({
      {{".WORD", "*", limit}, maxWords, "\n.WORD array\tlocatitons: " + limit + ";\t"},
      {{".WORD", "*", std::to_string(kWordLimit + 1)},
       0,
       kOutOfRange + "\n.WORD array\tlocatitons: 0;\t"},
      {{".BYTE", "*", std::to_string(2 * kWordLimit)},
       maxWords,
       "\n.BYTE array\tlocatitons: " + limit + ";\t"},
      {{".BYTE", "*", std::to_string(2 * kWordLimit + 1)},
       0,
       kOutOfRange + "\n.BYTE array\tlocatitons: 0;\t"},
      {{".DWORD", "*", std::to_string(kWordLimit / 2 + 1)},
       0,
       kOutOfRange + "\n.DWORD array\tlocatitons: 0;\t"},
      // The largest counts must not wrap into small or negative word counts.
      {{".HWORD", "*", "2147483647"}, 0, kOutOfRange + "\n.HWORD array\tlocatitons: 0;\t"},
      {{".BYTE", "*", "2147483647"}, 0, kOutOfRange + "\n.BYTE array\tlocatitons: 0;\t"},
      {{".HWORD", "*", "0x10000000"}, 0, kOutOfRange + "\n.HWORD array\tlocatitons: 0;\t"},
      {{".BYTE", "*", "99999999999"}, 0, kOutOfRange + "\n.BYTE array\tlocatitons: 0;\t"},
      {{".WORD", "\"" + std::string(static_cast<std::size_t>(kWordLimit) + 1, 'a') + "\""},
       0,
       kOutOfRange + "\n.WORD array\tlocatitons: 0;\t"},
  });
}
