// Table listings: each listing's whole console text, frame, rows and pause, and how the pauses
// take their characters from standard input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console_capture.h"
#include "record_builders.h"
#include "records.h"
#include "source.h"
#include "table_builders.h"

namespace {
const std::string kPause = "\nPress any key to continue.\n";
const std::string kSourceRuling = "-------|----------|-----|-------|-------|-------|-------";
const std::string kLutRuling = "--------|--------|----------|----------------------------";
const std::string kVartRuling = "|-------|------------|----------|";

std::string SourceListing(const std::string& count, const std::string& rows) {
  return "Total number of non-empty lines is: " + count + "\n" + kSourceRuling + "\n" +
         " Line# | Address  | Pt# | Parts\n" + kSourceRuling + "\n" + rows + kSourceRuling +
         "\n\n" + kPause;
}

std::string LutListing(const std::string& count, const std::string& rows) {
  return "Total number of entries is: " + count + "\n" + kLutRuling + "\n" +
         " Entry# | Label  | Value\n" + kLutRuling + "\n" + rows + kLutRuling + "\n" + kPause;
}

std::string VartListing(const std::string& count, const std::string& rows) {
  return "Total number of entries is: " + count + "\n" + kVartRuling + "\n" +
         "|Entry# |  Address   |  Value   |\n" + kVartRuling + "\n" + rows + kVartRuling + "\n" +
         kPause;
}

struct Line {
  uint32_t address;
  uint32_t partCount;
  std::vector<std::string> parts;
};

SOURCE MakeSource(const std::vector<Line>& lines) {
  SOURCE table;
  for (const Line& line : lines)
    AppendLine(table, line.address, line.partCount, line.parts);
  return table;
}
}  // namespace

TEST(ShowSource, ListsTheParsedTableWithTwoEmptyLinesBeforeThePause) {
  ConsoleCapture console;
  ShowSource(MakeSource({{0, 2, {".ORG", "0x10"}}, {0, 1, {"HLT"}}}));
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

TEST(ShowSource, ShowsOnlyThePartsBelowTheCount) {
  ConsoleCapture console;
  // Slots at and past partCount hold stale text (a label left behind) that must not show.
  ShowSource(MakeSource({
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

TEST(ShowSource, RightAlignsTheLineIndexAndWidensALongAddress) {
  std::vector<Line> lines;
  for (uint32_t i = 0; i < 12; ++i)
    lines.push_back({i, 1, {"NOP"}});
  lines.push_back({0x10, 3, {"LDi", "a1", "0x1234"}});
  lines.push_back({0x12345678, 1, {"\"a b\""}});
  lines.push_back({0xffffffff, 2, {"0x0041", ""}});
  ConsoleCapture console;
  ShowSource(MakeSource(lines));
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

TEST(ShowSource, NumbersTheRowsOfALongTableInOrder) {
  constexpr uint32_t kLines = 12000;
  std::vector<Line> lines;
  std::string rows;
  for (uint32_t i = 0; i < kLines; ++i) {
    lines.push_back({i, 2, {"JMP", "[L" + std::to_string(i) + "]"}});
    char row[64];
    std::snprintf(row, sizeof row, "%7u| 0x%06x | 2\t| JMP\t [L%u]\n", i, i, i);
    rows += row;
  }
  ConsoleCapture console;
  ShowSource(MakeSource(lines));
  EXPECT_EQ(SourceListing(std::to_string(kLines), rows), console.Text());
}

TEST(ShowSource, ListsAnEmptyTableWithoutArrays) {
  ConsoleCapture console;
  ShowSource(SOURCE{});
  EXPECT_EQ(SourceListing("0", ""), console.Text());
}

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

TEST(ShowLut, ReadsOnlyTheEntriesBelowTheCount) {
  LUT table = MakeLut({{"A", 1}, {"B", 2}});
  table.entryCount = 1;
  ConsoleCapture console;
  ShowLut(table);
  EXPECT_EQ(LutListing("1", "0:\t| A\t | 0x000001\n"), console.Text());
}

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

TEST(Pause, PrintsThePromptAndTakesTwoCharacters) {
  ConsoleCapture console("x\nrest");
  Pause();
  EXPECT_EQ(kPause, console.Text());
  EXPECT_EQ('r', std::cin.get());
}

TEST(WaitForKey, TakesTwoCharactersAndPrintsNothing) {
  ConsoleCapture console("\n\nz");
  WaitForKey();
  EXPECT_EQ("", console.Text());
  EXPECT_EQ('z', std::cin.get());
}

TEST(ShowSource, EachListingTakesItsOwnTwoCharacters) {
  ConsoleCapture console("a\n\n\nrest");
  ShowSource(SOURCE{});
  ShowVart(VART{});
  EXPECT_EQ(SourceListing("0", "") + VartListing("0", ""), console.Text());
  EXPECT_EQ('r', std::cin.get());
}

TEST(ShowSource, ReturnsAtTheEndOfInput) {
  ConsoleCapture console("y");
  ShowSource(SOURCE{});
  ShowLut(LUT{});
  EXPECT_TRUE(std::cin.eof());
  EXPECT_EQ(SourceListing("0", "") + LutListing("0", ""), console.Text());
}
