/*
 * Checks that VarTable appends a declaration's words to a VART table from a given start address,
 * and prints the expected console messages for bad input. Most cases go through ExpectCases. It
 * seeds each table with one earlier entry and runs VarTable at address 0x10 with the case's word
 * count inside a ConsoleCapture. It then compares the printed text, the entry count and every
 * address/value pair. The last tests build tables by hand to show that calls chain, that the
 * table's entryCount is obeyed, that the given word count is kept and that addresses wrap.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console_capture.h"
#include "expected_messages.h"
#include "record_builders.h"
#include "table_builders.h"
#include "variables.h"

namespace {
using Parts = std::vector<std::string>;

// The entry that an earlier declaration left in the table before every case.
constexpr std::pair<uint32_t, uint32_t> kEarlier = {0x0f, 0xaaaa};

// Entries at 0x10, 0x11, ... holding values in order.
VartEntries At0x10(const std::vector<uint32_t>& values) {
  VartEntries entries;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Entry i gets address 0x10 + i, so {7, 8} gives {(0x10, 7), (0x11, 8)}. An empty list gives
    // no entries, which the count-of-zero cases rely on.
    entries.emplace_back(0x10 + static_cast<uint32_t>(i), values[i]);
  }
  return entries;
}

// One declaration as VarTable receives it, split into parts. The word count is both the value
// passed in and the number of entries expected after kEarlier.
struct Case {
  Parts parts;
  int32_t wordCount;
  std::vector<uint32_t> values;  // the declaration's words, from 0x10 on
  std::string console;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinParts(c.parts));
    // A fresh table per case keeps entries from leaking between cases. The kEarlier entry shows
    // that new words are appended after existing ones rather than over them.
    VART table = MakeVart({kEarlier});
    // The capture starts before the call so that every message printed during it, including those
    // from Initialize, is in console.Text().
    ConsoleCapture console;
    const VART grown = VarTable(std::move(table), static_cast<uint32_t>(c.parts.size()),
                                Views(c.parts), 0x10, c.wordCount);
    EXPECT_EQ(c.console, console.Text());
    VartEntries expected = {kEarlier};
    const VartEntries words = At0x10(c.values);
    expected.insert(expected.end(), words.begin(), words.end());
    // The count must grow by exactly wordCount even when values were refused, since refused words
    // still take their place as zeros.
    EXPECT_EQ(1 + c.wordCount, grown.entryCount);
    EXPECT_EQ(expected, EntriesOf(grown));
  }
}

// Every message about a malformed value list ends with this line, and in those cases all of the
// declaration's words are expected to be 0.
const std::string kAllZeros = "Array will be initialized with all zeros!\n";
const std::string kNoStart =
    "\n VarTable Error! Array initialization should start with '{'!\n" + kAllZeros;
const std::string kNotEnough =
    "\n VarTable Error! Not enough values to initiallize array!\n" + kAllZeros;
const std::string kNoEnd =
    "\n VarTable Error! Array initialization should end with '}'!\n" + kAllZeros;

// A scalar initialiser that is not a number gives this message, and the word is expected to be 0.
std::string NotProper(const std::string& text) {
  return "\n VarTable Error! " + text +
         " is not a proper value for initialization!\nThe value will be uninitialized.\n";
}
}  // namespace

// A '*' with no size warns and falls back to a count of 1, so .DWORD * still takes two words.
// .BYTE * 3 takes two words because three bytes round up to two 16-bit words.
TEST(VarTable, ZeroFillsADeclarationWithoutInitialiser) {
  ExpectCases({
      {{".WORD"}, 1, {0}, ""},
      {{".BYTE"}, 1, {0}, ""},
      {{".QWORD"}, 4, {0, 0, 0, 0}, ""},
      {{".WORD", "*"},
       1,
       {0},
       "\n VarTable Error! Array should have size!\nAssigning default value of 1\n"},
      {{".DWORD", "*"},
       2,
       {0, 0},
       "\n VarTable Error! Array should have size!\nAssigning default value of 1\n"},
      {{".WORD", "*", "3"}, 3, {0, 0, 0}, ""},
      {{".BYTE", "*", "3"}, 2, {0, 0}, ""},
  });
}

// Wide values are split high word first: 0x12345678 becomes 0x1234 then 0x5678. A .QWORD 5 puts
// the 5 in the last of its four words. A value over 16 bits in a .WORD is replaced by zero with a
// message.
TEST(VarTable, WritesScalars) {
  ExpectCases({
      // A lone byte sits in the low byte of its word.
      {{".BYTE", "5"}, 1, {0x0005}, ""},
      {{".BYTE", "0xff"}, 1, {0x00ff}, ""},
      {{".WORD", "0x1234"}, 1, {0x1234}, ""},
      {{".WORD", "9"}, 1, {9}, ""},
      {{".BYTE", "9"}, 1, {0x0009}, ""},
      {{".DWORD", "0x12345678"}, 2, {0x1234, 0x5678}, ""},
      {{".QWORD", "5"}, 4, {0, 0, 0, 5}, ""},
      {{".HWORD", "0x1"}, 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, ""},
      {{".WORD", "1,"}, 1, {0}, NotDecimal("1,", "Initialize/init")},
      {{".WORD", "0x12345"},
       1,
       {0},
       "Initialize Error! Value of 0x12345 can not fit into one 16 bit word! Will be replaced "
       "with zero.\n"},
  });
}

// Labels, negative numbers, a hex value without its 0 and character literals are all refused and
// leave zeros.
TEST(VarTable, RefusesScalarsThatAreNoNumber) {
  ExpectCases({
      {{".WORD", "label"}, 1, {0}, NotProper("label")},
      {{".WORD", "-5"}, 1, {0}, NotProper("-5")},
      {{".DWORD", "x1"}, 2, {0, 0}, NotProper("x1")},
      {{".BYTE", "'a'"}, 1, {0}, NotProper("'a'")},
  });
}

// The count may be hex or binary. Parts after the expected closing brace are ignored, as the "3",
// "}" tail shows.
TEST(VarTable, WritesAValueList) {
  ExpectCases({
      {{".WORD", "*", "2", "{", "1", "2", "}"}, 2, {1, 2}, ""},
      {{".WORD", "*", "3", "{", "9", "90", "0", "}"}, 3, {9, 90, 0}, ""},
      {{".WORD", "*", "2", "{", "1", "2", "}", "3", "}"}, 2, {1, 2}, ""},
      {{".WORD", "*", "0x2", "{", "0x10", "0b11", "}"}, 2, {0x10, 3}, ""},
      {{".WORD", "*", "0b10", "{", "7", "8", "}"}, 2, {7, 8}, ""},
      {{".DWORD", "*", "2", "{", "0x12345678", "7", "}"}, 4, {0x1234, 0x5678, 0, 7}, ""},
      // Value lists fill bytes from the high byte on, unlike a lone byte.
      {{".BYTE", "*", "1", "{", "5", "}"}, 1, {0x0500}, ""},
      {{".BYTE", "*", "3", "{", "1", "2", "3", "}"}, 2, {0x0102, 0x0300}, ""},
      {{".WORD", "*", "2", "{", "1,", "2", "}"}, 2, {0, 2}, NotDecimal("1,", "Initialize/init")},
  });
}

// Each refused member is reported with its zero-based index and becomes 0, while later members are
// still written.
TEST(VarTable, ZeroesMembersThatAreNoNumber) {
  ExpectCases({
      {{".WORD", "*", "2", "{", "1", "x", "}"},
       2,
       {1, 0},
       "\n VarTable Error! The x, array member #1 is not a digit!\n"},
      {{".WORD", "*", "3", "{", "-1", "2", "lbl", "}"},
       3,
       {0, 2, 0},
       "\n VarTable Error! The -1, array member #0 is not a digit!\n"
       "\n VarTable Error! The lbl, array member #2 is not a digit!\n"},
      // Messages come in member order, those of Initialize among them.
      {{".WORD", "*", "3", "{", "y", "0x12345", "3", "}"},
       3,
       {0, 0, 3},
       "\n VarTable Error! The y, array member #0 is not a digit!\n"
       "Initialize Error! Value of 0x12345 can not fit into one 16 bit word! Will be replaced "
       "with zero.\n"},
      // A refused odd byte keeps the even byte before it.
      {{".BYTE", "*", "2", "{", "0x12", "z", "}"},
       1,
       {0x1200},
       "\n VarTable Error! The z, array member #1 is not a digit!\n"},
  });
}

// Braces must be parts of their own. Too few members gives kNotEnough. With too many members, or a
// stray ",", the part where '}' belongs is not a brace, so kNoEnd is printed.
TEST(VarTable, ZeroFillsAMalformedValueList) {
  ExpectCases({
      {{".WORD", "*", "2", "{1", "2}"}, 2, {0, 0}, kNoStart},
      {{".WORD", "*", "2", "1", "2"}, 2, {0, 0}, kNoStart},
      {{".WORD", "*", "3", "{", "1", "2", "}"}, 3, {0, 0, 0}, kNotEnough},
      {{".WORD", "*", "2", "{", "1", "2", "3", "}"}, 2, {0, 0}, kNoEnd},
      {{".WORD", "*", "2", "{", "1", ",", "2", "}"}, 2, {0, 0}, kNoEnd},
      {{".BYTE", "*", "3", "{", "1", "2", "}"}, 2, {0, 0}, kNotEnough},
  });
}

// A count of zero, or an empty string, adds no entries and prints nothing.
TEST(VarTable, WritesNothingForACountOfZero) {
  ExpectCases({
      {{".WORD", "*", "0"}, 0, {}, ""},
      {{".WORD", "*", "0", "{", "}"}, 0, {}, ""},
      {{".HWORD", "*", "0x0", "{", "}"}, 0, {}, ""},
      {{".BYTE", "\"\""}, 0, {}, ""},
  });
}

TEST(VarTable, ReadsTheCountAsVarSizeDoes) {
  // One past kWordLimit, so this count is out of range.
  const std::string limit = std::to_string(kWordLimit + 1);
  // Hex counts with more than eight digits, binary counts with more than 32 digits and plain words
  // all fail as decimal. A lone quote counts as an empty string.
  ExpectCases({
      // Seventeen and thirty-two binary digits are still read as binary.
      {{".WORD", "*", "0b00000000000000011", "{", "1", "2", "3", "}"}, 3, {1, 2, 3}, ""},
      {{".WORD", "*", "0b" + std::string(30, '0') + "10", "{", "4", "5", "}"}, 2, {4, 5}, ""},
      // Texts too long for their conversion are refused as decimal and count nothing.
      {{".WORD", "*", "0x123456789"}, 0, {}, NotDecimal("0x123456789", "VarTable")},
      {{".WORD", "*", "0b" + std::string(33, '0')},
       0,
       {},
       NotDecimal("0b" + std::string(33, '0'), "VarTable")},
      {{".WORD", "*", "abc"}, 0, {}, NotDecimal("abc", "VarTable")},
      // Counts out of range are taken as 0 without a message of VarTable's own.
      {{".WORD", "*", "-3"}, 0, {}, ""},
      {{".BYTE", "*", "2147483647"}, 0, {}, ""},
      {{".WORD", "*", limit}, 0, {}, ""},
      {{".WORD", "*", "0x80000000", "{", "}"}, 0, {}, ""},
      {{".WORD", "\""}, 0, {}, ""},
  });
}

// Two characters go in each word, the first in the high byte. An odd length leaves the last low
// byte 0. Inner quotes are kept as bytes (0x22) and backslashes are not treated as escapes.
TEST(VarTable, WritesStringsByteByByte) {
  ExpectCases({
      {{".BYTE", "\"AB\""}, 1, {0x4142}, ""},
      {{".BYTE", "\"ABC\""}, 2, {0x4142, 0x4300}, ""},
      {{".BYTE", "\"a b\""}, 2, {0x6120, 0x6200}, ""},
      {{".BYTE", "\"\xff\x80\""}, 1, {0xff80}, ""},
      // The closing quote never reaches the table.
      {{".BYTE", "\"A\"\""}, 1, {0x4100}, ""},
      // Only the last word drops a quote in its low byte.
      {{".BYTE", "\"x\"y\"z\""}, 3, {0x7822, 0x7922, 0x7a00}, ""},
      {{".BYTE", "\"a\\\"\""}, 2, {0x615c, 0x2200}, ""},
  });
}

// Each character fills one element, in that element's last word: one word per .WORD, two per
// .DWORD, four per .QWORD. 0xe9 stays 0xe9 rather than being sign-extended, and "\n" stays two
// characters.
TEST(VarTable, WritesStringsOneCharacterPerElement) {
  ExpectCases({
      {{".WORD", "\"AB\""}, 2, {0x41, 0x42}, ""},
      {{".WORD", "\"\xe9\""}, 1, {0xe9}, ""},
      {{".DWORD", "\"A\""}, 2, {0, 0x41}, ""},
      {{".QWORD", "\"AB\""}, 8, {0, 0, 0, 0x41, 0, 0, 0, 0x42}, ""},
      {{".WORD", "\"\\n\""}, 2, {0x5c, 0x6e}, ""},
  });
}

TEST(VarTable, GrowsTheTableOfEarlierDeclarations) {
  ConsoleCapture console;
  VART table;
  const Parts first = {".WORD", "*", "2", "{", "1", "2", "}"};
  const Parts second = {".BYTE", "\"ABC\""};
  // The second declaration starts at 0x102, right after the first one's two words, and its entries
  // follow them in the same table.
  table = VarTable(std::move(table), 7, Views(first), 0x100, 2);
  table = VarTable(std::move(table), 2, Views(second), 0x102, 2);
  EXPECT_EQ("", console.Text());
  EXPECT_EQ(4, table.entryCount);
  EXPECT_EQ((VartEntries{{0x100, 1}, {0x101, 2}, {0x102, 0x4142}, {0x103, 0x4300}}),
            EntriesOf(table));
}

TEST(VarTable, GoesByTheEntryCountOfTheTable) {
  VART table;
  // The vectors hold three old entries but entryCount is 1. The new word is therefore expected in
  // the second slot, and only two entries should count.
  table.entryCount = 1;
  table.address = {0x20, 0x21, 0x22};
  table.value = {7, 8, 9};
  table = VarTable(std::move(table), 2, Views({".WORD", "5"}), 0x21, 1);
  EXPECT_EQ(2, table.entryCount);
  EXPECT_EQ((VartEntries{{0x20, 7}, {0x21, 5}}), EntriesOf(table));
}

// A smaller word count cuts the declaration short and a larger one pads it with zeros. A negative
// count writes nothing.
TEST(VarTable, KeepsToTheWordCountItIsGiven) {
  struct Case {
    Parts parts;
    int32_t wordCount;
    VartEntries entries;
  };
  const Case cases[] = {
      {{".WORD", "*", "3", "{", "1", "2", "3", "}"}, 2, {{0x10, 1}, {0x11, 2}}},
      {{".BYTE", "\"ABC\""}, 1, {{0x10, 0x4142}}},
      {{".QWORD", "\"AB\""},
       6,
       {{0x10, 0}, {0x11, 0}, {0x12, 0}, {0x13, 0x41}, {0x14, 0}, {0x15, 0}}},
      {{".DWORD", "0x12345678"}, 1, {{0x10, 0x1234}}},
      {{".WORD", "5"}, 3, {{0x10, 5}, {0x11, 0}, {0x12, 0}}},
      {{".WORD", "5"}, -4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts[1] + " " + std::to_string(c.wordCount));
    const VART table =
        VarTable(VART{}, static_cast<uint32_t>(c.parts.size()), Views(c.parts), 0x10, c.wordCount);
    EXPECT_EQ(static_cast<int32_t>(c.entries.size()), table.entryCount);
    EXPECT_EQ(c.entries, EntriesOf(table));
  }
}

TEST(VarTable, WrapsAddressesAsUnsignedWords) {
  // Starting at the top address, the second word wraps to address 0.
  const VART table = VarTable(VART{}, 2, Views({".DWORD", "0x12345678"}), 0xffffffffU, 2);
  EXPECT_EQ((VartEntries{{0xffffffffU, 0x1234}, {0, 0x5678}}), EntriesOf(table));
}
