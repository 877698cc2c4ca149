// Table listings: each listing's whole console text, frame, rows and pause, and how the pauses
// take their characters from standard input.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console_capture.h"
#include "line_table.h"
#include "long_texts.h"
#include "record_builders.h"
#include "records.h"
#include "source.h"
#include "table_builders.h"

namespace {
// Prompt that ends every listing; it opens with a newline, so it adds one empty line after the
// last ruling.
const std::string kPause = "\nPress any key to continue.\n";
// Rulings that frame each listing's header and rows; the expected texts must match them character
// for character.
const std::string kSourceRuling = "-------|----------|-----|-------|-------|-------|-------";
const std::string kLutRuling = "--------|--------|----------|----------------------------";
const std::string kVartRuling = "|-------|------------|----------|";

// Expected ShowSource text: count line, ruling, header, ruling, rows, closing ruling, then one
// more newline than the LUT and VART listings have, giving two empty lines before the prompt.
std::string SourceListing(const std::string& count, const std::string& rows) {
  return "Total number of non-empty lines is: " + count + "\n" + kSourceRuling + "\n" +
         " Line# | Address  | Pt# | Parts\n" + kSourceRuling + "\n" + rows + kSourceRuling +
         "\n\n" + kPause;
}

// Expected ShowLut text; the rows sit between the second and third rulings, with one empty line
// before the prompt.
std::string LutListing(const std::string& count, const std::string& rows) {
  return "Total number of entries is: " + count + "\n" + kLutRuling + "\n" +
         " Entry# | Label  | Value\n" + kLutRuling + "\n" + rows + kLutRuling + "\n" + kPause;
}

// Same shape as LutListing, with the VART frame and header.
std::string VartListing(const std::string& count, const std::string& rows) {
  return "Total number of entries is: " + count + "\n" + kVartRuling + "\n" +
         "|Entry# |  Address   |  Value   |\n" + kVartRuling + "\n" + rows + kVartRuling + "\n" +
         kPause;
}

// The row of the line at index, as the listing formats it, with every part counted.
std::string SourceRow(uint32_t index, uint32_t address, const std::vector<std::string>& parts) {
  // Index right-aligned in seven columns, address in at least six hex digits, then the part count
  // and a tab. Parts after the first are joined by a tab and a blank, so an empty part list still
  // ends in "| " before the newline.
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%7u| 0x%06x | %zu\t| ", static_cast<unsigned>(index),
                static_cast<unsigned>(address), parts.size());
  std::string row = prefix;
  for (std::size_t part = 0; part < parts.size(); ++part) {
    if (part > 0)
      row += "\t ";
    row += parts[part];
  }
  return row + "\n";
}
}  // namespace

// The count line names every line in the table; each row gives index, address, part count and the
// parts.
TEST(ShowSource, ListsTheParsedTableWithTwoEmptyLinesBeforeThePause) {
  ConsoleCapture console;
  ShowSource(MakeTable({{0, 2, {".ORG", "0x10"}}, {0, 1, {"HLT"}}}));
  EXPECT_EQ(
      "Total number of non-empty lines is: 2\n"
      "-------|----------|-----|-------|-------|-------|-------\n"
      " Line# | Address  | Pt# | Parts\n"
      "-------|----------|-----|-------|-------|-------|-------\n"
      "      0| 0x000000 | 2\t| .ORG\t 0x10\n"
      "      1| 0x000000 | 1\t| HLT\n"
      "-------|----------|-----|-------|-------|-------|-------\n"
      "\n"
      "\n"
      "Press any key to continue.\n",
      console.Text());
}

