#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console_capture.h"
#include "expected_messages.h"
#include "record_builders.h"
#include "variables.h"

namespace {
// Entries that Initialize must leave alone hold this address and value.
constexpr std::pair<uint32_t, uint32_t> kUntouched = {0xdead, 0xbeef};

VartEntries Untouched(std::size_t count) {
  return VartEntries(count, kUntouched);
}

struct Case {
  std::string text;
  int32_t wordsPerElement;
  VartEntries words;  // the element's words from element 0 of a declaration at 0x10
  std::string console;
};

// Writes each case as element 0 of a declaration at 0x10 whose entries follow one entry of
// an earlier declaration, in a table with one spare entry behind the element.
void ExpectElementZero(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at width " + std::to_string(c.wordsPerElement));
    VartEntries expected = Untouched(1);
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back(kUntouched);
    VART table = MakeVart(Untouched(expected.size()));
    ConsoleCapture console;
    Initialize(c.text, 0x10, 0, c.wordsPerElement, table, 1);
    EXPECT_EQ(c.console, console.Text());
    EXPECT_EQ(expected, EntriesOf(table));
  }
}
}  // namespace

TEST(Initialize, ConvertsAWordByItsPrefix) {
  ExpectElementZero({
      {"0x1234", 1, {{0x10, 0x1234}}, ""},
      {"0xabcd", 1, {{0x10, 0xabcd}}, ""},
      {"0x", 1, {{0x10, 0}}, ""},
      {"0b101", 1, {{0x10, 5}}, ""},
      {"0b" + std::string(16, '1'), 1, {{0x10, 0xffff}}, ""},
      {"4660", 1, {{0x10, 0x1234}}, ""},
      {"9", 1, {{0x10, 9}}, ""},
      // A decimal value loses its high bits without a message.
      {"70000", 1, {{0x10, 70000 & 0xffff}}, ""},
      {"0x12345",
       1,
       {{0x10, 0}},
       "Initialize Error! Value of 0x12345 can not fit into one 16 bit word! Will be replaced "
       "with zero.\n"},
      {"0b" + std::string(17, '1'),
       1,
       {{0x10, 0}},
       "Initialize Error! Value of 0b" + std::string(17, '1') +
           " can not fit into one 16 bit word! Will be replaced with zero.\n"},
      {"1,", 1, {{0x10, 0}}, NotDecimal("1,", "Initialize/init")},
  });
}

TEST(Initialize, SplitsADoubleWordHighHalfFirst) {
  ExpectElementZero({
      {"0x12345678", 2, {{0x10, 0x1234}, {0x11, 0x5678}}, ""},
      {"0x", 2, {{0x10, 0}, {0x11, 0}}, ""},
      {"65536", 2, {{0x10, 1}, {0x11, 0}}, ""},
      {"7", 2, {{0x10, 0}, {0x11, 7}}, ""},
      {"0b" + std::string(32, '1'), 2, {{0x10, 0xffff}, {0x11, 0xffff}}, ""},
      {"0x123456789",
       2,
       {{0x10, 0}, {0x11, 0}},
       "Initialize Error! Value of 0x123456789 can not fit into two 16bit words! Will be "
       "replaced with zero.\n"},
      {"0b" + std::string(33, '0'),
       2,
       {{0x10, 0}, {0x11, 0}},
       "Initialize Error! Value of 0b" + std::string(33, '0') +
           " can not fit into two 16bit words! Will be replaced with zero.\n"},
  });
}

TEST(Initialize, FillsWideElementsFromTheirLastDigits) {
  const VartEntries fourZeros = {{0x10, 0}, {0x11, 0}, {0x12, 0}, {0x13, 0}};
  VartEntries sixteen;
  for (uint32_t j = 0; j < 16; ++j)
    sixteen.emplace_back(0x10 + j, j == 0 ? 0x2345 : 0x6789);
  VartEntries eight(8);
  for (uint32_t j = 0; j < 8; ++j)
    eight[j] = {0x10 + j, 0};
  eight[6].second = 1;
  eight[7].second = 3;
  ExpectElementZero({
      {"5", 4, {{0x10, 0}, {0x11, 0}, {0x12, 0}, {0x13, 5}}, ""},
      {"0x123456789", 4, {{0x10, 0}, {0x11, 1}, {0x12, 0x2345}, {0x13, 0x6789}}, ""},
      {"0x123456789abcdef0",
       4,
       {{0x10, 0x1234}, {0x11, 0x5678}, {0x12, 0x9abc}, {0x13, 0xdef0}},
       ""},
      // The decimal conversion clamps, and only 32 bits reach the element.
      {"4294967295", 4, {{0x10, 0}, {0x11, 0}, {0x12, 0x7fff}, {0x13, 0xffff}}, ""},
      {"0b101", 4, fourZeros, NotDecimal("0b101", "Initialize/init")},
      {"0x", 4, fourZeros, ""},
      {"65539", 8, eight, ""},
      // The 65th digit from the right is dropped without a message.
      {"0x12345" + Repeat("6789", 15), 16, sixteen, ""},
  });
}

