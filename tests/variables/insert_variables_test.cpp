/*
 * Checks InsertVariables, which takes a line table and a table of address and value entries and
 * returns a new line table in which each variable declaration gives way to one line per entry,
 * written as "0x" and four lowercase hexadecimal digits. Each case builds its rows with L, runs
 * the merge under ConsoleCapture, and compares the printed report, the line count, every row and
 * the size of the address array. Lines that are not declarations come through in address order.
 * These include lowercase directives and lines whose part count is zero. In every case the report
 * gives the new line count as lines minus declarations plus entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console_capture.h"
#include "line_table.h"
#include "record_builders.h"
#include "table_builders.h"
#include "variables.h"

namespace {
using Parts = std::vector<std::string>;

using Line = LineRow;

// A line whose parts are all counted.
Line L(uint32_t address, Parts parts) {
  // The count is taken before the parts are moved, so it always equals the number of slots; rows
  // that need a count below their slot number are spelled out by hand.
  const auto count = static_cast<uint32_t>(parts.size());
  return {address, count, std::move(parts)};
}

// Builds the report InsertVariables prints. Across these cases newLines is lines minus
// declarations plus entries: 5 lines with 2 declarations and 5 entries give 8.
std::string CountLines(int declarations, int lines, int entries, int newLines) {
  return "Variable declarations found: " + std::to_string(declarations) + "\nThere are " +
         std::to_string(lines) + " lines in SOURCE structure, and " + std::to_string(entries) +
         " entries in VART structure.\nNew SOURCE structure will have " + std::to_string(newLines) +
         " lines in it.\n";
}

// "0x" and four lowercase hexadecimal digits.
std::string DataText(uint32_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  // Takes the four nibbles from bits 12 to 15 down to bits 0 to 3, so only the low 16 bits show:
  // 0x12 becomes "0x0012" and 0xabcd stays lowercase.
  for (uint32_t shift = 16; shift > 0; shift -= 4)
    text += kDigits[(value >> (shift - 4)) & 0xfU];
  return text;
}

// One merge: the input rows, the (address, value) pairs for the VART, the expected report and the
// expected output rows.
struct Case {
  std::string name;
  std::vector<Line> body;
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  std::string console;
  std::vector<Line> expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture console;
    // MakeTable and MakeVart build fresh inputs for each case, so no case sees what an earlier
    // merge left behind.
    const SOURCE result = InsertVariables(MakeTable(c.body), MakeVart(c.entries));
    EXPECT_EQ(c.console, console.Text());
    EXPECT_EQ(static_cast<int32_t>(c.expected.size()), result.lineCount);
    EXPECT_EQ(c.expected, RowsOf(result));
    // The address array must hold one entry per output line, not merely agree with lineCount.
    EXPECT_EQ(c.expected.size(), result.address.size());
  }
}
}  // namespace

// The entries inside a declaration's address range replace its line in address order; the DWORD
// case gets its two halves as two entries already split, high half first.
TEST(InsertVariables, PutsEachDeclarationsWordsInItsPlace) {
  ExpectCases({
      {"words between instructions",
       {L(0x10, {"LD", "a1", "[0x13]"}), L(0x11, {"JMP", "[0x16]"}),
        L(0x12, {".WORD", "*", "3", "{", "1", "2", "3", "}"}), L(0x15, {".DWORD", "0x12345678"}),
        L(0x17, {"HLT"})},
       {{0x12, 1}, {0x13, 2}, {0x14, 3}, {0x15, 0x1234}, {0x16, 0x5678}},
       CountLines(2, 5, 5, 8),
       {L(0x10, {"LD", "a1", "[0x13]"}), L(0x11, {"JMP", "[0x16]"}), L(0x12, {"0x0001"}),
        L(0x13, {"0x0002"}), L(0x14, {"0x0003"}), L(0x15, {"0x1234"}), L(0x16, {"0x5678"}),
        L(0x17, {"HLT"})}},
      {"declaration last",
       {L(0x10, {"HLT"}), L(0x11, {".DWORD", "5"})},
       {{0x11, 0}, {0x12, 5}},
       CountLines(1, 2, 2, 3),
       {L(0x10, {"HLT"}), L(0x11, {"0x0000"}), L(0x12, {"0x0005"})}},
      {"declaration first",
       {L(0x10, {".WORD", "1"}), L(0x11, {"HLT"})},
       {{0x10, 1}},
       CountLines(1, 2, 1, 2),
       {L(0x10, {"0x0001"}), L(0x11, {"HLT"})}},
      {"four lowercase digits at least",
       {L(0, {".WORD", "*", "3"}), L(3, {"HLT"})},
       {{0, 0xabcd}, {1, 0}, {2, 0x12}},
       CountLines(1, 2, 3, 4),
       {L(0, {"0xabcd"}), L(1, {"0x0000"}), L(2, {"0x0012"}), L(3, {"HLT"})}},
      {"two declarations in a row",
       {L(0x20, {".BYTE", "\"ABC\""}), L(0x22, {".WORD", "7"}), L(0x23, {"NOP"})},
       {{0x20, 0x4142}, {0x21, 0x4300}, {0x22, 7}},
       CountLines(2, 3, 3, 4),
       {L(0x20, {"0x4142"}), L(0x21, {"0x4300"}), L(0x22, {"0x0007"}), L(0x23, {"NOP"})}},
  });
}

// A declaration with no entries in its range is still counted in the report but leaves no line,
// even when the next line shares its address.
TEST(InsertVariables, LeavesNoLineForADeclarationWithoutWords) {
  ExpectCases({
      {"between instructions",
       {L(0x10, {"HLT"}), L(0x11, {".BYTE", "\"\""}), L(0x11, {"NOP"})},
       {},
       CountLines(1, 3, 0, 2),
       {L(0x10, {"HLT"}), L(0x11, {"NOP"})}},
      {"directly before another declaration",
       {L(0x10, {"HLT"}), L(0x11, {".WORD", "*", "0"}),
        L(0x11, {".WORD", "*", "2", "{", "7", "8", "}"}), L(0x13, {"NOP"})},
       {{0x11, 7}, {0x12, 8}},
       CountLines(2, 4, 2, 4),
       {L(0x10, {"HLT"}), L(0x11, {"0x0007"}), L(0x12, {"0x0008"}), L(0x13, {"NOP"})}},
      {"before a last declaration",
       {L(0x10, {"HLT"}), L(0x11, {".WORD", "*", "0"}), L(0x11, {".DWORD", "5"})},
       {{0x11, 0}, {0x12, 5}},
       CountLines(2, 3, 2, 3),
       {L(0x10, {"HLT"}), L(0x11, {"0x0000"}), L(0x12, {"0x0005"})}},
      {"after a declaration, as the last line",
       {L(0x10, {".WORD", "3"}), L(0x11, {".WORD", "*", "-1"})},
       {{0x10, 3}},
       CountLines(2, 2, 1, 1),
       {L(0x10, {"0x0003"})}},
      {"only declarations without words",
       {L(0x10, {".BYTE", "\"\""}), L(0x10, {".HWORD", "*", "0"})},
       {},
       CountLines(2, 2, 0, 0),
       {}},
  });
}

// Only the six uppercase directives, in slot 0 of a line with a nonzero part count, make a
// declaration. The last case shows that an entry at the address of the following ordinary line is
// written before that line, and the line is kept.
TEST(InsertVariables, KeepsLinesThatAreNoDeclaration) {
  ExpectCases({
      {"other directives stay as one-word lines",
       {L(0x10, {"HLT"}), L(0x11, {".EQU", "5"}), L(0x12, {".WORD", "3"}), L(0x13, {".END"}),
        L(0x14, {".word", "4"})},
       {{0x12, 3}},
       CountLines(1, 5, 1, 5),
       {L(0x10, {"HLT"}), L(0x11, {".EQU", "5"}), L(0x12, {"0x0003"}), L(0x13, {".END"}),
        L(0x14, {".word", "4"})}},
      {"lines without parts, whatever their first slot holds",
       {{0x10, 0, {"here:"}}, {0x11, 0, {".WORD"}}, {0x12, 0, {""}}, L(0x13, {".WORD", "9"})},
       {{0x13, 9}},
       CountLines(1, 4, 1, 4),
       {{0x10, 0, {"here:"}}, {0x11, 0, {".WORD"}}, {0x12, 0, {""}}, L(0x13, {"0x0009"})}},
      {"a word at an ordinary line's address goes first and the line stays",
       {L(0x10, {".WORD", "1"}), L(0x11, {"NOP"})},
       {{0x10, 1}, {0x11, 2}},
       CountLines(1, 2, 2, 3),
       {L(0x10, {"0x0001"}), L(0x11, {"0x0002"}), L(0x11, {"NOP"})}},
  });
}

// With no declarations and no entries the rows come back exactly as given. A merge that replaces
// declarations instead drops slots past a kept line's part count, as the last test shows.
TEST(InsertVariables, ReturnsABodyWithoutDeclarationsAsGiven) {
  // Every slot stays, those past a line's part count too.
  const std::vector<Line> kBodies[] = {
      {L(0x10, {"HLT"}), L(0x11, {".EQU", "1"}), {0x12, 0, {"end:"}}},
      {{0x10, 1, {"JMP", "x"}}, {0x11, 0, {".WORD", "1"}}},
  };
  for (const std::vector<Line>& lines : kBodies) {
    SCOPED_TRACE(lines.size());
    ConsoleCapture console;
    const SOURCE result = InsertVariables(MakeTable(lines), VART{});
    const int count = static_cast<int>(lines.size());
    EXPECT_EQ(CountLines(0, count, 0, count), console.Text());
    EXPECT_EQ(count, result.lineCount);
    EXPECT_EQ(lines, RowsOf(result));
  }
}

// An empty SOURCE with an empty VART gives zero lines and a report of zeros.
TEST(InsertVariables, ReportsAnEmptyBody) {
  ConsoleCapture console;
  const SOURCE result = InsertVariables(SOURCE{}, VART{});
  EXPECT_EQ(CountLines(0, 0, 0, 0), console.Text());
  EXPECT_EQ(0, result.lineCount);
}

// A 100-character operand survives whole, so the text of a kept part is not cut to any fixed
// width.
TEST(InsertVariables, KeepsTheTextOfTheKeptLinesParts) {
  const std::string operand(100, 'x');
  ConsoleCapture console;
  const SOURCE result = InsertVariables(
      MakeTable({L(0x10, {".WORD", "1"}), L(0x11, {"ADD", operand, "a2"})}), MakeVart({{0x10, 1}}));
  EXPECT_EQ(CountLines(1, 2, 1, 2), console.Text());
  EXPECT_EQ((std::vector<Line>{L(0x10, {"0x0001"}), L(0x11, {"ADD", operand, "a2"})}),
            RowsOf(result));
}

TEST(InsertVariables, MergesALargeBodyInOnePass) {
  // Ten thousand declarations of three words, each followed by an instruction.
  constexpr uint32_t kDeclarations = 10000;
  std::vector<Line> lines;
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  for (uint32_t d = 0; d < kDeclarations; ++d) {
    lines.push_back(L(4 * d, {".WORD", "*", "3"}));
    lines.push_back(L(4 * d + 3, {"NOP"}));
    for (uint32_t w = 0; w < 3; ++w)
      entries.emplace_back(4 * d + w, d & 0xffffU);
  }
  ConsoleCapture console;
  const SOURCE result = InsertVariables(MakeTable(lines), MakeVart(entries));
  EXPECT_EQ(CountLines(10000, 20000, 30000, 40000), console.Text());
  // ASSERT stops at the first wrong line rather than logging up to 40000 failures.
  ASSERT_EQ(40000, result.lineCount);
  for (uint32_t i = 0; i < 4 * kDeclarations; ++i) {
    ASSERT_EQ(i, result.address[i]);
    ASSERT_EQ(i % 4 == 3 ? "NOP" : DataText(i / 4), LinePart(result, i, 0));
  }
}

// Every data line holds one part, so the two-part ".OWORD 7" becomes eight one-part lines. The
// three- and four-part lines after it must still keep all their text, and the second declaration
// must land after them.
TEST(InsertVariables, RewritesThePartsWhereDataOutgrowsAndUndercutsTheDeclarations) {
  ExpectCases({
      {"more words than the declaration had slots, before lines of many parts",
       {L(0x10, {".OWORD", "7"}), L(0x18, {"ADDC", "a1", "b2", "c3"}), L(0x19, {"MOV", "a1", "b2"}),
        L(0x1a, {".WORD", "*", "2", "{", "1", "2", "}"}), L(0x1c, {"HLT"})},
       {{0x10, 0},
        {0x11, 0},
        {0x12, 0},
        {0x13, 0},
        {0x14, 0},
        {0x15, 0},
        {0x16, 0},
        {0x17, 7},
        {0x1a, 1},
        {0x1b, 2}},
       CountLines(2, 5, 10, 13),
       {L(0x10, {"0x0000"}), L(0x11, {"0x0000"}), L(0x12, {"0x0000"}), L(0x13, {"0x0000"}),
        L(0x14, {"0x0000"}), L(0x15, {"0x0000"}), L(0x16, {"0x0000"}), L(0x17, {"0x0007"}),
        L(0x18, {"ADDC", "a1", "b2", "c3"}), L(0x19, {"MOV", "a1", "b2"}), L(0x1a, {"0x0001"}),
        L(0x1b, {"0x0002"}), L(0x1c, {"HLT"})}},
      {"slots past the part count are dropped, slot 0 is kept",
       {{0x10, 2, {"JMP", "[0x12]", "[0x12]"}},
        {0x11, 0, {"here:", "HLT"}},
        L(0x12, {".WORD", "*", "3", "{", "1", "2", "3", "}"}),
        L(0x15, {"HLT"})},
       {{0x12, 1}, {0x13, 2}, {0x14, 3}},
       CountLines(1, 4, 3, 6),
       {L(0x10, {"JMP", "[0x12]"}),
        {0x11, 0, {"here:"}},
        L(0x12, {"0x0001"}),
        L(0x13, {"0x0002"}),
        L(0x14, {"0x0003"}),
        L(0x15, {"HLT"})}},
      // ".ORG 0x0", ".WORD * 6", "lab: HLT", ".END": the words outgrow the declaration's slots
      // by two, and the label dropped from the last line leaves a slot past its part count.
      {"more words than slots before a line with a slot past its part count",
       {L(0, {".WORD", "*", "6"}), {6, 1, {"HLT", "HLT"}}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
       CountLines(1, 2, 6, 7),
       {L(0, {"0x0000"}), L(1, {"0x0000"}), L(2, {"0x0000"}), L(3, {"0x0000"}), L(4, {"0x0000"}),
        L(5, {"0x0000"}), L(6, {"HLT"})}},
  });
}