// A count of 0 prints no parts, even when slot 0 still holds text.
TEST(ShowSource, ShowsOnlyThePartsBelowTheCount) {
  ConsoleCapture console;
  // Slots at and past partCount hold stale text (a label left behind) that must not show.
  ShowSource(MakeTable({
      {0x10, 0, {"start:"}},
      {0x10, 3, {"ADD", "a1", "b2", "stale"}},
      {0x11, 0, {""}},
      {0x12, 1, {"HLT", "a0"}},
  }));
  EXPECT_EQ(SourceListing("4",
                          "      0| 0x000010 | 0\t| \n"
                          "      1| 0x000010 | 3\t| ADD\t a1\t b2\n"
                          "      2| 0x000011 | 0\t| \n"
                          "      3| 0x000012 | 1\t| HLT\n"),
            console.Text());
}

// Indexes right-align in seven columns. An address wider than six hex digits prints whole and
// pushes the rest of the row right. An empty last part still leaves its separator.
TEST(ShowSource, RightAlignsTheLineIndexAndWidensALongAddress) {
  std::vector<LineRow> lines;
  for (uint32_t i = 0; i < 12; ++i)
    lines.push_back({i, 1, {"NOP"}});
  lines.push_back({0x10, 3, {"LDi", "a1", "0x1234"}});
  lines.push_back({0x12345678, 1, {"\"a b\""}});
  lines.push_back({0xffffffff, 2, {"0x0041", ""}});
  ConsoleCapture console;
  ShowSource(MakeTable(lines));
  EXPECT_EQ(SourceListing("15",
                          "      0| 0x000000 | 1\t| NOP\n"
                          "      1| 0x000001 | 1\t| NOP\n"
                          "      2| 0x000002 | 1\t| NOP\n"
                          "      3| 0x000003 | 1\t| NOP\n"
                          "      4| 0x000004 | 1\t| NOP\n"
                          "      5| 0x000005 | 1\t| NOP\n"
                          "      6| 0x000006 | 1\t| NOP\n"
                          "      7| 0x000007 | 1\t| NOP\n"
                          "      8| 0x000008 | 1\t| NOP\n"
                          "      9| 0x000009 | 1\t| NOP\n"
                          "     10| 0x00000a | 1\t| NOP\n"
                          "     11| 0x00000b | 1\t| NOP\n"
                          "     12| 0x000010 | 3\t| LDi\t a1\t 0x1234\n"
                          "     13| 0x12345678 | 1\t| \"a b\"\n"
                          "     14| 0xffffffff | 2\t| 0x0041\t \n"),
            console.Text());
}

// 12000 rows check that numbering and order hold across a listing far longer than any short case.
TEST(ShowSource, NumbersTheRowsOfALongTableInOrder) {
  constexpr uint32_t kLines = 12000;
  std::vector<LineRow> lines;
  std::string rows;
  for (uint32_t i = 0; i < kLines; ++i) {
    lines.push_back({i, 2, {"JMP", "[L" + std::to_string(i) + "]"}});
    char row[64];
    std::snprintf(row, sizeof row, "%7u| 0x%06x | 2\t| JMP\t [L%u]\n", i, i, i);
    rows += row;
  }
  ConsoleCapture console;
  ShowSource(MakeTable(lines));
  EXPECT_EQ(SourceListing(std::to_string(kLines), rows), console.Text());
}