TEST(Initialize, ConvertsAByteByItsPrefix) {
  ExpectElementZero({
      {"0xff", 0, {{0x10, 0xff00}}, ""},
      {"0x7", 0, {{0x10, 0x0700}}, ""},
      {"0b" + std::string(8, '1'), 0, {{0x10, 0xff00}}, ""},
      // The low 8 bits of a decimal value, without a message.
      {"300", 0, {{0x10, 44 << 8}}, ""},
      {"0xfff",
       0,
       {{0x10, 0}},
       "Initialize Error! (Hex) Value of 0xfff can not fit into one 8 bit byte! Will be "
       "replaced with zero.\n"},
      {"0b101010101",
       0,
       {{0x10, 0}},
       "Initialize Error! (Bin) Value of 0b101010101 can not fit into one 8 bit byte! Will be "
       "replaced with zero.\n"},
  });
}

TEST(Initialize, CutsValuesOfMalformedDigitsToTheElementWidth) {
  // Each bad digit counts 16, which would spill into the next digit's bits.
  ExpectElementZero({
      {"0xgg", 0, {{0x10, 0x1000}}, kBadDigitMessage + kBadDigitMessage},
      {"0xgggg", 1, {{0x10, 0x1110}}, Repeat(kBadDigitMessage, 4)},
      {"0xFFFFFFFF", 2, {{0x10, 0x1111}, {0x11, 0x1110}}, Repeat(kBadDigitMessage, 8)},
      {"0xgggg", 4, {{0x10, 0}, {0x11, 0}, {0x12, 0}, {0x13, 0x1110}}, Repeat(kBadDigitMessage, 4)},
  });
  // An odd byte with a spilling value keeps the high byte of its word.
  VART table = MakeVart({{0x10, 0xab00}});
  ConsoleCapture console;
  Initialize("0xgg", 0x10, 1, 0, table, 0);
  EXPECT_EQ(kBadDigitMessage + kBadDigitMessage, console.Text());
  EXPECT_EQ((VartEntries{{0x10, 0xab10}}), EntriesOf(table));
}

TEST(Initialize, PacksBytesTwoToAWord) {
  VART table = MakeVart(Untouched(4));
  ConsoleCapture console;
  const char* values[] = {"1", "0x2", "0b11", "4", "5"};
  for (int32_t e = 0; e < 5; ++e)
    Initialize(values[e], 0x20, e, 0, table, 1);
  EXPECT_EQ("", console.Text());
  EXPECT_EQ((VartEntries{kUntouched, {0x20, 0x0102}, {0x21, 0x0304}, {0x22, 0x0500}}),
            EntriesOf(table));
}

TEST(Initialize, WritesOnlyTheBytesOfItsElement) {
  struct ByteCase {
    int32_t elementIndex;
    uint32_t before;
    const char* text;
    uint32_t after;
  };
  const ByteCase cases[] = {
      {1, 0x1200, "0x34", 0x1234},  // an odd byte ORs into the low byte
      {1, 0x0000, "0x34", 0x0034},
      {3, 0x5600, "0", 0x5600},  // a zero byte keeps what the even byte wrote
      {0, 0xffff, "1", 0x0100},  // an even byte starts the word afresh
      {2, 0x00ff, "0x0", 0x0000},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.elementIndex);
    const uint32_t wordAddress = 0x40 + static_cast<uint32_t>(c.elementIndex / 2);
    VART table = MakeVart({kUntouched, kUntouched, kUntouched});
    table.value[1 + static_cast<std::size_t>(c.elementIndex / 2)] = c.before;
    table.address[1 + static_cast<std::size_t>(c.elementIndex / 2)] = wordAddress;
    ConsoleCapture console;
    Initialize(c.text, 0x40, c.elementIndex, 0, table, 1);
    EXPECT_EQ("", console.Text());
    VartEntries expected = Untouched(3);
    expected[1 + static_cast<std::size_t>(c.elementIndex / 2)] = {wordAddress, c.after};
    EXPECT_EQ(expected, EntriesOf(table));
  }
}

TEST(Initialize, PlacesAnElementByItsIndex) {
  VART table = MakeVart(Untouched(5 + 8));
  ConsoleCapture console;
  Initialize("0x00010002", 0x100, 3, 2, table, 5);
  VartEntries expected = Untouched(13);
  expected[11] = {0x106, 1};
  expected[12] = {0x107, 2};
  EXPECT_EQ(expected, EntriesOf(table));
  EXPECT_EQ("", console.Text());
}

TEST(Initialize, WrapsAddressesAsUnsignedWords) {
  VART table = MakeVart(Untouched(2));
  Initialize("0x12345678", 0xffffffffU, 0, 2, table, 0);
  EXPECT_EQ((VartEntries{{0xffffffffU, 0x1234}, {0, 0x5678}}), EntriesOf(table));
}

TEST(Initialize, NeverWritesPastTheTable) {
  VART table = MakeVart(Untouched(2));
  ConsoleCapture console;
  Initialize("5", 0x10, 0, 4, table, 0);
  Initialize("5", 0x10, 9, 0, table, 0);
  EXPECT_EQ((VartEntries{{0x10, 0}, {0x11, 0}}), EntriesOf(table));
  EXPECT_EQ("", console.Text());
}