// Each case's expected rows are built from the same parts. Whatever the part lengths, the listing
// must write every character of every counted part exactly once, in order, and nothing from slots
// past the count.
TEST(ShowSource, ListsPartsSentByThemselvesAndRowsOfManyPartsWhole) {
  struct Case {
    std::string name;
    std::vector<LineRow> lines;
    std::string rows;
  };
  // CyclingText gives parts of exact lengths, from 512 and 513 up to 70000.
  const std::string k512 = CyclingText(512, 'a');
  const std::string k513 = CyclingText(513, 'b');
  const std::string k600 = CyclingText(600, 'c');
  const std::string k700 = CyclingText(700, 'd');
  const std::string k1000 = CyclingText(1000, 'e');
  const std::string k2000 = CyclingText(2000, 'f');
  const std::string k70000 = CyclingText(70000, 'g');
  std::vector<Case> cases = {
      {"the longest part written in its row and the shortest sent by itself",
       {{0, 1, {k512}}, {1, 1, {k513}}},
       "      0| 0x000000 | 1\t| " + k512 + "\n      1| 0x000001 | 1\t| " + k513 + "\n"},
      {"several parts sent by themselves on one row",
       {{0x10, 4, {"ADD", k600, k700, "b2"}}},
       "      0| 0x000010 | 4\t| ADD\t " + k600 + "\t " + k700 + "\t b2\n"},
      {"parts sent by themselves at the start and the end of a row",
       {{0x10, 3, {k1000, "a1", k2000}}, {0x11, 1, {"HLT"}}},
       "      0| 0x000010 | 3\t| " + k1000 + "\t a1\t " + k2000 +
           "\n      1| 0x000011 | 1\t| HLT\n"},
      {"parts sent by themselves side by side",
       {{0, 2, {k600, k700}}, {0, 1, {k513}}},
       "      0| 0x000000 | 2\t| " + k600 + "\t " + k700 + "\n      1| 0x000000 | 1\t| " + k513 +
           "\n"},
      {"a part larger than a chunk",
       {{0, 1, {k70000}}, {1, 2, {"JMP", "[L1]"}}},
       "      0| 0x000000 | 1\t| " + k70000 + "\n      1| 0x000001 | 2\t| JMP\t [L1]\n"},
      {"slots past the count, however long",
       {{0x20, 1, {"HLT", k1000}}, {0x21, 0, {k600}}},
       "      0| 0x000020 | 1\t| HLT\n      1| 0x000021 | 0\t| \n"},
      {"nine short parts",
       {{0x30, 9, {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"}}, {0x31, 1, {"RET"}}},
       "      0| 0x000030 | 9\t| p1\t p2\t p3\t p4\t p5\t p6\t p7\t p8\t p9\n"
       "      1| 0x000031 | 1\t| RET\n"},
      {"many parts, some sent by themselves",
       {{0x40, 12, {"ADD", k513, "a1", "a2", "a3", "a4", "a5", "a6", "a7", k600, "b1", k2000}}},
       "      0| 0x000040 | 12\t| ADD\t " + k513 + "\t a1\t a2\t a3\t a4\t a5\t a6\t a7\t " + k600 +
           "\t b1\t " + k2000 + "\n"},
  };
  {
    // Forty short parts, then the same with a part sent by itself at each end.
    std::vector<std::string> parts;
    // Forty parts in one row exercise separators over a long part list; the wrapped copy puts long
    // parts at both ends.
    for (int i = 0; i < 40; ++i)
      parts.push_back("x" + std::to_string(i));
    std::vector<std::string> wrapped = parts;
    wrapped.front() = k700;
    wrapped.back() = k1000;
    cases.push_back({"forty parts",
                     {{0, 40, parts}, {1, 40, wrapped}},
                     SourceRow(0, 0, parts) + SourceRow(1, 1, wrapped)});
  }
  {
    // Rows of eight of the longest short parts, across several chunks.
    const std::vector<std::string> parts(8, k512);
    Case c{"rows of eight parts of 512 characters", {}, ""};
    // Forty rows, each with over 4096 characters of parts, add up to far more output than any
    // other case here.
    for (uint32_t i = 0; i < 40; ++i) {
      c.lines.push_back({i, 8, parts});
      c.rows += SourceRow(i, i, parts);
    }
    cases.push_back(c);
  }
  {
    // A row of many parts larger than a chunk, after rows that nearly fill one.
    Case c{"a row of many parts past a chunk", {}, ""};
    // Fifteen rows of about 4000 characters each come before a row of 209 parts totalling over
    // 80000 characters. A short row after it must still come out last.
    const std::vector<std::string> few(8, CyclingText(500, 'h'));
    for (uint32_t i = 0; i < 15; ++i) {
      c.lines.push_back({i, 8, few});
      c.rows += SourceRow(i, i, few);
    }
    std::vector<std::string> many;
    for (char first = 'a'; first <= 'z'; ++first) {
      for (int i = 0; i < 8; ++i)
        many.push_back(CyclingText(400 + static_cast<std::size_t>(i), first));
    }
    many.push_back(k513);
    c.lines.push_back({15, static_cast<uint32_t>(many.size()), many});
    c.rows += SourceRow(15, 15, many);
    c.lines.push_back({16, 1, {"HLT"}});
    c.rows += SourceRow(16, 16, {"HLT"});
    cases.push_back(c);
  }
  // Each case gets a fresh capture, and its count line must equal the number of rows given.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture console;
    ShowSource(MakeTable(c.lines));
    EXPECT_EQ(SourceListing(std::to_string(c.lines.size()), c.rows), console.Text());
  }
}

// An empty table still prints the count 0, the frame, the header and the prompt.
TEST(ShowSource, ListsAnEmptyTableWithoutArrays) {
  ConsoleCapture console;
  ShowSource(SOURCE{});
  EXPECT_EQ(SourceListing("0", ""), console.Text());
}

// Values print as 0x and at least six hex digits of their 32-bit pattern, so -3 prints as
// 0xfffffffd and INT32_MIN as 0x80000000. The 255 written afterwards checks that the stream does
// not stay in hex.
TEST(ShowLut, ListsValuesAsHexAndNegativesAsTheirPattern) {
  ConsoleCapture console;
  ShowLut(MakeLut({{"SIZE", 16},
                   {"NEG", -3},
                   {"ALL", -1},
                   {"BIG", 0x12345678},
                   {"MIN", INT32_MIN},
                   {"ZERO", 0},
                   {"a b", 0xabcdef}}));
  // Numbers printed after a listing are decimal again.
  std::cout << 255;
  EXPECT_EQ(LutListing("7",
                       "0:\t| SIZE\t | 0x000010\n"
                       "1:\t| NEG\t | 0xfffffffd\n"
                       "2:\t| ALL\t | 0xffffffff\n"
                       "3:\t| BIG\t | 0x12345678\n"
                       "4:\t| MIN\t | 0x80000000\n"
                       "5:\t| ZERO\t | 0x000000\n"
                       "6:\t| a b\t | 0xabcdef\n") +
                "255",
            console.Text());
}

// Labels of any length, up to 70000 characters, appear in full in their row, with rows in table
// order.
TEST(ShowLut, ListsLongLabelsWhole) {
  const std::string k512 = CyclingText(512, 'a');
  const std::string k513 = CyclingText(513, 'b');
  const std::string k2000 = CyclingText(2000, 'c');
  const std::string k70000 = CyclingText(70000, 'd');
  ConsoleCapture console;
  ShowLut(
      MakeLut({{k512, 1}, {k513, -2}, {"SIZE", 16}, {k2000, 0x123456}, {k70000, 0}, {"END", 7}}));
  EXPECT_EQ(LutListing("6", "0:\t| " + k512 + "\t | 0x000001\n1:\t| " + k513 +
                                "\t | 0xfffffffe\n2:\t| SIZE\t | 0x000010\n3:\t| " + k2000 +
                                "\t | 0x123456\n4:\t| " + k70000 +
                                "\t | 0x000000\n5:\t| END\t | 0x000007\n"),
            console.Text());
}

// With no entries, the second and third rulings sit back to back, and the prompt still follows one
// empty line.
TEST(ShowLut, ListsAnEmptyTableAndStillPauses) {
  ConsoleCapture console;
  ShowLut(LUT{});
  EXPECT_EQ(
      "Total number of entries is: 0\n"
      "--------|--------|----------|----------------------------\n"
      " Entry# | Label  | Value\n"
      "--------|--------|----------|----------------------------\n"
      "--------|--------|----------|----------------------------\n"
      "\n"
      "Press any key to continue.\n",
      console.Text());
}

// entryCount, not the size of the stored vectors, decides how many rows print.
TEST(ShowLut, ReadsOnlyTheEntriesBelowTheCount) {
  LUT table = MakeLut({{"A", 1}, {"B", 2}});
  table.entryCount = 1;
  ConsoleCapture console;
  ShowLut(table);
  EXPECT_EQ(LutListing("1", "0:\t| A\t | 0x000001\n"), console.Text());
}

// 20000 entries with values i*7 check every row in order; the expected hex uses the same six-digit
// minimum.
TEST(ShowLut, WritesALongTableWholeAndInOrder) {
  constexpr int32_t kEntries = 20000;
  LutEntries entries;
  std::string rows;
  for (int32_t i = 0; i < kEntries; ++i) {
    entries.emplace_back(std::string("L").append(std::to_string(i)), i * 7);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(i * 7));
    rows += std::to_string(i) + ":\t| L" + std::to_string(i) + "\t | 0x" + hex + "\n";
  }
  ConsoleCapture console;
  ShowLut(MakeLut(entries));
  EXPECT_EQ(LutListing(std::to_string(kEntries), rows), console.Text());
}

// Addresses take at least six hex digits and values at least four; both widen when larger, as
// 0x1000000 and 0x12345 show.
TEST(ShowVart, ListsAddressesAndWords) {
  ConsoleCapture console;
  ShowVart(MakeVart({{0x10, 0x41}, {0x11, 0}, {0x1000000, 0xffff}, {0x12, 0x12345}}));
  EXPECT_EQ(VartListing("4",
                        "| 0:\t|  0x000010  |  0x0041  |\n"
                        "| 1:\t|  0x000011  |  0x0000  |\n"
                        "| 2:\t|  0x1000000  |  0xffff  |\n"
                        "| 3:\t|  0x000012  |  0x12345  |\n"),
            console.Text());
}

// As with the LUT listing, only one empty line comes before the prompt, where ShowSource has two.
TEST(ShowVart, ListsAnEmptyTableWithOneEmptyLineBeforeThePause) {
  ConsoleCapture console;
  ShowVart(VART{});
  EXPECT_EQ(
      "Total number of entries is: 0\n"
      "|-------|------------|----------|\n"
      "|Entry# |  Address   |  Value   |\n"
      "|-------|------------|----------|\n"
      "|-------|------------|----------|\n"
      "\n"
      "Press any key to continue.\n",
      console.Text());
}

// Given the input "x\nrest", Pause reads exactly two characters, so the next read sees 'r'.
TEST(Pause, PrintsThePromptAndTakesTwoCharacters) {
  ConsoleCapture console("x\nrest");
  Pause();
  EXPECT_EQ(kPause, console.Text());
  EXPECT_EQ('r', std::cin.get());
}

// Each listing reads its own two characters: ShowSource takes "a\n" and ShowVart the next two
// newlines, leaving "rest".
TEST(ShowSource, EachListingTakesItsOwnTwoCharacters) {
  ConsoleCapture console("a\n\n\nrest");
  ShowSource(SOURCE{});
  ShowVart(VART{});
  EXPECT_EQ(SourceListing("0", "") + VartListing("0", ""), console.Text());
  EXPECT_EQ('r', std::cin.get());
}

// With only "y" as input, the first pause reaches the end of input and the second returns without
// waiting. Both listings still print in full, and cin is left at eof.
TEST(ShowSource, ReturnsAtTheEndOfInput) {
  ConsoleCapture console("y");
  ShowSource(SOURCE{});
  ShowLut(LUT{});
  EXPECT_TRUE(std::cin.eof());
  EXPECT_EQ(SourceListing("0", "") + LutListing("0", ""), console.Text());
}
